/*
 * Lays out a calculation report as positioned text and line items, each tagged with a zero-based
 * page, and adds them to a ReportPlan in the order they are made. planReport drives one Layout
 * through fixed blocks in turn: heading, section data, materials, nodes, checks, warnings and
 * picture. Each block moves the shared cursor y and may open a new page. Footers come last, once
 * the page count is known. Layout keeps headings together with what follows them and splits tables
 * row by row, repeating the header row. wrapText breaks text at spaces, and long words between
 * UTF-8 characters, using the caller's measure function.
 */
#include "plot/report_plan.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <span>

#include "analysis/assumption_checks.h"
#include "analysis/exact_domain.h"
#include "output/display_text.h"
#include "output/number_field.h"
#include "plot/fitted_mapping.h"

namespace verdalix {
namespace {

// Sizes feed lineHeight and ascent directly, so they share units with the page geometry.
constexpr ReportFont kTitleFont{16.0L, true};
constexpr ReportFont kSectionFont{12.0L, true};
constexpr ReportFont kBodyFont{10.0L, false};
constexpr ReportFont kTableFont{9.0L, false};
constexpr ReportFont kTableHeadFont{9.0L, true};
constexpr ReportFont kSmallFont{8.0L, false};
constexpr ReportFont kPointFont{7.0L, false};

constexpr long double kTop = kReportMargin;
constexpr long double kBottom = kReportPageHeight - kReportMargin;
// The footer baseline is outside the flow that Layout tracks, so footers are placed only after
// every block.
constexpr long double kFooterBaseline = kReportPageHeight - 30.0L;
constexpr Rgb kGrid{200, 200, 200};

// A 10-point body line takes 13 points.
long double lineHeight(const ReportFont& font) { return 1.3L * font.size; }
// The baseline of a line below its top: about the ascent of a sans-serif face.
long double ascent(const ReportFont& font) { return 0.85L * font.size; }

// Any byte below 0xC0, continuation bytes included, counts as 1, so a cut always moves forward
// even on a stray byte.
std::size_t utf8Length(unsigned char lead) { return lead < 0xC0 ? 1 : lead < 0xE0 ? 2 : lead < 0xF0 ? 3 : 4; }

// Shortest text that reads back as the value; non-finite values as the number field
// writes them.
std::string valueText(long double value)
{
    if (!std::isfinite(value))
        return fixedThreeDecimals(value);
    char buffer[128];
    const auto [end, error] = std::to_chars(buffer, buffer + sizeof buffer, value);
    // If the conversion fails, end is not used and the result is empty.
    return std::string(buffer, error == std::errc{} ? end : buffer);
}

std::string decimals(long double value, int count)
{
    // In fixed notation a long double near its maximum can need thousands of digits before the
    // point. A failed conversion gives an empty string.
    char buffer[5000];
    const auto [end, error] = std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::fixed, count);
    return std::string(buffer, error == std::errc{} ? end : buffer);
}

struct Column {
    // The offset is added to kReportMargin wherever the column is placed.
    long double x;  // from the left margin
    long double width;
    // Right-aligned cells are never wrapped; see wrapRow.
    bool right = false;
};

// The cursor y is measured from the page top, and page is the zero-based index stamped on every
// item it emits.
class Layout {
public:
    Layout(ReportPlan& plan, const MeasureText& measure) : m_plan(plan), m_measure(measure) {}

    long double y = kTop;  // top of the next line
    int page = 0;

    void newPage()
    {
        ++page;
        y = kTop;
    }
    // A block of this height starts a new page unless it fits, or the page is empty.
    void room(long double height)
    {
        // The y > kTop test places a block taller than a page on the fresh page, instead of
        // leaving an empty page behind it.
        if (y + height > kBottom && y > kTop)
            newPage();
    }
    void gap(long double height) { y += height; }

    long double width(std::string_view text, const ReportFont& font) const { return m_measure(text, font); }

