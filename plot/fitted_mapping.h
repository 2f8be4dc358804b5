#pragma once

#include <cstdint>
#include <span>

#include "analysis/outline_check.h"
#include "plot/exchange_reader.h"
#include "plot/plot_mapping.h"

namespace verdalix {

// The part of the frame's width and of its height left free on each side.
inline constexpr long double kFitMargin = 0.05L;

struct PlotScales {
    long double scaleN = 1.0L;  // kN per pixel
    long double scaleM = 1.0L;  // kN*m per pixel
    bool operator==(const PlotScales&) const = default;
};

// A frame of the given axis ends with the origin where plotFrame puts it: three
// quarters of the way right, half-way down.
PlotFrame frameOfExtents(std::int32_t extentX, std::int32_t extentY);

// The scales that fit the outline, the points and the extra outline into the frame,
// kFitMargin left free on every side, the origin where the frame has it: each scale
// is the largest that a value asks for on its side of the origin. Values that are not
// finite are left out (drawing them fails as before); an axis with no value off zero
// keeps scale 1; a side narrower than a pixel counts as one pixel.
PlotScales fittedScales(const PlotFrame& frame, std::span<const OutlinePoint> outline,
                        std::span<const OutlinePoint> points, std::span<const OutlinePoint> extraOutline = {});

// The exchange values with the scales that fit their 12 nodes, design point, further
// points and extra outline into the picture of the drawing plan with these extents.
ExchangeValues fittedExchangeValues(const ExchangeValues& values, DrawingExtents extents,
                                    std::span<const OutlinePoint> furtherPoints = {},
                                    std::span<const OutlinePoint> extraOutline = {});

}  // namespace verdalix
