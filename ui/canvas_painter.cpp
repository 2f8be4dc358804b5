#include "ui/canvas_painter.h"

#include <QFontMetrics>
#include <QGuiApplication>
#include <QPainter>
#include <QPen>

#include <cmath>

#include "plot/svg_picture.h"

namespace verdalix {
namespace {

QColor qcolour(Rgb c) { return QColor(c.red, c.green, c.blue); }

void paintLine(QPainter& painter, const LinePrimitive& line)
{
    QPen pen(qcolour(line.pen.colour));
    pen.setWidth(line.pen.width);
    pen.setStyle(line.pen.dashed ? Qt::DashLine : Qt::SolidLine);
    painter.setPen(pen);
    painter.setBackgroundMode(Qt::TransparentMode);
    painter.drawLine(QPoint(line.x1, line.y1), QPoint(line.x2, line.y2));
}

QFont textFont(const TextPrimitive& text)
{
    QFont font = QGuiApplication::font();
    font.setPointSize(text.font.pointSize);
    font.setBold(text.font.bold);
    return font;
}

void paintText(QPainter& painter, const TextPrimitive& text, Rgb cellColour)
{
    const QFont font = textFont(text);
    painter.setFont(font);
    const QFontMetrics metrics(font, painter.device());
    const QString value = QString::fromUtf8(text.text.data(), static_cast<qsizetype>(text.text.size()));
    painter.fillRect(QRect(text.x, text.y, metrics.horizontalAdvance(value), metrics.height()), qcolour(cellColour));
    painter.setPen(qcolour(text.font.colour));
    painter.drawText(QPoint(text.x, text.y + metrics.ascent()), value);
}

}  // namespace

TextCell measureText(const TextPrimitive& text, QPaintDevice* device)
{
    const QFontMetrics metrics(textFont(text), device);
    const QString value = QString::fromUtf8(text.text.data(), static_cast<qsizetype>(text.text.size()));
    return TextCell{static_cast<double>(metrics.horizontalAdvance(value)), static_cast<double>(metrics.height()),
                    static_cast<double>(metrics.ascent())};
}

void paintPrimitives(QPainter& painter, const std::vector<Primitive>& items, Rgb cellColour)
{
    painter.setRenderHint(QPainter::Antialiasing, false);
    for (const Primitive& item : items) {
        if (const auto* line = std::get_if<LinePrimitive>(&item))
            paintLine(painter, *line);
        else
            paintText(painter, std::get<TextPrimitive>(item), cellColour);
    }
}

QImage blackCanvas(int width, int height, qreal devicePixelRatio, qreal dotsPerInch)
{
    QImage image(static_cast<int>(std::ceil(width * devicePixelRatio)),
                 static_cast<int>(std::ceil(height * devicePixelRatio)), QImage::Format_RGB32);
    image.setDevicePixelRatio(devicePixelRatio);
    const int dotsPerMeter = static_cast<int>(std::lround(dotsPerInch / 0.0254));
    image.setDotsPerMeterX(dotsPerMeter);
    image.setDotsPerMeterY(dotsPerMeter);
    image.fill(Qt::black);
    return image;
}

}  // namespace verdalix
