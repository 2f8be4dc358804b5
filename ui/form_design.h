#pragma once

class QString;
class QWidget;

namespace verdalix {

// The substitutes of the design's fonts run wider than the originals; narrowing the
// glyphs keeps a text whole inside its control at the design's pixel height.
void fitTextToWidth(QWidget* widget, const QString& text, int margin);

}  // namespace verdalix
