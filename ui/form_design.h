#pragma once

class QFont;
class QString;
class QWidget;

namespace verdalix {

// A font of the window designs, its height in pixels as the designs give it.
QFont designFont(const char* family, int pixelSize, bool bold = false, bool italic = false);

// Tooltips are stored with their controls but never displayed.
void storeHint(QWidget* widget, const char* text);

// The substitutes of the design's fonts run wider than the originals; narrowing the
// glyphs keeps a text whole inside its control at the design's pixel height.
void fitTextToWidth(QWidget* widget, const QString& text, int margin);

}  // namespace verdalix
