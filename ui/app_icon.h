#pragma once

#include <QIcon>

namespace verdalix {

// The windows' icon: the axes, a domain outline and a design point, drawn in code so
// that no image plugin is needed (the menu uses the installed SVG).
QIcon applicationIcon();

}  // namespace verdalix
