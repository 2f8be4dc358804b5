#pragma once

#include <array>
#include <cstdint>
#include <string>

#include "plot/exchange_reader.h"

namespace verdalix {

// The largest x and y of the client area of a window maximised on the primary screen.
struct DrawingExtents {
    std::int16_t maxX = 0;
    std::int16_t maxY = 0;
};

struct PlotFrame {
    std::int32_t extentX = 0;  // right end of the N axis
    std::int32_t extentY = 0;  // bottom end of the M axis
    std::int32_t originX = 0;
    std::int32_t originY = 0;
};

struct PixelPoint {
    std::int64_t x = 0;
    std::int64_t y = 0;
    bool operator==(const PixelPoint&) const = default;
};

struct PlotPoints {
    std::array<PixelPoint, kNodeCount> nodes{};  // node k at index k - 1
    PixelPoint design;
};

PlotFrame plotFrame(DrawingExtents extents);

// Nodes truncated, the design point rounded half to even; throws RunError with
// "Division by zero", "Invalid floating point operation" or "Arithmetic overflow".
PlotPoints plotPoints(const ExchangeValues& values, const PlotFrame& frame);

// Any further point of the N-M plane, rounded as the design point is; the same errors.
PixelPoint plotPoint(long double N, long double M, const ExchangeValues& values, const PlotFrame& frame);

// The value truncated to an integer, in plain decimal, cut to its first 6 characters.
std::string valueLabel(long double value);

}  // namespace verdalix