    void text(long double x, long double baseline, std::string value, const ReportFont& font,
              Rgb colour = colours::kBlack)
    {
        m_plan.items.push_back(ReportText{page, x, baseline, std::move(value), font, colour});
    }
    void line(long double x1, long double y1, long double x2, long double y2, long double lineWidth, Rgb colour,
              bool dashed = false)
    {
        m_plan.items.push_back(ReportLine{page, x1, y1, x2, y2, lineWidth, colour, dashed});
    }

    void paragraph(std::string_view value, const ReportFont& font, long double indent = 0.0L)
    {
        // Room is checked for each wrapped line, so a paragraph can break across pages between
        // lines.
        for (std::string& part : wrapText(value, kReportTextWidth - indent, font, m_measure)) {
            room(lineHeight(font));
            text(kReportMargin + indent, y + ascent(font), std::move(part), font);
            y += lineHeight(font);
        }
    }
    // The heading stays with the first keep points of what follows it.
    void section(const char* title, long double keep = 2.0L * lineHeight(kBodyFont))
    {
        gap(8.0L);
        // The title, its 2-point gap and keep points must fit together. The default keep is two
        // body lines, 26 points.
        room(lineHeight(kSectionFont) + 2.0L + keep);
        text(kReportMargin, y + ascent(kSectionFont), title, kSectionFont);
        y += lineHeight(kSectionFont) + 2.0L;
    }
    void rule(long double atY)
    {
        line(kReportMargin, atY, kReportMargin + kReportTextWidth, atY, 0.5L, colours::kBlack);
    }

    long double paragraphHeight(std::string_view value, const ReportFont& font) const
    {
        // Wraps at the full text width, as paragraph does with no indent.
        return static_cast<long double>(wrapText(value, kReportTextWidth, font, m_measure).size()) * lineHeight(font);
    }
    long double tableHeight(const std::vector<Column>& columns, const std::vector<std::string>& head,
                            const std::vector<std::vector<std::string>>& rows) const
    {
        // The head row's height plus 5 points, then the height of each body row.
        long double total = wrapRow(columns, head, kTableHeadFont).second + 5.0L;
        for (const auto& row : rows)
            total += wrapRow(columns, row, kTableFont).second;
        return total;
    }

    // A table kept on one page when it fits one; a row that does not fit the rest of a
    // page goes to the next, under the heading again.
    void table(const std::vector<Column>& columns, const std::vector<std::string>& head,
               const std::vector<std::vector<std::string>>& rows)
    {
        // Not a structured binding: clang 14 cannot capture one in a lambda.
        const WrappedRow headRow = wrapRow(columns, head, kTableHeadFont);
        std::vector<WrappedRow> body;
        for (const auto& row : rows)
            body.push_back(wrapRow(columns, row, kTableFont));
        // A table that fits one page but not the rest of this one moves whole. A taller table
        // starts here and is split by the row loop below.
        room(tableHeight(columns, head, rows));
        // Each cell's lines are stacked from the same row top, and y is left alone; the caller
        // adds the row height.
        const auto place = [&](const std::vector<std::vector<std::string>>& wrapped, const ReportFont& font) {
            for (std::size_t i = 0; i < columns.size(); ++i) {
                long double top = y;
                for (const std::string& part : wrapped[i]) {
                    // Right-aligned text ends at the column's right edge.
                    const long double x = columns[i].right
                                              ? kReportMargin + columns[i].x + columns[i].width - width(part, font)
                                              : kReportMargin + columns[i].x;
                    text(x, top + ascent(font), part, font);
                    top += lineHeight(font);
                }
            }
        };
        const auto heading = [&] {
            place(headRow.first, kTableHeadFont);
            y += headRow.second + 1.0L;
            rule(y);
            y += 3.0L;
        };
        heading();
        for (const auto& [wrapped, height] : body) {
            // No y > kTop test here: a row taller than a page is still placed after the repeated
            // heading.
            if (y + height > kBottom) {
                newPage();
                heading();
            }
            place(wrapped, kTableFont);
            y += height;
        }
        // The closing rule sits 1 point below the last row.
        rule(y + 1.0L);
        y += 4.0L;
    }

private:
    // The lines of each cell, and the row's height.
    using WrappedRow = std::pair<std::vector<std::vector<std::string>>, long double>;

