#include "output/results_table.h"

#include <cstdint>

#include "runtime/number_text.h"
#include "runtime/replacing_file.h"

namespace verdalix {

void appendCsvField(std::string& out, std::string_view field)
{
    // One bit a byte below 64 for LF, CR, '"' and ';'.
    constexpr std::uint64_t kSpecial = (1ull << '\n') | (1ull << '\r') | (1ull << '"') | (1ull << ';');
    bool plain = true;
    for (const char c : field) {
        const auto byte = static_cast<unsigned char>(c);
        plain = plain && (byte >= 64 || ((kSpecial >> byte) & 1) == 0);
    }
    if (plain) {
        out.append(field);
        return;
    }
    out.push_back('"');
    for (const char c : field) {
        if (c == '"')
            out.push_back('"');
        out.push_back(c);
    }
    out.push_back('"');
}

std::string csvField(std::string_view text)
{
    std::string field;
    appendCsvField(field, text);
    return field;
}

std::string resultsTableText(std::span<const PointCheck> points, bool exact)
{
    std::string text = kResultsHeader;
    if (exact)
        text += kExactResultsColumns;
    text += '\n';
    const auto utilisation = [](const std::optional<long double>& value) {
        return valueOrNotDeterminable(value, generalNumber);
    };
    int number = 0;
    for (const PointCheck& point : points) {
        text += std::to_string(++number);
        text += ';';
        text += csvField(point.load.label);
        text += ';';
        text += generalNumber(point.load.N);
        text += ';';
        text += generalNumber(point.load.M);
        text += ';';
        text += verdictText(point.withinLimits);
        text += ';';
        text += verdictText(point.outline);
        text += ';';
        text += utilisation(point.utilisation);
        if (exact) {
            text += ';';
            text += verdictText(point.exactOutline.value_or(OutlineVerdict::NotDeterminable));
            text += ';';
            text += utilisation(point.exactUtilisation);
        }
        text += '\n';
    }
    return text;
}

void writeResultsTable(const std::string& path, std::span<const PointCheck> points, bool exact)
{
    replaceWholeFile(path, resultsTableText(points, exact));
}

}  // namespace verdalix
