#pragma once

#include "analysis/section_data.h"
#include "report/page_layout.h"

namespace verdalix {

// The room the sketch asks for below a heading.
long double sketchHeight();

// 1:n with n 1, 2 or 5 times a power of ten: the largest drawing of b x H mm that fits
// width x height points; 0 for dimensions that are not positive finite numbers.
long double sketchScale(long double b, long double H, long double width, long double height);

// The section to scale from the layout's line down: the outline, the two layers at
// their depths with their areas, the dimensions b, H, c1 and c2, the axes through the
// centre and the sign convention, with the scale in words.
void drawSectionSketch(PageLayout& layout, const SectionData& section);

}  // namespace verdalix
