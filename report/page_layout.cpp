#include "report/page_layout.h"

#include <algorithm>

namespace verdalix {
namespace {

constexpr long double kTop = kReportMargin;
constexpr long double kBottom = kReportPageHeight - kReportMargin;

std::size_t utf8Length(unsigned char lead) { return lead < 0xC0 ? 1 : lead < 0xE0 ? 2 : lead < 0xF0 ? 3 : 4; }

}  // namespace

long double lineHeight(const ReportFont& font) { return 1.3L * font.size; }

long double ascent(const ReportFont& font) { return 0.85L * font.size; }

std::vector<std::string> wrapText(std::string_view text, long double width, const ReportFont& font,
                                  const MeasureText& measure)
{
    std::vector<std::string> lines;
    std::string current;
    const auto fits = [&](const std::string& candidate) { return measure(candidate, font) <= width; };
    std::size_t start = 0;
    while (start <= text.size()) {
        const std::size_t end = std::min(text.find(' ', start), text.size());
        std::string word(text.substr(start, end - start));
        start = end + 1;
        const std::string joined = current.empty() ? word : current + " " + word;
        if (fits(joined)) {
            current = joined;
            continue;
        }
        if (!current.empty())
            lines.push_back(current);
        current.clear();
        // A word wider than a line is cut between its letters. Only prefixes up to a
        // line's width are measured, so a long word takes time in proportion to it.
        std::size_t from = 0;
        if (!fits(word)) {
            while (from < word.size()) {
                std::size_t cut = from;
                bool rest = false;  // what is left fits on one line
                for (std::size_t next = from + utf8Length(static_cast<unsigned char>(word[from])); next <= word.size();
                     next += utf8Length(static_cast<unsigned char>(word[next]))) {
                    if (!fits(word.substr(from, next - from)))
                        break;
                    cut = next;
                    if (next == word.size()) {
                        rest = true;
                        break;
                    }
                }
                if (rest)
                    break;
                if (cut == from)
                    cut = std::min(word.size(), from + utf8Length(static_cast<unsigned char>(word[from])));
                lines.push_back(word.substr(from, cut - from));
                from = cut;
            }
        }
        word.erase(0, from);
        current = word;
    }
    if (!current.empty() || lines.empty())
        lines.push_back(current);
    return lines;
}

void PageLayout::newPage()
{
    ++page;
    y = kTop;
}

void PageLayout::room(long double height)
{
    if (y + height > kBottom && y > kTop)
        newPage();
}

void PageLayout::text(long double x, long double baseline, std::string value, const ReportFont& font, Rgb colour)
{
    m_items.push_back(ReportText{page, x, baseline, std::move(value), font, colour});
}

void PageLayout::line(long double x1, long double y1, long double x2, long double y2, long double lineWidth, Rgb colour,
                      bool dashed)
{
    m_items.push_back(ReportLine{page, x1, y1, x2, y2, lineWidth, colour, dashed});
}

void PageLayout::paragraph(std::string_view value, const ReportFont& font, long double indent)
{
    for (std::string& part : wrapText(value, kReportTextWidth - indent, font, m_measure)) {
        room(lineHeight(font));
        text(kReportMargin + indent, y + ascent(font), std::move(part), font);
        y += lineHeight(font);
    }
}

void PageLayout::section(const char* title, long double keep)
{
    gap(8.0L);
    room(lineHeight(fonts::kSection) + 2.0L + keep);
    text(kReportMargin, y + ascent(fonts::kSection), title, fonts::kSection);
    y += lineHeight(fonts::kSection) + 2.0L;
}

void PageLayout::rule(long double atY)
{
    line(kReportMargin, atY, kReportMargin + kReportTextWidth, atY, 0.5L, colours::kBlack);
}

long double PageLayout::paragraphHeight(std::string_view value, const ReportFont& font) const
{
    return static_cast<long double>(wrapText(value, kReportTextWidth, font, m_measure).size()) * lineHeight(font);
}

long double PageLayout::tableHeight(const std::vector<Column>& columns, const std::vector<std::string>& head,
                                    const std::vector<std::vector<std::string>>& rows) const
{
    long double total = wrapRow(columns, head, fonts::kTableHead, true).second + 5.0L;
    for (const auto& row : rows)
        total += wrapRow(columns, row, fonts::kTable).second;
    return total + 4.0L;
}

long double PageLayout::tableKeep(const std::vector<Column>& columns, const std::vector<std::string>& head,
                                  const std::vector<std::vector<std::string>>& rows) const
{
    const long double whole = tableHeight(columns, head, rows);
    if (whole <= kBottom - kTop)
        return whole;
    // A long table breaks anyway: its heading and three rows start it.
    long double start = wrapRow(columns, head, fonts::kTableHead, true).second + 5.0L;
    for (std::size_t i = 0; i < rows.size() && i < 3; ++i)
        start += wrapRow(columns, rows[i], fonts::kTable).second;
    return start;
}

void PageLayout::table(const std::vector<Column>& columns, const std::vector<std::string>& head,
                       const std::vector<std::vector<std::string>>& rows, const std::vector<Rgb>& colours)
{
    // Not a structured binding: clang 14 cannot capture one in a lambda.
    const WrappedRow headRow = wrapRow(columns, head, fonts::kTableHead, true);
    std::vector<WrappedRow> body;
    for (const auto& row : rows)
        body.push_back(wrapRow(columns, row, fonts::kTable));
    room(tableKeep(columns, head, rows));
    const auto place = [&](const std::vector<std::vector<std::string>>& wrapped, const ReportFont& font, Rgb colour) {
        for (std::size_t i = 0; i < columns.size(); ++i) {
            long double top = y;
            for (const std::string& part : wrapped[i]) {
                const long double x = columns[i].right
                                          ? kReportMargin + columns[i].x + columns[i].width - width(part, font)
                                          : kReportMargin + columns[i].x;
                text(x, top + ascent(font), part, font, colour);
                top += lineHeight(font);
            }
        }
    };
    const auto heading = [&] {
        place(headRow.first, fonts::kTableHead, colours::kBlack);
        y += headRow.second + 1.0L;
        rule(y);
        y += 3.0L;
    };
    heading();
    for (std::size_t r = 0; r < body.size(); ++r) {
        const auto& [wrapped, height] = body[r];
        if (y + height > kBottom) {
            newPage();
            heading();
        }
        place(wrapped, fonts::kTable, r < colours.size() ? colours[r] : colours::kBlack);
        y += height;
    }
    rule(y + 1.0L);
    y += 4.0L;
}

PageLayout::WrappedRow PageLayout::wrapRow(const std::vector<Column>& columns, const std::vector<std::string>& row,
                                           const ReportFont& font, bool wrapRight) const
{
    std::vector<std::vector<std::string>> wrapped;
    std::size_t lines = 1;
    for (std::size_t i = 0; i < columns.size(); ++i) {
        const std::string cell = i < row.size() ? row[i] : std::string();
        wrapped.push_back(columns[i].right && !wrapRight ? std::vector<std::string>{cell}
                                                         : wrapText(cell, columns[i].width, font, m_measure));
        lines = std::max(lines, wrapped.back().size());
    }
    return {wrapped, static_cast<long double>(lines) * lineHeight(font)};
}

std::vector<Column> columnsOf(const std::vector<std::pair<long double, bool>>& widthsAndRight, long double gap)
{
    std::vector<Column> columns;
    long double x = 0.0L;
    for (std::size_t i = 0; i < widthsAndRight.size(); ++i) {
        const long double given = widthsAndRight[i].first;
        const long double w = given > 0.0L ? given : std::max(kReportTextWidth - x, 0.0L);
        columns.push_back({x, w, widthsAndRight[i].second});
        x += w + gap;
    }
    return columns;
}

}  // namespace verdalix
