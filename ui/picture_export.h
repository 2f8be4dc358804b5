#pragma once

#include "app/batch.h"

namespace verdalix {

// Draws the picture from "outtemp.tmp" on a black canvas of the asked size and saves
// it as PNG; a drawing error throws and writes no image. Needs a QGuiApplication.
void exportPicture(const BatchOptions& options);

}  // namespace verdalix
