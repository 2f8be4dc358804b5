#pragma once

// Reads a workbook back with an independent reader: Debian's openpyxl, run by
// Debian's own Python.

#include <gtest/gtest.h>

#include <cstdio>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "test_support.h"

namespace verdalix::test {

struct WorkbookCell {
    char kind = 's';  // 'n' number, 's' text
    std::string value;
    std::string format;  // the number format of a number, empty for a text
    bool operator==(const WorkbookCell&) const = default;
};

struct WorkbookContent {
    std::vector<std::string> sheets;
    std::map<std::string, WorkbookCell> cells;  // "Dati!B2"
};

inline std::string unescaped(const std::string& text)
{
    std::string plain;
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] == '\\' && i + 1 < text.size()) {
            ++i;
            plain.push_back(text[i] == 't' ? '\t' : text[i] == 'n' ? '\n' : text[i]);
        } else {
            plain.push_back(text[i]);
        }
    }
    return plain;
}

inline std::vector<std::string> tabFields(const std::string& line)
{
    std::vector<std::string> fields;
    std::istringstream in(line);
    for (std::string field; std::getline(in, field, '\t');)
        fields.push_back(unescaped(field));
    return fields;
}

inline WorkbookContent readWorkbook(const std::string& path)
{
    const std::string command =
        "/usr/bin/python3 '" + dataFile("read_workbook.py") + "' '" + path + "' >cells.txt 2>cells-error.txt";
    WorkbookContent content;
    if (std::system(command.c_str()) != 0) {
        ADD_FAILURE() << "openpyxl cannot read " << path << ": " << readBytes("cells-error.txt");
        return content;
    }
    std::istringstream lines(readBytes("cells.txt"));
    for (std::string line; std::getline(lines, line);) {
        std::vector<std::string> fields = tabFields(line);
        if (!fields.empty() && fields[0] == "sheets") {
            content.sheets.assign(fields.begin() + 1, fields.end());
        } else if (fields.size() == 5) {
            const char kind = fields[2][0];
            content.cells[fields[0] + "!" + fields[1]] =
                WorkbookCell{kind, fields[3], kind == 'n' ? fields[4] : std::string()};
        } else {
            ADD_FAILURE() << "unexpected line: " << line;
        }
    }
    return content;
}

}  // namespace verdalix::test
