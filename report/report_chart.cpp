#include "report/report_chart.h"

#include <array>
#include <cmath>
#include <cstdint>
#include <span>
#include <vector>

#include "analysis/outline_check.h"
#include "output/windows1252_text.h"
#include "plot/fitted_mapping.h"
#include "runtime/number_text.h"

namespace verdalix {
namespace {

constexpr Rgb kGrid{200, 200, 200};
// The moment labels' room left of the plotting area.
constexpr long double kLabelRoom = 40.0L;
constexpr long double kPlotWidth = kReportTextWidth - kLabelRoom;

long double plotHeight() { return std::round(0.62L * kReportTextWidth); }

}  // namespace

long double chartHeight()
{
    // Under the picture: the tick labels and the N title, then two lines of caption.
    const long double below = lineHeight(fonts::kSmall) * 2.0L + lineHeight(fonts::kBody) * 2.0L;
    return lineHeight(fonts::kSmall) + plotHeight() + below;
}

ReportPicture drawChart(PageLayout& l, const CalculationResults& r)
{
    const long double width = kPlotWidth;
    const long double height = plotHeight();
    const long double left = kReportMargin + kLabelRoom;
    const long double top = l.y + lineHeight(fonts::kSmall);
    const ReportPicture picture{l.page, left, top, width, height};

    // The frame puts the origin where the plot window has it.
    const PlotFrame frame = frameOfExtents(static_cast<std::int32_t>(std::lround(width * 10.0L)),
                                           static_cast<std::int32_t>(std::lround(height * 10.0L)));
    const std::array<OutlinePoint, kNodeCount> outline = domainOutline(r.domain.table);
    std::vector<OutlinePoint> points;
    for (const PointCheck& p : r.points)
        points.push_back({p.load.N, p.load.M});
    const PlotScales scales = fittedScales(frame, outline, points, r.exact.outline);
    const auto X = [&](long double N) { return left + (frame.originX + N / scales.scaleN) / 10.0L; };
    const auto Y = [&](long double M) { return top + (frame.originY - M / scales.scaleM) / 10.0L; };

    // Grid and labelled ticks, N along the foot, M along the left side.
    const long double nLow = -frame.originX * scales.scaleN, nHigh = (frame.extentX - frame.originX) * scales.scaleN;
    const long double mHigh = frame.originY * scales.scaleM, mLow = (frame.originY - frame.extentY) * scales.scaleM;
    const auto ticks = [](long double low, long double high, const auto& each) {
        const long double step = tickStep(high - low, 8);
        if (!std::isfinite(low) || !std::isfinite(high))
            return;
        const long double first = std::ceil(low / step), last = std::floor(high / step);
        for (int i = 0; i <= 100 && first + i <= last; ++i)
            each((first + i) * step, step);
    };
    ticks(nLow, nHigh, [&](long double n, long double step) {
        const long double x = X(n);
        l.line(x, top, x, top + height, 0.25L, kGrid);
        l.line(x, top + height, x, top + height + 3.0L, 0.5L, colours::kBlack);
        const std::string label = tickLabel(n, step);
        l.text(x - l.width(label, fonts::kSmall) / 2.0L, top + height + 3.0L + ascent(fonts::kSmall), label,
               fonts::kSmall);
    });
    ticks(mLow, mHigh, [&](long double m, long double step) {
        const long double y = Y(m);
        l.line(left, y, left + width, y, 0.25L, kGrid);
        l.line(left - 3.0L, y, left, y, 0.5L, colours::kBlack);
        const std::string label = tickLabel(m, step);
        l.text(left - 5.0L - l.width(label, fonts::kSmall), y + 0.35L * fonts::kSmall.size, label, fonts::kSmall);
    });
    l.text(left, top - 3.0L, "M [kN*m]", fonts::kSmall);
    const std::string nTitle = "N [kN]";
    l.text(left + width - l.width(nTitle, fonts::kSmall),
           top + height + 3.0L + ascent(fonts::kSmall) + lineHeight(fonts::kSmall), nTitle, fonts::kSmall);

    // Frame and axes through the origin.
    for (const auto& [x1, y1, x2, y2] :
         {std::array{left, top, left + width, top}, std::array{left + width, top, left + width, top + height},
          std::array{left + width, top + height, left, top + height}, std::array{left, top + height, left, top}})
        l.line(x1, y1, x2, y2, 0.5L, colours::kBlack);
    l.line(left, Y(0), left + width, Y(0), 0.75L, colours::kBlue);
    l.line(X(0), top, X(0), top + height, 0.75L, colours::kBlue);

    const auto closed = [&](std::span<const OutlinePoint> vertices, long double lineWidth, Rgb colour, bool dashed) {
        for (std::size_t i = 0; i < vertices.size(); ++i) {
            const OutlinePoint a = vertices[i], b = vertices[(i + 1) % vertices.size()];
            if (std::isfinite(a.N) && std::isfinite(a.M) && std::isfinite(b.N) && std::isfinite(b.M))
                l.line(X(a.N), Y(a.M), X(b.N), Y(b.M), lineWidth, colour, dashed);
        }
    };
    closed(outline, 1.25L, colours::kRed, false);
    closed(r.exact.outline, 0.5L, colours::kAqua, true);
    for (const PointCheck& p : r.points) {
        if (!std::isfinite(p.load.N) || !std::isfinite(p.load.M))
            continue;
        const long double x = X(p.load.N), y = Y(p.load.M);
        l.line(x - 4.0L, y, x + 4.0L, y, 1.0L, colours::kGreen);
        l.line(x, y - 4.0L, x, y + 4.0L, 1.0L, colours::kGreen);
        l.text(x + 5.0L, y - 3.0L, windows1252Text(p.load.label), fonts::kPoint, colours::kGreen);
    }
    l.y = top + height + 3.0L + 2.0L * lineHeight(fonts::kSmall) + 2.0L;
    l.paragraph(std::string("In rosso il contorno dei 12 nodi, in verde i punti verificati") +
                    (r.exact.outline.empty() ? "" : ", in azzurro tratteggiato il contorno esatto") + ".",
                fonts::kBody);
    return picture;
}

long double tickStep(long double span, int maxIntervals)
{
    if (!(span > 0.0L) || !std::isfinite(span) || maxIntervals < 1)
        return 1.0L;
    const long double raw = span / maxIntervals;
    const long double power = std::pow(10.0L, std::floor(std::log10(raw)));
    for (const long double multiple : {1.0L, 2.0L, 5.0L}) {
        if (multiple * power >= raw)
            return multiple * power;
    }
    return 10.0L * power;
}

std::string tickLabel(long double value, long double step)
{
    const int count = step >= 1.0L ? 0 : static_cast<int>(std::ceil(-std::log10(step) - 1e-9L));
    if (std::fabs(value) < step / 2.0L)
        value = 0.0L;
    return fixedDecimals(value, count);
}

}  // namespace verdalix
