#pragma once

namespace verdalix {

// Qt's own Italian texts for the standard buttons and captions of the message boxes.
// Returns false, leaving Qt's English texts, when the translation file is missing.
bool installItalianTranslation();

}  // namespace verdalix
