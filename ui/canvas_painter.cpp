#include "ui/canvas_painter.h"

#include <QFontMetrics>
#include <QGuiApplication>
#include <QPainter>
#include <QPen>

#include <cmath>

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

void paintText(QPainter& painter, const TextPrimitive& text)
{
    QFont font = QGuiApplication::font();
    font.setPointSize(text.font.pointSize);
    font.setBold(text.font.bold);
    painter.setFont(font);
    const QFontMetrics metrics(font, painter.device());
    const QString value = QString::fromUtf8(text.text.data(), static_cast<qsizetype>(text.text.size()));
    painter.fillRect(QRect(text.x, text.y, metrics.horizontalAdvance(value), metrics.height()),
                     qcolour(colours::kBlack));
    painter.setPen(qcolour(text.font.colour));
    painter.drawText(QPoint(text.x, text.y + metrics.ascent()), value);
}

}  // namespace

void paintPrimitives(QPainter& painter, const std::vector<Primitive>& items)
{
    painter.setRenderHint(QPainter::Antialiasing, false);
    for (const Primitive& item : items) {
        if (const auto* line = std::get_if<LinePrimitive>(&item))
            paintLine(painter, *line);
        else
            paintText(painter, std::get<TextPrimitive>(item));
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
