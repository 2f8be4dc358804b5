#include "runtime/spreadsheet_number.h"

#include <optional>

#include "runtime/ascii_text.h"
#include "runtime/number_syntax.h"

namespace verdalix {
namespace {

bool isDigit(char c) { return c >= '0' && c <= '9'; }

bool isMark(char c) { return c == '.' || c == ','; }

// "1", "12" or "123" not starting with 0, then groups of a separator and three digits:
// true when text is such a grouped integer with at least minGroups groups.
bool isGroupedInteger(std::string_view text, char separator, std::size_t minGroups)
{
    std::size_t lead = 0;
    while (lead < text.size() && isDigit(text[lead]))
        ++lead;
    if (lead < 1 || lead > 3 || text[0] == '0')
        return false;
    std::size_t groups = 0;
    for (std::size_t at = lead; at < text.size(); at += 4, ++groups) {
        if (text.size() - at < 4 || text[at] != separator || !isDigit(text[at + 1]) || !isDigit(text[at + 2]) ||
            !isDigit(text[at + 3]))
            return false;
    }
    return groups >= minGroups;
}

bool allDigits(std::string_view text)
{
    for (const char c : text) {
        if (!isDigit(c))
            return false;
    }
    return !text.empty();
}

SpreadsheetNumber numberOf(std::optional<long double> value, DecimalMark mark)
{
    SpreadsheetNumber number;
    if (value) {
        number.kind = SpreadsheetNumber::Kind::Number;
        number.value = *value;
        number.mark = mark;
    }
    return number;
}

std::string withoutChar(std::string_view text, char dropped)
{
    std::string result;
    for (const char c : text) {
        if (c != dropped)
            result += c;
    }
    return result;
}

}  // namespace

SpreadsheetNumber readSpreadsheetNumber(std::string_view cell)
{
    const std::string_view text = trimBlanks(cell);
    if (text.empty() || text.size() > kMaxNumberText)
        return {};
    const std::string_view sign = text.front() == '-' || text.front() == '+' ? text.substr(0, 1) : "";
    const std::string_view body = text.substr(sign.size());
    std::size_t points = 0;
    std::size_t commas = 0;
    std::size_t lastMark = std::string_view::npos;
    for (std::size_t i = 0; i < body.size(); ++i) {
        if (isMark(body[i])) {
            (body[i] == '.' ? points : commas) += 1;
            lastMark = i;
        }
    }

    if (points + commas == 1 && isGroupedInteger(body, body[lastMark], 1)) {
        // One reading groups thousands, the other takes the mark as the decimal one.
        SpreadsheetNumber number;
        number.kind = SpreadsheetNumber::Kind::Ambiguous;
        const std::string_view shownSign = sign == "-" ? sign : "";
        number.asInteger = std::string(shownSign) + withoutChar(body, body[lastMark]);
        std::string_view fraction = body.substr(lastMark + 1);
        while (!fraction.empty() && fraction.back() == '0')
            fraction.remove_suffix(1);
        number.asDecimal = std::string(shownSign) + std::string(body.substr(0, lastMark));
        if (!fraction.empty()) {
            number.asDecimal += ',';
            number.asDecimal += fraction;
        }
        return number;
    }
    if (points > 0 && commas > 0) {
        const char decimal = body[lastMark];
        const char separator = decimal == '.' ? ',' : '.';
        if (!isGroupedInteger(body.substr(0, lastMark), separator, 1) || !allDigits(body.substr(lastMark + 1)))
            return {};
        const std::string plain = std::string(sign) + withoutChar(body.substr(0, lastMark), separator) + "." +
                                  std::string(body.substr(lastMark + 1));
        return numberOf(parseNumber(plain), decimal == '.' ? DecimalMark::Point : DecimalMark::Comma);
    }
    if (points + commas > 1) {
        const char separator = points > 0 ? '.' : ',';
        if (!isGroupedInteger(body, separator, 2))
            return {};
        return numberOf(parseNumber(std::string(sign) + withoutChar(body, separator)), DecimalMark::None);
    }
    if (commas == 1) {
        std::string pointed(text);
        pointed[sign.size() + lastMark] = '.';
        return numberOf(parseNumber(pointed), DecimalMark::Comma);
    }
    return numberOf(parseNumber(text), points == 1 ? DecimalMark::Point : DecimalMark::None);
}

std::string numberTextWithMark(std::string_view cell, const SpreadsheetNumber& number, char decimalMark)
{
    const char decimal = number.mark == DecimalMark::Point ? '.' : number.mark == DecimalMark::Comma ? ',' : '\0';
    std::string text;
    for (const char c : cell) {
        if (c == decimal)
            text += decimalMark;
        else if (!isMark(c))
            text += c;
    }
    return text;
}

std::string ambiguousNumberText(std::string_view cell, const SpreadsheetNumber& number)
{
    // Appended piece by piece: GCC 12 warns falsely (-Wrestrict) on "literal" + string.
    std::string text(1, '"');
    text += trimBlanks(cell);
    text += "\" è ambiguo (";
    text += number.asInteger + " o " + number.asDecimal;
    text += "?): scrivere ";
    text += number.asInteger + " oppure " + number.asDecimal;
    return text;
}

}  // namespace verdalix
