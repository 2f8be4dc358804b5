#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "analysis/section_analysis.h"
#include "output/design_rule_rows.h"
#include "output/rule_rows.h"
#include "reference_section.h"

using namespace verdalix;

namespace {

std::vector<DesignRuleRow> rowsBy(DesignCode code, std::vector<LoadCombination> further = {})
{
    DesignRuleChoice choice;
    choice.code = code;
    return designRuleRows(analyseSection(test::referenceSection(), further, false, choice));
}

const DesignRuleRow* row(const std::vector<DesignRuleRow>& rows, const std::string& symbol)
{
    const auto it = std::find_if(rows.begin(), rows.end(), [&](const DesignRuleRow& r) { return r.symbol == symbol; });
    return it == rows.end() ? nullptr : &*it;
}

bool cites(const std::vector<DesignRuleRow>& rows, const std::string& clause)
{
    return std::any_of(rows.begin(), rows.end(), [&](const DesignRuleRow& r) { return r.clause == clause; });
}

}  // namespace

TEST(DesignRuleRows, NtcGivesEveryFactorWithItsClauseAndTheVerdictByIt)
{
    const std::vector<DesignRuleRow> rows = rowsBy(DesignCode::NTC2018);
    ASSERT_TRUE(row(rows, "fcd"));
    // 0.85 * 0.83 * 35 / 1.5 to ten digits.
    EXPECT_EQ(row(rows, "fcd")->value.rfind("16.46166667 N/mm2", 0), 0u) << row(rows, "fcd")->value;
    EXPECT_EQ(row(rows, "fcd")->clause, "NTC 2018 §4.1.2.1.1.1");
    EXPECT_EQ(row(rows, "gamma_c")->value, "1.5");
    EXPECT_EQ(row(rows, "alpha_cc")->value, "0.85");
    EXPECT_EQ(row(rows, "fyd")->clause, "NTC 2018 §4.1.2.1.1.3");
    EXPECT_EQ(row(rows, "eps_ud")->value.rfind("0.0675", 0), 0u);
    for (const char* clause : {"NTC 2018 §4.1.2.1.2", "NTC 2018 §4.1.2.3.4"})
        EXPECT_TRUE(cites(rows, clause)) << clause;
    EXPECT_NE(row(rows, "legge dell'acciaio")->value.find("limitato a eps_ud"), std::string::npos);
    ASSERT_EQ(rows.back().symbol, "esito complessivo");
    EXPECT_EQ(rows.back().value, "dentro secondo NTC2018 (dominio esatto)");
    EXPECT_EQ(rowsBy(DesignCode::NTC2018, {{"x", -9000, 0}}).back().value, "fuori secondo NTC2018 (dominio esatto)");
}

TEST(DesignRuleRows, Ec2CitesItsClausesAndItsAlpha)
{
    const std::vector<DesignRuleRow> rows = rowsBy(DesignCode::EC2);
    EXPECT_EQ(row(rows, "alpha_cc")->value, "1");
    EXPECT_EQ(row(rows, "gamma_s")->clause, "EN 1992-1-1 §2.4.2.4, prospetto 2.1N");
    for (const char* clause :
         {"EN 1992-1-1 §3.1.6", "EN 1992-1-1 §3.1.7, prospetto 3.1", "EN 1992-1-1 §3.2.7", "EN 1992-1-1 §6.1"})
        EXPECT_TRUE(cites(rows, clause)) << clause;
}

TEST(DesignRuleRows, TheTwelveNodeRulesCiteNoCode)
{
    const std::vector<DesignRuleRow> rows = rowsBy(DesignCode::File);
    EXPECT_TRUE(std::all_of(rows.begin(), rows.end(), [](const DesignRuleRow& r) { return r.clause.empty(); }));
    EXPECT_EQ(row(rows, "fcd")->value.rfind("15.4328125 N/mm2", 0), 0u);
    EXPECT_EQ(rows.back().value, "dentro (metodo a 12 nodi)");
}

// The program checks the section for the N and M given: the minimum eccentricity of a
// compressed member, max(600 / 30, 20) = 20 mm here, is the user's to include, and both
// lists of the rules say so, with EN 1992-1-1's clause under EC2.
TEST(DesignRuleRows, TheMinimumEccentricityIsSaidNotToBeApplied)
{
    const std::vector<DesignRuleRow> ec2 = rowsBy(DesignCode::EC2);
    ASSERT_TRUE(row(ec2, "e0"));
    EXPECT_NE(row(ec2, "e0")->value.find("non applicata"), std::string::npos);
    EXPECT_NE(row(ec2, "e0")->value.find("= 20 mm"), std::string::npos) << row(ec2, "e0")->value;
    EXPECT_EQ(row(ec2, "e0")->clause, "EN 1992-1-1 §6.1(4)");

    DesignRuleChoice ntc;
    ntc.code = DesignCode::NTC2018;
    const ReportRules report =
        codeRules(calculateResults("dati.txt", analyseSection(test::referenceSection(), {}, true, ntc)));
    const auto e0 =
        std::find_if(report.rows.begin(), report.rows.end(), [](const RuleRow& r) { return r.symbol == "e0"; });
    ASSERT_NE(e0, report.rows.end());
    EXPECT_NE(e0->value.find("= 20,0 mm"), std::string::npos) << e0->value;
}
