#pragma once

#include <span>
#include <string>

#include "app/command_line.h"
#include "plot/drawing_plan.h"

class QImage;

namespace verdalix {

// Draws the picture from "outtemp.tmp", and the checked points (the design point
// first) and the exact outline after it, on a black canvas of the asked size (with the scales that fit them all
// when options.fit asks for them) and saves it in the format its name's suffix gives;
// a drawing error throws and writes no image. Needs a QGuiApplication.
void exportPicture(const BatchOptions& options, std::span<const PointCheck> points = {},
                   std::span<const OutlinePoint> exactOutline = {});

// Saves the image at path in the format its suffix gives; an unknown format or a
// failed write throws RunError.
void savePictureFile(const QImage& image, const std::string& path);

// True when Qt has a writer for the format (a lower-case suffix: png, jpg, bmp, ...).
bool canWritePictureFormat(const std::string& format);

}  // namespace verdalix
