#pragma once

#include <string_view>

namespace verdalix {

// A blank, as the run-time's readers take it: any byte from 0 to 32 (space, tab, the
// other control characters, line ends).
constexpr bool isBlank(int c) { return c >= 0 && c <= 32; }

// The text without the blanks at either end.
constexpr std::string_view trimBlanks(std::string_view text)
{
    while (!text.empty() && isBlank(static_cast<unsigned char>(text.front())))
        text.remove_prefix(1);
    while (!text.empty() && isBlank(static_cast<unsigned char>(text.back())))
        text.remove_suffix(1);
    return text;
}

// The same bytes but for the case of the letters A to Z.
constexpr bool equalsIgnoringCase(std::string_view a, std::string_view b)
{
    if (a.size() != b.size())
        return false;
    const auto lower = [](char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; };
    for (std::size_t i = 0; i < a.size(); ++i) {
        if (lower(a[i]) != lower(b[i]))
            return false;
    }
    return true;
}

}  // namespace verdalix
