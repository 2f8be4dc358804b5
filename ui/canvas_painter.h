#pragma once

#include <QImage>

#include <vector>

#include "plot/drawing_plan.h"
#include "plot/svg_picture.h"

class QPaintDevice;
class QPainter;

namespace verdalix {

// Paints the primitives in order: lines without antialiasing, texts over cells of
// cellColour (the background: black on screen).
void paintPrimitives(QPainter& painter, const std::vector<Primitive>& items, Rgb cellColour = colours::kBlack);

// A text's cells as paintPrimitives fills them on device.
TextCell measureText(const TextPrimitive& text, QPaintDevice* device);

// A black image of the given size, at 96 dots per inch so that point sizes match a
// standard screen, with devicePixelRatio for a high-density back buffer.
QImage blackCanvas(int width, int height, qreal devicePixelRatio = 1.0, qreal dotsPerInch = 96.0);

}  // namespace verdalix
