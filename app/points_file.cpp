#include "app/points_file.h"

#include <algorithm>
#include <optional>

#include "app/input_open.h"
#include "runtime/file_io.h"
#include "runtime/io_errors.h"
#include "runtime/number_syntax.h"
#include "runtime/run_error.h"
#include "runtime/spreadsheet_number.h"

namespace verdalix {
namespace {

// Numbers and labels on a points line are parted by spaces and tabs only.
bool isSpaceOrTab(char c) { return c == ' ' || c == '\t'; }

std::string_view trim(std::string_view text)
{
    while (!text.empty() && isSpaceOrTab(text.front()))
        text.remove_prefix(1);
    while (!text.empty() && isSpaceOrTab(text.back()))
        text.remove_suffix(1);
    return text;
}

// A blank-separated field: "." is the decimal mark and "," no part of a number.
std::optional<long double> blankSeparatedNumber(std::string_view text)
{
    if (text.empty() || text.size() > kMaxNumberText)
        return std::nullopt;
    return parseNumber(text);
}

// A ';'-separated field, read without guessing the convention: an ambiguous text is an
// error of its own, naming the column.
std::optional<long double> spreadsheetField(std::string_view text, const char* column, long long line,
                                            DecimalMarksSeen& marks)
{
    const SpreadsheetNumber number = readSpreadsheetNumber(text);
    marks.add(number.mark);
    if (number.kind == SpreadsheetNumber::Kind::Ambiguous)
        throw RunError(std::string("colonna ") + column + ": " + ambiguousNumberText(text, number), {}, line);
    if (number.kind != SpreadsheetNumber::Kind::Number)
        return std::nullopt;
    return number.value;
}

// The third field of a ';' line and what follows it: a plain or a quoted label, then
// only empty fields, which spreadsheets add to pad a row to the widest one.
std::optional<std::string> labelField(std::string_view rest)
{
    std::size_t i = 0;
    while (i < rest.size() && isSpaceOrTab(rest[i]))
        ++i;
    std::string label;
    if (i < rest.size() && rest[i] == '"') {
        for (++i;; ++i) {
            if (i == rest.size())
                return std::nullopt;
            if (rest[i] == '"') {
                if (i + 1 < rest.size() && rest[i + 1] == '"') {
                    label += '"';
                    ++i;
                    continue;
                }
                ++i;
                break;
            }
            label += rest[i];
        }
        while (i < rest.size() && isSpaceOrTab(rest[i]))
            ++i;
        if (i < rest.size() && rest[i] != ';')
            return std::nullopt;
    } else {
        const std::size_t end = std::min(rest.find(';', i), rest.size());
        label = std::string(trim(rest.substr(i, end - i)));
        i = end;
    }
    for (; i < rest.size(); ++i) {
        if (rest[i] != ';' && !isSpaceOrTab(rest[i]))
            return std::nullopt;
    }
    return label;
}

std::optional<LoadCombination> parsePointLine(std::string_view text, long long line, DecimalMarksSeen& marks)
{
    std::size_t firstEnd = 0;
    while (firstEnd < text.size() && !isSpaceOrTab(text[firstEnd]) && text[firstEnd] != ';')
        ++firstEnd;
    std::size_t next = firstEnd;
    while (next < text.size() && isSpaceOrTab(text[next]))
        ++next;

    std::optional<long double> N;
    std::optional<long double> M;
    LoadCombination point;
    if (next < text.size() && text[next] == ';') {
        const std::size_t second = std::min(text.find(';', next + 1), text.size());
        N = spreadsheetField(text.substr(0, firstEnd), "A (N)", line, marks);
        M = spreadsheetField(text.substr(next + 1, second - next - 1), "B (M)", line, marks);
        if (second < text.size()) {
            std::optional<std::string> label = labelField(text.substr(second + 1));
            if (!label)
                return std::nullopt;
            point.label = std::move(*label);
        }
    } else {
        std::size_t secondEnd = next;
        while (secondEnd < text.size() && !isSpaceOrTab(text[secondEnd]))
            ++secondEnd;
        const std::string_view nText = text.substr(0, firstEnd);
        const std::string_view mText = text.substr(next, secondEnd - next);
        N = blankSeparatedNumber(nText);
        M = blankSeparatedNumber(mText);
        for (const std::string_view number : {nText, mText}) {
            if (number.find('.') != std::string_view::npos)
                marks.add(DecimalMark::Point);
        }
        point.label = std::string(trim(text.substr(secondEnd)));
    }
    if (!N || !M)
        return std::nullopt;
    point.N = *N;
    point.M = *M;
    return point;
}

// A spreadsheet's heading over a ';' table ("N [kN];M [kNm];etichetta"): no point, and
// neither of its first two ';' fields is a number, nor could be read as one.
bool isHeaderLine(std::string_view text, long long line)
{
    const std::size_t first = text.find(';');
    DecimalMarksSeen unused;
    if (first == std::string_view::npos || parsePointLine(text, line, unused))
        return false;
    const std::size_t second = std::min(text.find(';', first + 1), text.size());
    return readSpreadsheetNumber(text.substr(0, first)).kind == SpreadsheetNumber::Kind::NotANumber &&
           readSpreadsheetNumber(text.substr(first + 1, second - first - 1)).kind ==
               SpreadsheetNumber::Kind::NotANumber;
}

}  // namespace

std::vector<LoadCombination> parsePointsData(TextReader& reader, DecimalMarksSeen* marks)
{
    DecimalMarksSeen seen;
    std::vector<LoadCombination> points;
    bool first = true;
    bool headerSeen = false;
    while (!reader.atEnd()) {
        const long long line = reader.line();
        std::string text = reader.readLinePrefix(kMaxPointsLineBytes + 1);
        // A line this long is no point; it is not kept in memory whole.
        if (text.size() > kMaxPointsLineBytes)
            throw RunError("riga di oltre 1 MiB", {}, line);
        reader.skipLine();
        // A spreadsheet saving "CSV UTF-8" puts a byte-order mark in front.
        if (first && text.rfind("\xEF\xBB\xBF", 0) == 0)
            text.erase(0, 3);
        first = false;
        const std::string_view trimmed = trim(text);
        if (trimmed.empty() || trimmed.front() == '#')
            continue;
        if (!headerSeen && isHeaderLine(trimmed, line)) {
            headerSeen = true;
            continue;
        }
        headerSeen = true;
        std::optional<LoadCombination> point = parsePointLine(trimmed, line, seen);
        if (!point)
            throw RunError(messages::kInvalidInput, {}, line);
        points.push_back(std::move(*point));
    }
    if (marks != nullptr)
        *marks = seen;
    return points;
}

std::vector<LoadCombination> parsePointsData(std::string_view bytes, DecimalMarksSeen* marks)
{
    TextReader reader(bytes);
    return parsePointsData(reader, marks);
}

std::vector<LoadCombination> readPointsFile(const std::string& fileName, DecimalMarksSeen* marks)
{
    FileReader file(fileName);
    if (!file.isOpen())
        throwUnopenable(file, fileName, ioErrorMessage(file.openError(), IoDirection::Read));
    try {
        TextReader reader([&file](char* dest, std::size_t capacity) { return file.read(dest, capacity); });
        std::vector<LoadCombination> points = parsePointsData(reader, marks);
        file.close();
        return points;
    } catch (const RunError& error) {
        throw error.inFile(fileName);
    }
}

}  // namespace verdalix
