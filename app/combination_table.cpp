#include "app/combination_table.h"

#include <charconv>
#include <tuple>
#include <utility>

#include "output/csv_field.h"
#include "runtime/run_error.h"
#include "runtime/spreadsheet_number.h"

namespace verdalix {
namespace {

std::string_view trimmed(std::string_view text)
{
    while (!text.empty() && (text.front() == ' ' || text.front() == '\t' || text.front() == '\r'))
        text.remove_prefix(1);
    while (!text.empty() && (text.back() == ' ' || text.back() == '\t' || text.back() == '\r'))
        text.remove_suffix(1);
    return text;
}

std::vector<std::string_view> cells(std::string_view line)
{
    std::vector<std::string_view> result;
    for (;;) {
        const std::size_t tab = line.find('\t');
        result.push_back(trimmed(line.substr(0, tab)));
        if (tab == std::string_view::npos)
            return result;
        line.remove_prefix(tab + 1);
    }
}

bool isNumber(std::string_view text) { return readSpreadsheetNumber(text).kind == SpreadsheetNumber::Kind::Number; }

std::string rowName(std::size_t index, const std::string& label)
{
    return "combinazione " + std::to_string(index + 1) + (label.empty() ? "" : " (" + label + ")");
}

}  // namespace

std::string checkCombinationNumber(std::string_view text)
{
    const SpreadsheetNumber number = readSpreadsheetNumber(text);
    switch (number.kind) {
    case SpreadsheetNumber::Kind::Number:
        return {};
    case SpreadsheetNumber::Kind::Ambiguous:
        return ambiguousNumberText(trimmed(text), number);
    case SpreadsheetNumber::Kind::NotANumber:
        break;
    }
    if (trimmed(text).empty())
        return "valore mancante";
    return "\"" + std::string(trimmed(text)) + "\" non è un numero";
}

namespace {

// A heading cell that names N or M: "N", "n", "N [kN]", "M [kN*m]".
bool names(std::string_view cell, char force)
{
    const std::string_view text = trimmed(cell);
    return !text.empty() && (text[0] == force || text[0] == force - 'A' + 'a') &&
           (text.size() == 1 || text[1] == ' ' || text[1] == '[');
}

}  // namespace

std::vector<CombinationRow> pastedRows(std::string_view block)
{
    std::vector<CombinationRow> rows;
    std::size_t lineNumber = 0;
    bool first = true;
    // Where label, N and M are in a three-column row: as the table shows them, or as a
    // heading names them (a points file's order is N, M, label).
    std::size_t order[3] = {0, 1, 2};
    while (!block.empty()) {
        const std::size_t end = block.find('\n');
        const std::string_view line = block.substr(0, end);
        block.remove_prefix(end == std::string_view::npos ? block.size() : end + 1);
        ++lineNumber;
        std::vector<std::string_view> row = cells(line);
        // Spreadsheets pad a row with empty cells to the widest one.
        while (row.size() > 1 && row.back().empty())
            row.pop_back();
        if (row.size() == 1 && row.front().empty())
            continue;
        CombinationRow pasted;
        if (row.size() == 3 && first && !isNumber(row[0]) && !isNumber(row[1]) && !isNumber(row[2])) {
            std::size_t n = 3;
            std::size_t m = 3;
            for (std::size_t i = 0; i < 3; ++i) {
                if (names(row[i], 'N') && n == 3)
                    n = i;
                else if (names(row[i], 'M') && m == 3)
                    m = i;
            }
            if (n < 3 && m < 3)
                order[0] = 3 - n - m, order[1] = n, order[2] = m;
        }
        if (row.size() == 3)
            pasted = CombinationRow{std::string(row[order[0]]), std::string(row[order[1]]), std::string(row[order[2]])};
        else if (row.size() == 2)
            pasted = CombinationRow{{}, std::string(row[0]), std::string(row[1])};
        else
            throw RunError("riga " + std::to_string(lineNumber) + ": servono le colonne etichetta, N, M oppure N, M");
        const bool heading = first && !isNumber(pasted.N) && !isNumber(pasted.M) &&
                             readSpreadsheetNumber(pasted.N).kind != SpreadsheetNumber::Kind::Ambiguous &&
                             readSpreadsheetNumber(pasted.M).kind != SpreadsheetNumber::Kind::Ambiguous;
        // With no heading to tell, a number in the label's column may be an N of a block in
        // the points file's order (N, M, label): the values would be taken crosswise.
        if (first && !heading && row.size() == 3 && isNumber(pasted.label) && isNumber(pasted.M))
            throw RunError("riga " + std::to_string(lineNumber) +
                           ": la prima e la terza colonna sono numeri; incollare anche la riga d'intestazione "
                           "(etichetta, N, M) perché l'ordine delle colonne sia chiaro");
        first = false;
        if (heading)
            continue;
        for (const auto& [text, column] : {std::pair{&pasted.N, "N"}, std::pair{&pasted.M, "M"}}) {
            if (const std::string error = checkCombinationNumber(*text); !error.empty())
                throw RunError("riga " + std::to_string(lineNumber) + ", colonna " + column + ": " + error);
        }
        rows.push_back(std::move(pasted));
    }
    return rows;
}

std::vector<LoadCombination> combinationsOf(const std::vector<CombinationRow>& rows)
{
    std::vector<LoadCombination> combinations;
    for (std::size_t i = 0; i < rows.size(); ++i) {
        const CombinationRow& row = rows[i];
        LoadCombination load{row.label};
        for (const auto& [text, column, value] : {std::tuple{&row.N, "N", &load.N}, std::tuple{&row.M, "M", &load.M}}) {
            const SpreadsheetNumber number = readSpreadsheetNumber(*text);
            if (number.kind != SpreadsheetNumber::Kind::Number)
                throw RunError(rowName(i, row.label) + ", " + column + ": " + checkCombinationNumber(*text));
            *value = number.value;
        }
        combinations.push_back(std::move(load));
    }
    return combinations;
}

std::vector<CombinationRow> rowsOf(const std::vector<LoadCombination>& combinations)
{
    const auto text = [](long double value) {
        char buffer[64];
        const auto [end, error] = std::to_chars(buffer, buffer + sizeof buffer, value);
        std::string result(buffer, error == std::errc{} ? end : buffer);
        for (char& c : result) {
            if (c == '.')
                c = ',';
        }
        if (readSpreadsheetNumber(result).kind == SpreadsheetNumber::Kind::Ambiguous)
            result += '0';
        return result;
    };
    std::vector<CombinationRow> rows;
    for (const LoadCombination& load : combinations)
        rows.push_back({load.label, text(load.N), text(load.M)});
    return rows;
}

std::string pointsFileBytes(const std::vector<CombinationRow>& rows)
{
    std::string bytes = "N [kN];M [kN*m];etichetta\r\n";
    for (std::size_t i = 0; i < rows.size(); ++i) {
        const CombinationRow& row = rows[i];
        std::string numbers[2];
        int k = 0;
        for (const std::string* text : {&row.N, &row.M}) {
            const SpreadsheetNumber number = readSpreadsheetNumber(*text);
            if (number.kind != SpreadsheetNumber::Kind::Number)
                throw RunError(rowName(i, row.label) + ": " + checkCombinationNumber(*text));
            numbers[k++] = numberTextWithMark(trimmed(*text), number, '.');
        }
        bytes += numbers[0] + ";" + numbers[1] + ";" + csvField(row.label) + "\r\n";
    }
    return bytes;
}

}  // namespace verdalix