    WrappedRow wrapRow(const std::vector<Column>& columns, const std::vector<std::string>& row,
                       const ReportFont& font) const
    {
        std::vector<std::vector<std::string>> wrapped;
        std::size_t lines = 1;
        for (std::size_t i = 0; i < columns.size(); ++i) {
            // A missing cell becomes empty, so every row gives one entry per column.
            const std::string cell = i < row.size() ? row[i] : std::string();
            wrapped.push_back(columns[i].right ? std::vector<std::string>{cell}
                                               : wrapText(cell, columns[i].width, font, m_measure));
            // lines starts at 1, so an all-empty row still takes one line height.
            lines = std::max(lines, wrapped.back().size());
        }
        return {wrapped, static_cast<long double>(lines) * lineHeight(font)};
    }

    ReportPlan& m_plan;
    const MeasureText& m_measure;
};

// The part of a long table that keeps its section's heading company.
constexpr long double kTableKeep = 200.0L;

void headingBlock(Layout& l, const CalculationResults& r, const ReportHeading& h)
{
    l.text(kReportMargin, l.y + ascent(kTitleFont), "Relazione di calcolo: dominio di interazione N-M", kTitleFont);
    l.y += lineHeight(kTitleFont) + 4.0L;
    l.paragraph("Programma: " + h.program, kBodyFont);
    l.paragraph("File di input: " + displayText(r.inputFile), kBodyFont);
    l.paragraph("Titolo: " + displayText(r.section.title), kBodyFont);
    l.paragraph("Data: " + h.date, kBodyFont);
    l.gap(3.0L);
    l.rule(l.y);
}

void sectionDataBlock(Layout& l, const CalculationResults& r)
{
    l.section("1. Dati della sezione");
    l.paragraph(
        "Sezione rettangolare in c.a. con due strati di armatura. Trazione positiva, compressione negativa; "
        "momenti attorno all'asse a metà altezza, positivi con il lembo inferiore teso.",
        kBodyFont);
    l.gap(3.0L);
    std::vector<std::vector<std::string>> rows;
    for (const auto& value : kInputValues)
        rows.push_back({value.name, valueText(r.section.*value.field), value.unit, value.meaning});
    // The value column is right-aligned, and the meaning column takes the rest of the text width.
    l.table({{0, 45}, {45, 80, true}, {135, 55}, {195, kReportTextWidth - 195}},
            {"Dato", "Valore", "Unità", "Significato"}, rows);
}

void materialBlock(Layout& l, const CalculationResults& r)
{
    const SectionData& s = r.section;
    const DesignValues& d = r.domain.design;
    l.section("2. Modello dei materiali e valori di progetto");
    // fck is derived here from Rck, while fcd, fyd, eps_yd and d come already computed in the
    // design values.
    const long double fck = s.Rck * constants::kCubeToCylinder;
    for (const std::string& line : {
             "Calcestruzzo: fck = 0.83 Rck = " + fixedThreeDecimals(fck) + " N/mm2; fcd = alpha_c × 0.625 × fck = " +
                 fixedThreeDecimals(d.fcd) + " N/mm2 (0.625 = 1/1.6, alpha_c = " + valueText(s.alpha_c) + ").",
             "Diagramma parabola-rettangolo (0.002 alla fine della parabola, 0.0035 al lembo compresso): risultante "
             "alpha_pr × fcd × b × x con alpha_pr = 17/21 = " +
                 decimals(constants::alpha_pr, 4) +
                 ", a profondità beta_pr × x con beta_pr = 99/238 = " + decimals(constants::beta_pr, 4) + ".",
             "Acciaio: fyd = fyk / 1.15 = " + fixedThreeDecimals(d.fyd) +
                 " N/mm2; Es = 200000 N/mm2; eps_yd = fyd / Es = " + strainText(d.eps_yd) +
                 ". Tensione elastica Es × deformazione, senza limite a fyd.",
             "Altezza utile: d = H - c2 = " + fixedThreeDecimals(d.d) + " mm.",
             "Deformazioni ultime: eps_cu = " + valueText(s.eps_cu) + ", eps_su = " + valueText(s.eps_su) + ".",
         })
        l.paragraph(line, kBodyFont);
}

void nodesBlock(Layout& l, const CalculationResults& r)
{
    std::vector<std::vector<std::string>> rows;
    for (int k = 1; k <= kNodeCount; ++k) {
        const DomainNode& node = r.domain.table.node(k);
        rows.push_back({std::to_string(k), fixedThreeDecimals(node.x), fixedThreeDecimals(node.Nrd),
                        fixedThreeDecimals(node.Mrd)});
        // The distance column exists only when the exact domain is Determined. Nodes are numbered
        // from 1, so node k reads index k - 1.
        if (r.exact.state == ExactState::Determined)
            rows.back().push_back(distancePercentText(r.exact.nodeDistances[static_cast<std::size_t>(k - 1)]));
    }
    std::vector<Column> columns{{0, 30, true}, {40, 90, true}, {140, 90, true}, {240, 90, true}};
    std::vector<std::string> head{"Nodo", "x [mm]", "Nrd [kN]", "Mrd [kN*m]"};
    // How far each node lies outside the exact domain, in per cent of its size.
    if (r.exact.state == ExactState::Determined) {
        columns.push_back({340, 120, true});
        head.emplace_back("fuori dall'esatto [%]");
    }
    // The heading's keep is the whole table when it is shorter than kTableKeep (200 points),
    // otherwise just 200 points of it.
    l.section("3. Nodi del dominio N-M", std::min(l.tableHeight(columns, head, rows), kTableKeep));
    l.table(columns, head, rows);
}

void pointsBlock(Layout& l, const CalculationResults& r)
{
    const char* intro =
        "Limiti: entro gli estremi dei nodi 7 e 1 (N) e 10 e 4 (M). Contorno: dentro il poligono dei 12 nodi. "
        "Utilizzo: il fattore per cui i carichi, crescendo in proporzione, raggiungono il contorno (al più 1 "
        "dentro; n.d. dove non è determinabile).";
    // The wider, eight-column layout is used when any point has an exact check. Rows without one
    // are shorter and get empty cells from wrapRow.
    const bool exact =
        std::any_of(r.points.begin(), r.points.end(), [](const PointCheck& p) { return p.exactOutline.has_value(); });
    const auto factor = [](const std::optional<long double>& value) {
        return value ? fixedThreeDecimals(*value) : std::string("n.d.");
    };
    std::vector<std::vector<std::string>> rows;
    for (const PointCheck& p : r.points) {
        std::vector<std::string> row{displayText(p.load.label),    fixedThreeDecimals(p.load.N),
                                     fixedThreeDecimals(p.load.M), verdictText(p.withinLimits),
                                     verdictText(p.outline),       factor(p.utilisation)};
        if (p.exactOutline) {
            row.emplace_back(verdictText(*p.exactOutline));
            row.push_back(factor(p.exactUtilisation));
        }
        rows.push_back(std::move(row));
    }
    const std::vector<Column> columns =
        exact ? std::vector<Column>{{0, 85},   {88, 62, true},  {153, 62, true}, {225, 42},
                                    {270, 50}, {322, 45, true}, {377, 50},       {430, 50, true}}
              : std::vector<Column>{{0, 110}, {115, 70, true}, {190, 70, true}, {275, 50}, {330, 55}, {390, 55, true}};
    std::vector<std::string> head{"Punto", "N [kN]", "M [kN*m]", "Limiti", "Contorno", "Utilizzo"};
    if (exact) {
        head.emplace_back("Contorno esatto");
        head.emplace_back("Utilizzo esatto");
    }
    // The keep covers the intro paragraph, the 3-point gap and the table height capped at
    // kTableKeep.
    l.section("4. Verifiche",
              l.paragraphHeight(intro, kBodyFont) + 3.0L + std::min(l.tableHeight(columns, head, rows), kTableKeep));
    l.paragraph(intro, kBodyFont);
    l.gap(3.0L);
    l.table(columns, head, rows);
}

void warningsBlock(Layout& l, const CalculationResults& r)
{
    l.section("5. Avvertenze");
    if (r.warnings.empty())
        l.paragraph("Nessuna avvertenza.", kBodyFont);
    for (const Warning& warning : r.warnings)
        l.paragraph("- " + displayText(warning.text), kBodyFont, 0.0L);
}

// The picture: the plotting area takes the text width less the room of the moment
// labels, with the fitted scales in tenths of a point.
void pictureBlock(Layout& l, const CalculationResults& r, ReportPicture& picture)
{
    // kLabelRoom leaves space on the left for the moment tick labels.
    constexpr long double kLabelRoom = 40.0L;
    const long double width = kReportTextWidth - kLabelRoom;
    // The height is 62% of the text width, rounded to a whole point.
    const long double height = std::round(0.62L * kReportTextWidth);
    // Space under the plot for two small lines (tick labels and the N title) and two body lines of
    // caption.
    const long double below = lineHeight(kSmallFont) * 2.0L + lineHeight(kBodyFont) * 2.0L;
    l.section("6. Dominio N-M", lineHeight(kSmallFont) + height + below);
    const long double left = kReportMargin + kLabelRoom;
    const long double top = l.y + lineHeight(kSmallFont);
    // Records where the plot area lies on the page the section heading left it on.
    picture = ReportPicture{l.page, left, top, width, height};

    // The frame is worked in tenths of a point so that the integer origin arithmetic keeps
    // sub-point precision. A width of 400 gives extentX 4000 and originX 3000, i.e. 300 points in;
    // X and Y divide by 10 to return to points.
    const PlotFrame frame = frameOfExtents(static_cast<std::int32_t>(std::lround(width * 10.0L)),
                                           static_cast<std::int32_t>(std::lround(height * 10.0L)));
    const std::array<OutlinePoint, kNodeCount> outline = domainOutline(r.domain.table);
    std::vector<OutlinePoint> points;
    for (const PointCheck& p : r.points)
        points.push_back({p.load.N, p.load.M});
    const PlotScales scales = fittedScales(frame, outline, points, r.exact.outline);
    // Unlike plotPoint, these keep the fraction and do not round to whole units.
    const auto X = [&](long double N) { return left + (frame.originX + N / scales.scaleN) / 10.0L; };
    const auto Y = [&](long double M) { return top + (frame.originY - M / scales.scaleM) / 10.0L; };

    // Grid and labelled ticks, N along the foot, M along the left side.
    const long double nLow = -frame.originX * scales.scaleN, nHigh = (frame.extentX - frame.originX) * scales.scaleN;
    // The value range covered by the full frame on each axis. M is highest at the top, where pixel
    // y is 0.
    const long double mHigh = frame.originY * scales.scaleM, mLow = (frame.originY - frame.extentY) * scales.scaleM;
    const auto ticks = [](long double low, long double high, const auto& each) {
        const long double step = tickStep(high - low, 8);
        // An axis with a non-finite end gets no ticks.
        if (!std::isfinite(low) || !std::isfinite(high))
            return;
        // first and last are the multiples of step inside the range. For low -730, high 270 and
        // step 100, they are -7 and 2.
        const long double first = std::ceil(low / step), last = std::floor(high / step);
        // At most 101 ticks, whatever the range.
        for (int i = 0; i <= 100 && first + i <= last; ++i)
            each((first + i) * step, step);
    };
    ticks(nLow, nHigh, [&](long double n, long double step) {
        const long double x = X(n);
        l.line(x, top, x, top + height, 0.25L, kGrid);
        l.line(x, top + height, x, top + height + 3.0L, 0.5L, colours::kBlack);
        const std::string label = tickLabel(n, step);
        // The label is centred under its tick.
        l.text(x - l.width(label, kSmallFont) / 2.0L, top + height + 3.0L + ascent(kSmallFont), label, kSmallFont);
    });
    ticks(mLow, mHigh, [&](long double m, long double step) {
        const long double y = Y(m);
        l.line(left, y, left + width, y, 0.25L, kGrid);
        l.line(left - 3.0L, y, left, y, 0.5L, colours::kBlack);
        const std::string label = tickLabel(m, step);
        // Right-aligned 5 points left of the frame, with the baseline 0.35 of the font size below
        // the line so the text sits about centred on it.
        l.text(left - 5.0L - l.width(label, kSmallFont), y + 0.35L * kSmallFont.size, label, kSmallFont);
    });
    l.text(left, top - 3.0L, "M [kN*m]", kSmallFont);
    const std::string nTitle = "N [kN]";
    l.text(left + width - l.width(nTitle, kSmallFont),
           top + height + 3.0L + ascent(kSmallFont) + lineHeight(kSmallFont), nTitle, kSmallFont);

    // Frame and axes through the origin.
    for (const auto& [x1, y1, x2, y2] :
         {std::array{left, top, left + width, top}, std::array{left + width, top, left + width, top + height},
          std::array{left + width, top + height, left, top + height}, std::array{left, top + height, left, top}})
        l.line(x1, y1, x2, y2, 0.5L, colours::kBlack);
    // The blue lines are the axes through the origin, M = 0 and N = 0.
    l.line(left, Y(0), left + width, Y(0), 0.75L, colours::kBlue);
    l.line(X(0), top, X(0), top + height, 0.75L, colours::kBlue);

    const auto closed = [&](std::span<const OutlinePoint> vertices, long double lineWidth, Rgb colour, bool dashed) {
        for (std::size_t i = 0; i < vertices.size(); ++i) {
            // The modulo joins the last vertex back to the first, closing the polygon.
            const OutlinePoint a = vertices[i], b = vertices[(i + 1) % vertices.size()];
            // Only a segment with a non-finite end is dropped; the rest of the outline is still
            // drawn.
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
        l.text(x + 5.0L, y - 3.0L, displayText(p.load.label), kPointFont, colours::kGreen);
    }
    // Drawing does not move y, so y is set past the plot, the tick labels and the N title.
    l.y = top + height + 3.0L + 2.0L * lineHeight(kSmallFont) + 2.0L;
    l.paragraph(std::string("In rosso il contorno dei 12 nodi, in verde i punti verificati") +
                    (r.exact.outline.empty() ? "" : ", in azzurro tratteggiato il contorno esatto") + ".",
                kBodyFont);
}

}  // namespace

std::vector<std::string> wrapText(std::string_view text, long double width, const ReportFont& font,
                                  const MeasureText& measure)
{
    std::vector<std::string> lines;
    std::string current;
    const auto fits = [&](const std::string& candidate) { return measure(candidate, font) <= width; };
    std::size_t start = 0;
    // The <= test lets the last word (or empty text) be handled once; start = end + 1 then ends
    // the loop.
    while (start <= text.size()) {
        // Consecutive spaces give empty words, and joining them keeps the extra spaces in the
        // line.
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
        // A word wider than a line is cut between its letters.
        while (!word.empty() && !fits(word)) {
            std::size_t cut = 0;
            for (std::size_t next = utf8Length(static_cast<unsigned char>(word[0])); next <= word.size();
                 next += utf8Length(static_cast<unsigned char>(word[next]))) {
                if (!fits(word.substr(0, next)))
                    break;
                cut = next;
                if (next == word.size())
                    break;
            }
            // Even a first character that does not fit goes out alone, so the loop always shortens
            // the word.
            if (cut == 0)
                cut = std::min(word.size(), utf8Length(static_cast<unsigned char>(word[0])));
            lines.push_back(word.substr(0, cut));
            word.erase(0, cut);
        }
        // The remainder fits, or is empty, and starts the next line.
        current = word;
    }
    // Empty text still yields one empty line, so callers always get at least one.
    if (!current.empty() || lines.empty())
        lines.push_back(current);
    return lines;
}

std::string reportDate(const char* sourceDateEpoch, std::time_t now)
{
    std::tm day{};
    long long seconds = 0;
    const std::string_view epoch = sourceDateEpoch != nullptr ? sourceDateEpoch : "";
    const auto [end, error] = std::from_chars(epoch.data(), epoch.data() + epoch.size(), seconds);
    const auto when = static_cast<std::time_t>(seconds);
    // The given epoch counts only if the whole string is a non-negative integer that gmtime_r
    // accepts; it is shown in UTC. Otherwise now is shown in local time.
    const bool given = !epoch.empty() && error == std::errc{} && end == epoch.data() + epoch.size() && seconds >= 0 &&
                       gmtime_r(&when, &day) != nullptr;
    if (!given)
        localtime_r(&now, &day);
    char text[32];
    // Day, month, year with leading zeros.
    std::snprintf(text, sizeof text, "%02d/%02d/%04d", day.tm_mday, day.tm_mon + 1, day.tm_year + 1900);
    return text;
}

long double tickStep(long double span, int maxIntervals)
{
    // A span that is zero, negative, NaN or infinite, or a count below 1, gives step 1.
    if (!(span > 0.0L) || !std::isfinite(span) || maxIntervals < 1)
        return 1.0L;
    const long double raw = span / maxIntervals;
    // Span 730 over 8 intervals gives raw 91.25 and power 10. 10, 20 and 50 are all below 91.25,
    // so the step is 100.
    const long double power = std::pow(10.0L, std::floor(std::log10(raw)));
    for (const long double multiple : {1.0L, 2.0L, 5.0L}) {
        if (multiple * power >= raw)
            return multiple * power;
    }
    return 10.0L * power;
}

std::string tickLabel(long double value, long double step)
{
    // For step 0.05, -log10 is about 1.3, which gives 2 decimals. The 1e-9 keeps an exact power
    // such as 0.1 at 1 decimal, not 2.
    const int count = step >= 1.0L ? 0 : static_cast<int>(std::ceil(-std::log10(step) - 1e-9L));
    // A value within half a step of zero prints as 0, with no sign and no leftover digits.
    if (std::fabs(value) < step / 2.0L)
        value = 0.0L;
    return decimals(value, count);
}

ReportPlan planReport(const CalculationResults& results, const ReportHeading& heading, const MeasureText& measure)
{
    ReportPlan plan;
    Layout layout(plan, measure);
    headingBlock(layout, results, heading);
    sectionDataBlock(layout, results);
    materialBlock(layout, results);
    nodesBlock(layout, results);
    pointsBlock(layout, results);
    warningsBlock(layout, results);
    pictureBlock(layout, results, plan.picture);
    // Every block has run, so the last page index fixes the count.
    plan.pageCount = layout.page + 1;
    const std::string file = heading.program + " - " + displayText(results.inputFile);
    // Footers go onto every page at the end of the items, with the number in "pagina k di n" form
    // right-aligned.
    for (int page = 0; page < plan.pageCount; ++page) {
        layout.page = page;
        layout.text(kReportMargin, kFooterBaseline, file, kSmallFont);
        const std::string number = "pagina " + std::to_string(page + 1) + " di " + std::to_string(plan.pageCount);
        layout.text(kReportMargin + kReportTextWidth - measure(number, kSmallFont), kFooterBaseline, number,
                    kSmallFont);
    }
    return plan;
}

}  // namespace verdalix
