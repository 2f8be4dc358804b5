#pragma once

// What the report's tests share: a measure with fixed letter widths and filters over
// the planned items.

#include <algorithm>
#include <string>
#include <string_view>
#include <vector>

#include "report/page_layout.h"

namespace verdalix::test {

inline std::size_t codePoints(std::string_view text)
{
    return static_cast<std::size_t>(std::count_if(text.begin(), text.end(), [](char c) { return (c & 0xC0) != 0x80; }));
}

// Every letter half the font size wide.
inline const MeasureText kMeasure = [](std::string_view text, const ReportFont& font) {
    return 0.5L * font.size * static_cast<long double>(codePoints(text));
};

inline std::vector<ReportText> texts(const std::vector<ReportItem>& items)
{
    std::vector<ReportText> found;
    for (const ReportItem& item : items) {
        if (const auto* text = std::get_if<ReportText>(&item))
            found.push_back(*text);
    }
    return found;
}

inline std::vector<ReportLine> lines(const std::vector<ReportItem>& items, Rgb colour)
{
    std::vector<ReportLine> found;
    for (const ReportItem& item : items) {
        if (const auto* line = std::get_if<ReportLine>(&item); line != nullptr && line->colour == colour)
            found.push_back(*line);
    }
    return found;
}

inline std::ptrdiff_t indexOf(const std::vector<ReportText>& all, const std::string& text)
{
    const auto found = std::find_if(all.begin(), all.end(), [&](const ReportText& t) { return t.text == text; });
    return found == all.end() ? -1 : found - all.begin();
}

inline bool has(const std::vector<ReportText>& all, const std::string& text) { return indexOf(all, text) >= 0; }

}  // namespace verdalix::test
