#include "ui/form_design.h"

#include <QFont>
#include <QFontMetrics>
#include <QVariant>
#include <QWidget>

#include <algorithm>

namespace verdalix {

QFont designFont(const char* family, int pixelSize, bool bold, bool italic)
{
    QFont font(QString::fromLatin1(family));
    font.setPixelSize(pixelSize);
    font.setBold(bold);
    font.setItalic(italic);
    return font;
}

void storeHint(QWidget* widget, const char* text) { widget->setProperty("hint", QString::fromUtf8(text)); }

void fitTextToWidth(QWidget* widget, const QString& text, int margin)
{
    QFont font = widget->font();
    const int available = widget->width() - margin;
    const int needed = QFontMetrics(font).horizontalAdvance(text);
    if (needed <= available || needed == 0)
        return;
    font.setStretch(std::max(50, available * 100 / needed));
    widget->setFont(font);
}

}  // namespace verdalix
