#include <gtest/gtest.h>

#include <algorithm>

#include "reference_section.h"
#include "report/report_plan.h"
#include "report_support.h"

using namespace verdalix;
using namespace verdalix::test;

namespace {

const ReportHeading kHeading{"Verdalix 9.9", "14/11/2023"};

CalculationResults reference()
{
    SectionData section = test::referenceSection();
    section.title = "Trave \xE8 40x60";
    return calculateResults("dati.txt", analyseSection(section, {}, true));
}

}  // namespace

TEST(ReportPlan, TheHeadingAndTheSectionsComeInOrder)
{
    const std::vector<ReportText> all = texts(planReport(reference(), kHeading, kMeasure).items);
    std::ptrdiff_t previous = -1;
    for (const char* text : {"Relazione di calcolo: dominio di interazione N-M", "Programma: Verdalix 9.9",
                             "File di input: dati.txt", "Titolo: Trave è 40x60", "Data: 14/11/2023",
                             "1. Dati della sezione", "2. Modello dei materiali e valori di progetto",
                             "3. Nodi del dominio N-M", "4. Verifiche", "5. Avvertenze", "6. Dominio N-M"}) {
        const std::ptrdiff_t index = indexOf(all, text);
        EXPECT_GT(index, previous) << text;
        previous = index;
    }
}

// The reference nodes as "Dati Dominio N-M.csv" holds them; x of node 4 is
// 0.0035 / (0.0035 + 450 / 1.15 / 200000) * 545 = 349.5817.
TEST(ReportPlan, NodeRowsHoldXNrdMrdAndTheDistanceFromTheExactDomain)
{
    const std::vector<ReportText> all = texts(planReport(reference(), kHeading, kMeasure).items);
    const auto row = [&all](const std::string& nrd) {
        const ReportText& cell = all.at(static_cast<std::size_t>(indexOf(all, nrd)));
        std::vector<ReportText> same;
        std::copy_if(all.begin(), all.end(), std::back_inserter(same),
                     [&](const ReportText& t) { return t.page == cell.page && t.baseline == cell.baseline; });
        std::sort(same.begin(), same.end(), [](const ReportText& a, const ReportText& b) { return a.x < b.x; });
        std::vector<std::string> words;
        for (const ReportText& t : same)
            words.push_back(t.text);
        return words;
    };
    // The last column is the node's distance outside the exact domain in per cent: nodes
    // whose stress assumptions hold lie on it.
    EXPECT_EQ(row("1252.174"), (std::vector<std::string>{"1", "0.000", "1252.174", "72.000", "0.0"}));
    EXPECT_EQ(row("-1433.918"), (std::vector<std::string>{"4", "349.582", "-1433.918", "581.534", "0.0"}));
    EXPECT_EQ(row("-4956.049"), (std::vector<std::string>{"7", "0.000", "-4956.049", "-72.000", "0.0"}));
}

TEST(ReportPlan, ThePointsCarryTheirVerdictsAndTheMaterialsTheDesignValues)
{
    const std::vector<ReportText> all = texts(planReport(reference(), kHeading, kMeasure).items);
    const auto somewhere = [&all](const std::string& text) {
        return std::any_of(all.begin(), all.end(),
                           [&](const ReportText& t) { return t.text.find(text) != std::string::npos; });
    };
    for (const char* text : {"Nsd/Msd", "-1200.000", "250.000", "dentro", "Nessuna avvertenza.", "= 391.304 N/mm2",
                             "= 545.000 mm", "= 0.8095", "= 0.4160", "= 0.00196"})
        EXPECT_TRUE(somewhere(text)) << text;
}

TEST(ReportPlan, ALongWarningWrapsWithinTheTextWidth)
{
    CalculationResults results = reference();
    std::string warning;
    for (int i = 0; i < 40; ++i)
        warning += "parola" + std::to_string(i) + " ";
    warning += "fine";
    results.warnings = {{WarningKind::Assumption, warning}};
    const std::vector<ReportText> all = texts(planReport(results, kHeading, kMeasure).items);
    const auto first = static_cast<std::size_t>(indexOf(all, "5. Avvertenze")) + 1;
    const auto last = static_cast<std::size_t>(indexOf(all, "6. Dominio N-M"));
    std::string joined;
    for (std::size_t i = first; i < last; ++i) {
        EXPECT_LE(kMeasure(all[i].text, all[i].font), kReportTextWidth) << all[i].text;
        joined += (joined.empty() ? "" : " ") + all[i].text;
    }
    EXPECT_GT(last - first, 2u);
    EXPECT_EQ(joined, "- " + warning);
}

TEST(ReportPlan, EveryItemLiesWithinThePageMargins)
{
    const ReportPlan plan = planReport(reference(), kHeading, kMeasure);
    const long double left = kReportMargin - 1e-9L, right = kReportPageWidth - kReportMargin + 1e-9L;
    for (const ReportText& t : texts(plan.items)) {
        EXPECT_GE(t.x, left) << t.text;
        EXPECT_LE(t.x + kMeasure(t.text, t.font), right) << t.text;
        EXPECT_GT(t.baseline, kReportMargin) << t.text;
        EXPECT_LT(t.baseline, kReportPageHeight - 20.0L) << t.text;
        EXPECT_LT(t.page, plan.pageCount) << t.text;
    }
    for (const ReportItem& item : plan.items) {
        if (const auto* l = std::get_if<ReportLine>(&item)) {
            for (long double x : {l->x1, l->x2}) {
                EXPECT_GE(x, left);
                EXPECT_LE(x, right);
            }
            for (long double y : {l->y1, l->y2}) {
                EXPECT_GE(y, kReportMargin);
                EXPECT_LE(y, kReportPageHeight - kReportMargin);
            }
        }
    }
}

TEST(ReportPlan, AnExactOutlineAddsTheExactVerdictAndUtilisationToThePoints)
{
    CalculationResults results = reference();
    results.exact.outline = {{-3000, -300}, {500, 0}, {-3000, 1400}};
    results.points.front().exactOutline = OutlineVerdict::Inside;
    results.points.front().exactUtilisation = 0.5L;
    const ReportPlan plan = planReport(results, kHeading, kMeasure);
    const std::vector<ReportText> all = texts(plan.items);
    EXPECT_TRUE(has(all, "esatto"));
    EXPECT_TRUE(has(all, "0.500"));
}

TEST(ReportPlan, ManyPointsFlowOverPagesWithTheTableHeadingAndNumberedFooters)
{
    CalculationResults results = reference();
    for (int i = 0; i < 80; ++i)
        results.points.push_back(checkLoad(results, {"comb. " + std::to_string(i), -10.0L * i, 2.0L * i}));
    const ReportPlan plan = planReport(results, kHeading, kMeasure);
    ASSERT_GE(plan.pageCount, 3);
    const std::vector<ReportText> all = texts(plan.items);
    for (int page = 1; page <= plan.pageCount; ++page)
        EXPECT_TRUE(has(all, "pagina " + std::to_string(page) + " di " + std::to_string(plan.pageCount)));
    const auto headings = std::count_if(all.begin(), all.end(), [](const ReportText& t) { return t.text == "Punto"; });
    EXPECT_GE(headings, 2);
}
