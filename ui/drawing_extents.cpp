#include "ui/drawing_extents.h"

#include <QGuiApplication>
#include <QScreen>
#include <QWidget>

#include <algorithm>

namespace verdalix {
namespace {
std::optional<DrawingExtents>& overrideExtents()
{
    static std::optional<DrawingExtents> extents;
    return extents;
}

std::int16_t toExtent(int size) { return static_cast<std::int16_t>(std::clamp(size - 1, 0, 32767)); }
}  // namespace

void setDrawingExtentsOverride(std::optional<DrawingExtents> extents) { overrideExtents() = extents; }

DrawingExtents drawingExtents(const QWidget& window)
{
    if (overrideExtents())
        return *overrideExtents();
    const QScreen* screen = QGuiApplication::primaryScreen();
    if (screen == nullptr)
        return DrawingExtents{639, 479};
    const QRect available = screen->availableGeometry();
    const int frameWidth = window.frameGeometry().width() - window.geometry().width();
    const int frameHeight = window.frameGeometry().height() - window.geometry().height();
    return DrawingExtents{toExtent(available.width() - frameWidth), toExtent(available.height() - frameHeight)};
}

}  // namespace verdalix
