#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <utility>
#include <variant>
#include <vector>

#include "plot/drawing_plan.h"

namespace verdalix {

// An A4 page in points (1/72 inch), 20 mm margins.
inline constexpr long double kReportPageWidth = 595.2756L;
inline constexpr long double kReportPageHeight = 841.8898L;
inline constexpr long double kReportMargin = 56.6929L;
inline constexpr long double kReportTextWidth = kReportPageWidth - 2.0L * kReportMargin;

struct ReportFont {
    long double size = 10.0L;  // points
    bool bold = false;
    bool operator==(const ReportFont&) const = default;
};

// The report's faces: one family in these sizes.
namespace fonts {
inline constexpr ReportFont kTitle{16.0L, true};
inline constexpr ReportFont kSection{12.0L, true};
inline constexpr ReportFont kBody{10.0L, false};
inline constexpr ReportFont kTable{9.0L, false};
inline constexpr ReportFont kTableHead{9.0L, true};
inline constexpr ReportFont kSmall{8.0L, false};
inline constexpr ReportFont kPoint{7.0L, false};
}  // namespace fonts

// Text whose baseline starts at (x, baseline) on page `page`, counted from 0.
struct ReportText {
    int page = 0;
    long double x = 0.0L;
    long double baseline = 0.0L;
    std::string text;  // UTF-8
    ReportFont font;
    Rgb colour = colours::kBlack;
};

struct ReportLine {
    int page = 0;
    long double x1 = 0.0L, y1 = 0.0L, x2 = 0.0L, y2 = 0.0L;
    long double width = 0.5L;  // points
    Rgb colour = colours::kBlack;
    bool dashed = false;
};

using ReportItem = std::variant<ReportText, ReportLine>;

// The width in points of a text set in the font.
using MeasureText = std::function<long double(std::string_view text, const ReportFont& font)>;

long double lineHeight(const ReportFont& font);
// The baseline of a line below its top: about the ascent of a sans-serif face.
long double ascent(const ReportFont& font);

// Words wrapped into lines no wider than width; a word wider than a line is cut
// between its letters. An empty text gives one empty line.
std::vector<std::string> wrapText(std::string_view text, long double width, const ReportFont& font,
                                  const MeasureText& measure);

struct Column {
    long double x;  // from the left margin
    long double width;
    bool right = false;
};

// Columns side by side from the left margin, widths as given, gap points apart; a
// width of 0 takes what is left of the text width.
std::vector<Column> columnsOf(const std::vector<std::pair<long double, bool>>& widthsAndRight, long double gap);

// Sets text and lines down the pages, in painting order, long lines wrapped by the
// measured widths; a block that does not fit the rest of a page starts a new one.
class PageLayout {
public:
    PageLayout(std::vector<ReportItem>& items, const MeasureText& measure) : m_items(items), m_measure(measure) {}

    long double y = kReportMargin;  // top of the next line
    int page = 0;

    void newPage();
    // A block of this height starts a new page unless it fits, or the page is empty.
    void room(long double height);
    void gap(long double height) { y += height; }

    long double width(std::string_view text, const ReportFont& font) const { return m_measure(text, font); }

    void text(long double x, long double baseline, std::string value, const ReportFont& font,
              Rgb colour = colours::kBlack);
    void line(long double x1, long double y1, long double x2, long double y2, long double lineWidth, Rgb colour,
              bool dashed = false);

    void paragraph(std::string_view value, const ReportFont& font, long double indent = 0.0L);
    // The heading stays with the first keep points of what follows it.
    void section(const char* title, long double keep = 2.0L * lineHeight(fonts::kBody));
    void rule(long double atY);

    long double paragraphHeight(std::string_view value, const ReportFont& font) const;
    long double tableHeight(const std::vector<Column>& columns, const std::vector<std::string>& head,
                            const std::vector<std::vector<std::string>>& rows) const;
    // The room table asks for before it starts: all of it when it fits one page, else
    // its heading and first rows. A heading before a table keeps this much company.
    long double tableKeep(const std::vector<Column>& columns, const std::vector<std::string>& head,
                          const std::vector<std::vector<std::string>>& rows) const;

    // A table kept on one page when it fits one; a row that does not fit the rest of a
    // page goes to the next, under the heading again. Heading cells wrap within their
    // column as body cells do; a row is drawn in its colour of colours (black without).
    void table(const std::vector<Column>& columns, const std::vector<std::string>& head,
               const std::vector<std::vector<std::string>>& rows, const std::vector<Rgb>& colours = {});

private:
    // The lines of each cell, and the row's height.
    using WrappedRow = std::pair<std::vector<std::vector<std::string>>, long double>;

    WrappedRow wrapRow(const std::vector<Column>& columns, const std::vector<std::string>& row, const ReportFont& font,
                       bool wrapRight = false) const;

    std::vector<ReportItem>& m_items;
    const MeasureText& m_measure;
};

}  // namespace verdalix
