#pragma once

#include <QMargins>
#include <QSize>

#include <optional>

#include "plot/plot_mapping.h"

class QWidget;

namespace verdalix {

// What the extents are made of, all in device pixels: the primary screen's available
// area, the frame of the pressed window, and the frame of a maximised window if one is
// shown.
struct ExtentInputs {
    QSize available;
    QMargins windowFrame;
    std::optional<QMargins> maximisedFrame;
};

// The largest x and y of the client area of a window maximised in the available area.
// Without a maximised frame the window is taken to keep only its title bar.
DrawingExtents maximisedExtents(const ExtentInputs& inputs);

// The largest x and y, in device pixels, of the client area a window maximised on the
// primary screen has. They are learnt at the first press on a screen, from a window
// shown maximised or else from the given window's title bar, and kept while the screen
// stays the same, whatever the state of the window pressed later.
DrawingExtents drawingExtents(const QWidget& window);

// Tests fix the extents (for example 639 x 479); std::nullopt restores the screen's.
void setDrawingExtentsOverride(std::optional<DrawingExtents> extents);

// Tests stand in for the window system: the available area, and the frame it gives a
// normal and a maximised window, in device pixels. std::nullopt restores the real one;
// either way the extents learnt so far are forgotten.
struct WindowFrames {
    QSize available;
    QMargins normal;
    QMargins maximised;
};
void setWindowFramesOverride(std::optional<WindowFrames> frames);

}  // namespace verdalix
