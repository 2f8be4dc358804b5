#pragma once

#include <ctime>
#include <functional>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "output/calculation_results.h"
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

// Where the domain picture's plotting area lies.
struct ReportPicture {
    int page = 0;
    long double left = 0.0L, top = 0.0L, width = 0.0L, height = 0.0L;
};

struct ReportPlan {
    int pageCount = 1;
    std::vector<ReportItem> items;  // in painting order
    ReportPicture picture;
};

// The width in points of a text set in the font.
using MeasureText = std::function<long double(std::string_view text, const ReportFont& font)>;

struct ReportHeading {
    std::string program;  // name and version
    std::string date;     // as reportDate gives it
};

// The calculation report, in this order: heading, section data, material model and
// design values, nodes, checked points, warnings, the domain picture with the fitted
// scales (the exact outline too, when there is one) and labelled ticks. Texts from the
// input file go through displayText; long lines wrap by the measured widths, and a
// block that does not fit the rest of a page starts a new one.
ReportPlan planReport(const CalculationResults& results, const ReportHeading& heading, const MeasureText& measure);

// Words wrapped into lines no wider than width; a word wider than a line is cut
// between its letters. An empty text gives one empty line.
std::vector<std::string> wrapText(std::string_view text, long double width, const ReportFont& font,
                                  const MeasureText& measure);

// "dd/mm/yyyy": the day sourceDateEpoch gives in UTC when it is a whole number of
// seconds (the reproducible-builds convention), else the local day of now.
std::string reportDate(const char* sourceDateEpoch, std::time_t now);

// 1, 2 or 5 times a power of ten: the smallest step that covers span in at most
// maxIntervals steps; 1 for a span that is not a positive finite number.
long double tickStep(long double span, int maxIntervals);

// A tick's value with as many decimals as the step needs, "." as decimal point; zero
// without a sign.
std::string tickLabel(long double value, long double step);

}  // namespace verdalix
