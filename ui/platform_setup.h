#pragma once

#include <string>
#include <vector>

// What the windows need of the system they run on, in one place.

namespace verdalix {

// The arguments left once QApplication has taken its own, as UTF-8; on Windows Qt
// reads them from the UTF-16 command line.
std::vector<std::string> windowArguments(int argc, char** argv);

// Off screen Qt reads the font files of one folder: on Windows that of the system's
// fonts, where the program's Times New Roman and Arial are; elsewhere fontconfig finds them.
void useSystemFontsOffscreen();

}  // namespace verdalix
