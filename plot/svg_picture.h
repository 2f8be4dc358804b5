#pragma once

#include <functional>
#include <string>
#include <vector>

#include "plot/drawing_plan.h"

namespace verdalix {

// Where a text's character cells lie, as the painter measures them.
struct TextCell {
    double width = 0.0;
    double height = 0.0;
    double ascent = 0.0;
};

using TextMeasure = std::function<TextCell(const TextPrimitive&)>;

// The primitives as an SVG document of width x height pixels on background: one
// <line> a line and one <text> a text (after the <rect> of its cells, filled with the
// background), in order, so that a later item covers an earlier one as on screen.
// pixelsPerPoint turns the fonts' point sizes into the picture's pixels.
std::string svgPicture(const std::vector<Primitive>& items, int width, int height, Rgb background,
                       const TextMeasure& measure, double pixelsPerPoint);

}  // namespace verdalix
