#pragma once

#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "app/schedule_reader.h"
#include "runtime/ascii_text.h"

namespace verdalix {

inline constexpr const char* kSpreadsheetsUnavailable =
    "formato non disponibile in questa versione: salvare la tabella come CSV";

// A schedule whose name ends in .xlsx or .ods, in any letter case, is a spreadsheet;
// any other is CSV.
inline bool isSpreadsheetFile(std::string_view path)
{
    const auto endsWith = [path](std::string_view suffix) {
        return path.size() >= suffix.size() && equalsIgnoringCase(path.substr(path.size() - suffix.size()), suffix);
    };
    return endsWith(".xlsx") || endsWith(".ods");
}

// Reads the sheet named sheet, or the first one, of the .xlsx or .ods file that source
// gives: row 1 is the header, as in a CSV file, and each later row that holds a cell is
// a record whose line is the row's number. Throws RunError for a file that is not such
// a spreadsheet, a sheet that is not there, or a header the CSV reader would refuse.
// A build without spreadsheet support throws kSpreadsheetsUnavailable.
std::unique_ptr<ScheduleRows> readSpreadsheetSchedule(const std::string& path, const ScheduleReader::Source& source,
                                                      const std::optional<std::string>& sheet);

}  // namespace verdalix
