#pragma once

#include <string>
#include <vector>

namespace verdalix {

// Standard input, output and error carry the program's UTF-8 bytes unchanged, as on
// Linux (no CR LF translation on Windows); a Windows console shows the same text as
// UTF-16, so that the Italian letters show right in cmd.exe.
void prepareStandardStreams();

// The errno of the first write to standard output through std::cout that failed, 0 when
// none did: a failure inside a long text is known only then, not at the final flush.
int standardOutputError();

// The program's arguments after its name, as UTF-8 (on Windows from the UTF-16
// command line, not from the code page's argv).
std::vector<std::string> programArguments(int argc, char** argv);

}  // namespace verdalix
