#pragma once

#include <optional>

#include "plot/plot_mapping.h"

class QWidget;

namespace verdalix {

// The largest x and y of the client area that window would have if maximised on the
// primary screen: the available screen area less the window's frame.
DrawingExtents drawingExtents(const QWidget& window);

// Tests fix the extents (for example 639 x 479); std::nullopt restores the screen's.
void setDrawingExtentsOverride(std::optional<DrawingExtents> extents);

}  // namespace verdalix
