#pragma once

// Reads a workbook back through Debian's python3-openpyxl, an implementation of the
// format independent of the one that wrote it.

#include <cstdio>
#include <string>

namespace verdalix::test {

// One line a sheet ("sheet NAME ROWS COLUMNS"), then one line a row, cells joined by
// "|": "" for an empty cell, "s" and the text for a string (line ends as "\n"), "n" and
// Python's repr for a number, followed by "@" and the number format unless it is General.
inline std::string workbookText(const std::string& path)
{
    static const char* const kScript = R"(
import sys, openpyxl
def cell(c):
    if c.value is None:
        return ''
    if isinstance(c.value, (int, float)):
        return 'n' + repr(c.value) + ('' if c.number_format == 'General' else '@' + c.number_format)
    return 's' + str(c.value).replace('\n', '\\n')
for ws in openpyxl.load_workbook(sys.argv[1]):
    print('sheet', ws.title, ws.max_row, ws.max_column)
    for row in ws.iter_rows():
        print('|'.join(cell(c) for c in row))
)";
    const std::string command =
        "/usr/bin/python3 -c \"$(cat <<'PYTHON'\n" + std::string(kScript) + "\nPYTHON\n)\" '" + path + "' 2>&1";
    std::string text;
    if (FILE* pipe = popen(command.c_str(), "r")) {
        char buffer[4096];
        for (std::size_t n; (n = std::fread(buffer, 1, sizeof buffer, pipe)) > 0;)
            text.append(buffer, n);
        pclose(pipe);
    }
    return text;
}

}  // namespace verdalix::test
