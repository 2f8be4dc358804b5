#include "report/report_plan.h"

#include <algorithm>
#include <charconv>
#include <cmath>

#include "analysis/assumption_checks.h"
#include "output/number_field.h"
#include "output/warning_text.h"
#include "output/windows1252_text.h"
#include "runtime/number_text.h"

namespace verdalix {
namespace {

constexpr long double kFooterBaseline = kReportPageHeight - 30.0L;

// Shortest text that reads back as the value; non-finite values as the number field
// writes them.
std::string valueText(long double value)
{
    if (!std::isfinite(value))
        return fixedThreeDecimals(value);
    char buffer[128];
    const auto [end, error] = std::to_chars(buffer, buffer + sizeof buffer, value);
    return std::string(buffer, error == std::errc{} ? end : buffer);
}

// The part of a long table that keeps its section's heading company.
constexpr long double kTableKeep = 200.0L;

void headingBlock(PageLayout& l, const CalculationResults& r, const ReportHeading& h)
{
    l.text(kReportMargin, l.y + ascent(fonts::kTitle), "Relazione di calcolo: dominio di interazione N-M",
           fonts::kTitle);
    l.y += lineHeight(fonts::kTitle) + 4.0L;
    l.paragraph("Programma: " + h.program, fonts::kBody);
    l.paragraph("File di input: " + windows1252Text(r.inputFile), fonts::kBody);
    l.paragraph("Titolo: " + windows1252Title(r.section.title), fonts::kBody);
    l.paragraph("Data: " + h.date, fonts::kBody);
    l.gap(3.0L);
    l.rule(l.y);
}

void sectionDataBlock(PageLayout& l, const CalculationResults& r)
{
    l.section("1. Dati della sezione");
    l.paragraph(
        "Sezione rettangolare in c.a. con due strati di armatura. Trazione positiva, compressione negativa; "
        "momenti attorno all'asse a metà altezza, positivi con il lembo inferiore teso.",
        fonts::kBody);
    l.gap(3.0L);
    std::vector<std::vector<std::string>> rows;
    for (const auto& value : kInputFields)
        rows.push_back({value.name, valueText(r.section.*value.field), value.unit, value.meaning});
    l.table({{0, 45}, {45, 80, true}, {135, 55}, {195, kReportTextWidth - 195}},
            {"Dato", "Valore", "Unità", "Significato"}, rows);
}

void materialBlock(PageLayout& l, const CalculationResults& r)
{
    const SectionData& s = r.section;
    const DesignValues& d = r.domain.design;
    l.section("2. Modello dei materiali e valori di progetto");
    const long double fck = s.Rck * constants::kCubeToCylinder;
    for (const std::string& line : {
             "Calcestruzzo: fck = 0.83 Rck = " + fixedThreeDecimals(fck) + " N/mm2; fcd = alpha_c × 0.625 × fck = " +
                 fixedThreeDecimals(d.fcd) + " N/mm2 (0.625 = 1/1.6, alpha_c = " + valueText(s.alpha_c) + ").",
             "Diagramma parabola-rettangolo (0.002 alla fine della parabola, 0.0035 al lembo compresso): risultante "
             "alpha_pr × fcd × b × x con alpha_pr = 17/21 = " +
                 fixedDecimals(constants::alpha_pr, 4) +
                 ", a profondità beta_pr × x con beta_pr = 99/238 = " + fixedDecimals(constants::beta_pr, 4) + ".",
             "Acciaio: fyd = fyk / 1.15 = " + fixedThreeDecimals(d.fyd) +
                 " N/mm2; Es = 200000 N/mm2; eps_yd = fyd / Es = " + strainText(d.eps_yd) +
                 ". Tensione elastica Es × deformazione, senza limite a fyd.",
             "Altezza utile: d = H - c2 = " + fixedThreeDecimals(d.d) + " mm.",
             "Deformazioni ultime: eps_cu = " + valueText(s.eps_cu) + ", eps_su = " + valueText(s.eps_su) + ".",
         })
        l.paragraph(line, fonts::kBody);
}

void nodesBlock(PageLayout& l, const CalculationResults& r)
{
    std::vector<std::vector<std::string>> rows;
    for (int k = 1; k <= kNodeCount; ++k) {
        const DomainNode& node = r.domain.table.node(k);
        rows.push_back({std::to_string(k), fixedThreeDecimals(node.x), fixedThreeDecimals(node.Nrd),
                        fixedThreeDecimals(node.Mrd)});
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
    l.section("3. Nodi del dominio N-M", std::min(l.tableHeight(columns, head, rows), kTableKeep));
    l.table(columns, head, rows);
}

void pointsBlock(PageLayout& l, const CalculationResults& r)
{
    const char* intro =
        "Limiti: entro gli estremi dei nodi 7 e 1 (N) e 10 e 4 (M). Contorno: dentro il poligono dei 12 nodi. "
        "Utilizzo: il fattore per cui i carichi, crescendo in proporzione, raggiungono il contorno (al più 1 "
        "dentro; n.d. dove non è determinabile).";
    const bool exact =
        std::any_of(r.points.begin(), r.points.end(), [](const PointCheck& p) { return p.exactOutline.has_value(); });
    const auto factor = [](const std::optional<long double>& value) {
        return valueOrNotDeterminable(value, fixedThreeDecimals);
    };
    std::vector<std::vector<std::string>> rows;
    for (const PointCheck& p : r.points) {
        std::vector<std::string> row{windows1252Text(p.load.label), fixedThreeDecimals(p.load.N),
                                     fixedThreeDecimals(p.load.M),  verdictText(p.withinLimits),
                                     verdictText(p.outline),        factor(p.utilisation)};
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
    l.section("4. Verifiche",
              l.paragraphHeight(intro, fonts::kBody) + 3.0L + std::min(l.tableHeight(columns, head, rows), kTableKeep));
    l.paragraph(intro, fonts::kBody);
    l.gap(3.0L);
    l.table(columns, head, rows);
}

void warningsBlock(PageLayout& l, const CalculationResults& r)
{
    l.section("5. Avvertenze");
    if (r.warnings.empty())
        l.paragraph("Nessuna avvertenza.", fonts::kBody);
    for (const Warning& warning : r.warnings)
        l.paragraph("- " + windows1252Text(warningText(warning)), fonts::kBody, 0.0L);
}

ReportPicture chartBlock(PageLayout& l, const CalculationResults& r)
{
    l.section("6. Dominio N-M", chartHeight());
    return drawChart(l, r);
}

}  // namespace

ReportPlan planReport(const CalculationResults& results, const ReportHeading& heading, const MeasureText& measure)
{
    ReportPlan plan;
    PageLayout layout(plan.items, measure);
    headingBlock(layout, results, heading);
    sectionDataBlock(layout, results);
    materialBlock(layout, results);
    nodesBlock(layout, results);
    pointsBlock(layout, results);
    warningsBlock(layout, results);
    plan.picture = chartBlock(layout, results);
    plan.pageCount = layout.page + 1;
    const std::string file = heading.program + " - " + windows1252Text(results.inputFile);
    for (int page = 0; page < plan.pageCount; ++page) {
        layout.page = page;
        layout.text(kReportMargin, kFooterBaseline, file, fonts::kSmall);
        const std::string number = "pagina " + std::to_string(page + 1) + " di " + std::to_string(plan.pageCount);
        layout.text(kReportMargin + kReportTextWidth - measure(number, fonts::kSmall), kFooterBaseline, number,
                    fonts::kSmall);
    }
    return plan;
}

}  // namespace verdalix
