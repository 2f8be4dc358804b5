#include "ui/form_design.h"

#include <QFontMetrics>
#include <QWidget>

#include <algorithm>

namespace verdalix {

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
