#pragma once

#include <QImage>

#include <vector>

#include "plot/drawing_plan.h"

class QPainter;

namespace verdalix {

// Paints the primitives in order: lines without antialiasing, texts over black cells.
void paintPrimitives(QPainter& painter, const std::vector<Primitive>& items);

// A black image of the given size, at 96 dots per inch so that point sizes match a
// standard screen, with devicePixelRatio for a high-density back buffer.
QImage blackCanvas(int width, int height, qreal devicePixelRatio = 1.0, qreal dotsPerInch = 96.0);

}  // namespace verdalix
