#include "ui/app_icon.h"

#include <QPainter>
#include <QPixmap>
#include <QPolygon>

namespace verdalix {

QIcon applicationIcon()
{
    QPixmap pixmap(64, 64);
    {
        pixmap.fill(Qt::black);
        QPainter painter(&pixmap);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setPen(QPen(QColor(0, 0, 255), 3));
        painter.drawLine(4, 32, 60, 32);
        painter.drawLine(44, 4, 44, 60);
        painter.setPen(QPen(QColor(255, 0, 0), 4));
        const QPolygon outline(
            {QPoint(56, 30), QPoint(46, 12), QPoint(28, 8), QPoint(10, 30), QPoint(28, 54), QPoint(46, 50)});
        painter.drawPolygon(outline);
        painter.setPen(QPen(QColor(0, 160, 0), 4));
        painter.drawLine(36, 22, 36, 36);
        painter.drawLine(29, 29, 43, 29);
    }
    QIcon icon;
    for (int size : {16, 32, 64})
        icon.addPixmap(pixmap.scaled(size, size, Qt::IgnoreAspectRatio, Qt::SmoothTransformation));
    return icon;
}

}  // namespace verdalix
