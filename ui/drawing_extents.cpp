#include "ui/drawing_extents.h"

#include <QApplication>
#include <QGuiApplication>
#include <QScreen>
#include <QWidget>
#include <QWindow>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <memory>

#if QT_CONFIG(xcb)
#include <xcb/xcb.h>
#endif
#if defined(Q_OS_WIN)
#include <windows.h>
#endif

namespace verdalix {
namespace {

std::optional<DrawingExtents>& overrideExtents()
{
    static std::optional<DrawingExtents> extents;
    return extents;
}

std::optional<WindowFrames>& overrideFrames()
{
    static std::optional<WindowFrames> frames;
    return frames;
}

// The extents learnt at the first press on a screen: every later press on that screen
// draws to them, whatever the state of its window then.
struct LearntExtents {
    QSize available;
    qreal ratio = 1.0;
    DrawingExtents extents;
};

std::optional<LearntExtents>& learnt()
{
    static std::optional<LearntExtents> extents;
    return extents;
}

std::int16_t toExtent(int size) { return static_cast<std::int16_t>(std::clamp(size - 1, 0, 32767)); }

#if QT_CONFIG(xcb)
struct FreeReply {
    void operator()(void* reply) const { std::free(reply); }
};

// The frame the window manager states, in device pixels: Qt's own margins are rounded
// to device-independent pixels and lose a pixel on a scaled screen.
std::optional<QMargins> x11Frame(const QWidget& window)
{
    // The offscreen platform answers for X11 too, without a connection of its own.
    if (QGuiApplication::platformName() != QLatin1String("xcb") || window.windowHandle() == nullptr)
        return std::nullopt;
    const auto* x11 = qGuiApp->nativeInterface<QNativeInterface::QX11Application>();
    xcb_connection_t* connection = x11 != nullptr ? x11->connection() : nullptr;
    if (connection == nullptr)
        return std::nullopt;
    static constexpr char kName[] = "_NET_FRAME_EXTENTS";
    const std::unique_ptr<xcb_intern_atom_reply_t, FreeReply> atom(
        xcb_intern_atom_reply(connection, xcb_intern_atom(connection, 1, sizeof kName - 1, kName), nullptr));
    if (atom == nullptr || atom->atom == XCB_ATOM_NONE)
        return std::nullopt;
    const auto id = static_cast<xcb_window_t>(window.windowHandle()->winId());
    const std::unique_ptr<xcb_get_property_reply_t, FreeReply> reply(xcb_get_property_reply(
        connection, xcb_get_property(connection, 0, id, atom->atom, XCB_ATOM_CARDINAL, 0, 4), nullptr));
    if (reply == nullptr || reply->format != 32 || xcb_get_property_value_length(reply.get()) != 16)
        return std::nullopt;
    // left, right, top, bottom
    const auto* side = static_cast<const std::uint32_t*>(xcb_get_property_value(reply.get()));
    return QMargins(static_cast<int>(side[0]), static_cast<int>(side[2]), static_cast<int>(side[1]),
                    static_cast<int>(side[3]));
}
#endif

// The window's frame as it is now, in device pixels.
QMargins frameOf(const QWidget& window)
{
    if (overrideFrames())
        return window.isMaximized() ? overrideFrames()->maximised : overrideFrames()->normal;
#if QT_CONFIG(xcb)
    if (const std::optional<QMargins> frame = x11Frame(window))
        return *frame;
#endif
    const QRect outer = window.frameGeometry();
    const QRect inner = window.geometry();
    const QMargins frame(inner.left() - outer.left(), inner.top() - outer.top(), outer.right() - inner.right(),
                         outer.bottom() - inner.bottom());
    return frame * window.devicePixelRatioF();
}

struct PrimaryScreen {
    QSize available;  // device pixels
    qreal ratio = 1.0;
};

std::optional<PrimaryScreen> primaryScreen()
{
    const QScreen* screen = QGuiApplication::primaryScreen();
    if (overrideFrames())
        return PrimaryScreen{overrideFrames()->available, screen != nullptr ? screen->devicePixelRatio() : 1.0};
    if (screen == nullptr)
        return std::nullopt;
    return PrimaryScreen{screen->availableGeometry().size() * screen->devicePixelRatio(), screen->devicePixelRatio()};
}

#if defined(Q_OS_WIN)
// Windows says what a maximised window of the program's style loses: its side and
// bottom borders lie off the work area, and only the title bar is left above the
// client area.
std::optional<QMargins> windowsMaximisedFrame()
{
    if (QGuiApplication::platformName() != QLatin1String("windows"))
        return std::nullopt;
    RECT rect{0, 0, 100, 100};
    if (::AdjustWindowRectEx(&rect, WS_OVERLAPPEDWINDOW, FALSE, 0) == 0)
        return std::nullopt;
    const int border = rect.bottom - 100;
    return QMargins(0, -rect.top - border, 0, 0);
}
#endif

// Qt 6.4 cannot ask for the frame of a maximised window: one that is shown maximised
// gives it, the pressed window first.
std::optional<QMargins> maximisedFrame(const QWidget& window)
{
#if defined(Q_OS_WIN)
    if (!overrideFrames())
        if (const std::optional<QMargins> frame = windowsMaximisedFrame())
            return frame;
#endif
    const auto isMaximised = [](const QWidget& shown) {
        return shown.isVisible() && shown.isMaximized() && !shown.isFullScreen();
    };
    if (isMaximised(window))
        return frameOf(window);
    for (const QWidget* shown : QApplication::topLevelWidgets())
        if (isMaximised(*shown))
            return frameOf(*shown);
    return std::nullopt;
}

}  // namespace

DrawingExtents maximisedExtents(const ExtentInputs& inputs)
{
    // A title bar is the frame's top less the border the window shows on its sides.
    const QMargins lost = inputs.maximisedFrame.value_or(
        QMargins(0, std::max(0, inputs.windowFrame.top() - inputs.windowFrame.left()), 0, 0));
    return DrawingExtents{toExtent(inputs.available.width() - lost.left() - lost.right()),
                          toExtent(inputs.available.height() - lost.top() - lost.bottom())};
}

void setDrawingExtentsOverride(std::optional<DrawingExtents> extents) { overrideExtents() = extents; }

void setWindowFramesOverride(std::optional<WindowFrames> frames)
{
    overrideFrames() = frames;
    learnt().reset();
}

DrawingExtents drawingExtents(const QWidget& window)
{
    if (overrideExtents())
        return *overrideExtents();
    const std::optional<PrimaryScreen> screen = primaryScreen();
    if (!screen)
        return DrawingExtents{639, 479};
    if (!learnt() || learnt()->available != screen->available || learnt()->ratio != screen->ratio) {
        const DrawingExtents extents =
            maximisedExtents(ExtentInputs{screen->available, frameOf(window), maximisedFrame(window)});
        learnt() = LearntExtents{screen->available, screen->ratio, extents};
    }
    return learnt()->extents;
}

}  // namespace verdalix
