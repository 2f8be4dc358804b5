#include "runtime/number_text.h"

#include <charconv>

namespace verdalix {

std::string fixedDecimals(long double value, int count)
{
    // Room for the largest long double written out in full.
    char buffer[5000];
    const auto [end, error] = std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::fixed, count);
    std::string text(buffer, error == std::errc{} ? end : buffer);
    // A value a hair below zero would otherwise keep its sign: "-0.0".
    if (text.size() > 1 && text[0] == '-' && text.find_first_not_of("0.", 1) == std::string::npos)
        text.erase(0, 1);
    return text;
}

std::string generalNumber(long double value)
{
    char buffer[64];
    const auto [end, error] = std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::general, 10);
    return std::string(buffer, error == std::errc{} ? end : buffer);
}

std::string withDecimalMark(std::string text, char decimalMark)
{
    for (char& c : text) {
        if (c == '.')
            c = decimalMark;
    }
    return text;
}

std::string distancePercentText(long double distance) { return fixedDecimals(distance * 100.0L, 1); }

std::string valueOrNotDeterminable(const std::optional<long double>& value, std::string (*text)(long double))
{
    return value ? text(*value) : std::string(kNotDeterminableText);
}

}  // namespace verdalix
