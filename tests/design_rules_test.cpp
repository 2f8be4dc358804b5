#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <variant>

#include "analysis/design_rules.h"
#include "analysis/domain.h"
#include "reference_section.h"

using namespace verdalix;

namespace {

DesignRuleChoice by(DesignCode code, std::optional<long double> fck = {})
{
    DesignRuleChoice choice;
    choice.code = code;
    choice.fck = fck;
    return choice;
}

DesignRules rulesOf(const SectionData& s, DesignRuleChoice choice)
{
    auto rules = designRules(s, ComputeDomain(s).design, choice);
    EXPECT_TRUE(std::holds_alternative<DesignRules>(rules));
    return std::holds_alternative<DesignRules>(rules) ? std::get<DesignRules>(rules) : DesignRules{};
}

}  // namespace

TEST(DesignRules, TheExampleBeamByEachCode)
{
    // Rck 35, fyk 450: fck = 0.83 * 35 = 29.05.
    const SectionData s = test::referenceSection();
    const DesignRules ntc = rulesOf(s, by(DesignCode::NTC2018));
    EXPECT_NEAR(static_cast<double>(ntc.fcd), 16.461667, 5e-7);  // 0.85 * 29.05 / 1.5
    EXPECT_NEAR(static_cast<double>(ntc.fyd), 391.3043, 5e-5);   // 450 / 1.15
    EXPECT_NEAR(static_cast<double>(ntc.eps_yd), 0.00195652, 5e-9);
    EXPECT_NEAR(static_cast<double>(ntc.eps_ud), 0.0675, 1e-15);  // 0.9 x B450C's 0.075
    const DesignRules ec2 = rulesOf(s, by(DesignCode::EC2));
    EXPECT_NEAR(static_cast<double>(ec2.fcd), 19.366667, 5e-7);  // 29.05 / 1.5
    EXPECT_EQ(ec2.alphaCc, 1.0L);
    // The 12-node method's own: 0.83 * 35 * 0.85 * 0.625.
    const DesignRules file = rulesOf(s, by(DesignCode::File));
    EXPECT_NEAR(static_cast<double>(file.fcd), 15.4328125, 1e-12);
    EXPECT_EQ(file.eps_cu2, s.eps_cu);
    EXPECT_EQ(file.eps_ud, s.eps_su);
}

struct ClassCase {
    const char* name;
    DesignCode code;
    long double fck;
    double fcd, eps_c2, eps_cu2, n;  // worked by hand from Table 3.1's formulas
};

void PrintTo(const ClassCase& c, std::ostream* os) { *os << c.name; }

class ConcreteClass : public testing::TestWithParam<ClassCase> {};

TEST_P(ConcreteClass, FollowsTheStrainFormulasWithTheFckUsed)
{
    const ClassCase& c = GetParam();
    SectionData s = test::referenceSection();
    const DesignRules r = rulesOf(s, by(c.code, c.fck));
    EXPECT_NEAR(static_cast<double>(r.fcd), c.fcd, 1e-6);
    EXPECT_NEAR(static_cast<double>(r.eps_c2), c.eps_c2, 2e-11);
    EXPECT_NEAR(static_cast<double>(r.eps_cu2), c.eps_cu2, 1e-12);
    EXPECT_NEAR(static_cast<double>(r.n), c.n, 1e-12);
}

// C70/85: (90 - 70) / 100 = 0.2, 0.2^4 = 0.0016; eps_cu2 = 2.6 + 35 * 0.0016 = 2.656 per
// mille, n = 1.4 + 23.4 * 0.0016 = 1.43744, eps_c2 = 2 + 0.085 * 20^0.53 = 2.0 + 0.085 *
// 4.89267 per mille. C90/105: 2.6 and 1.4, eps_c2 = 2 + 0.085 * 40^0.53 = 2 + 0.085 * 7.05879.
INSTANTIATE_TEST_SUITE_P(
    Classes, ConcreteClass,
    testing::Values(ClassCase{"C30_37_EC2", DesignCode::EC2, 30, 20.0, -0.002, -0.0035, 2.0},
                    ClassCase{"C30_37_NTC", DesignCode::NTC2018, 30, 17.0, -0.002, -0.0035, 2.0},
                    ClassCase{"C70_85_EC2", DesignCode::EC2, 70, 46.666667, -0.00241587692, -0.002656, 1.43744},
                    ClassCase{"C70_85_NTC", DesignCode::NTC2018, 70, 39.666667, -0.00241587692, -0.002656, 1.43744},
                    ClassCase{"C90_105_EC2", DesignCode::EC2, 90, 60.0, -0.00260049683, -0.0026, 1.4}),
    [](const testing::TestParamInfo<ClassCase>& info) { return std::string(info.param.name); });

TEST(DesignRules, ChosenFactorsAndSteelClassReplaceTheDefaults)
{
    const SectionData s = test::referenceSection();
    DesignRuleChoice choice = by(DesignCode::NTC2018, 40.0L);
    choice.gammaC = 1.2L;
    choice.alphaCc = 1.0L;
    choice.epsUk = 0.05L;
    const DesignRules r = rulesOf(s, choice);
    EXPECT_NEAR(static_cast<double>(r.fcd), 40.0 / 1.2, 1e-12);
    EXPECT_NEAR(static_cast<double>(r.eps_ud), 0.045, 1e-15);
}

TEST(DesignRules, ConcreteAboveC90IsRefused)
{
    SectionData s = test::referenceSection();
    s.Rck = 110;  // fck = 91.3
    const auto rules = designRules(s, {}, by(DesignCode::EC2));
    ASSERT_TRUE(std::holds_alternative<std::string>(rules));
    EXPECT_EQ(std::get<std::string>(rules).rfind("classe oltre C90/105", 0), 0u);
    EXPECT_TRUE(std::holds_alternative<std::string>(designRules(s, {}, by(DesignCode::NTC2018, 90.5L))));
    EXPECT_TRUE(std::holds_alternative<DesignRules>(designRules(s, {}, by(DesignCode::NTC2018, 90.0L))));
}

TEST(DesignRules, NamesReadCaseBlind)
{
    EXPECT_EQ(designCodeOf("ntc2018"), DesignCode::NTC2018);
    EXPECT_EQ(designCodeOf("EC2"), DesignCode::EC2);
    EXPECT_EQ(designCodeOf("FILE"), DesignCode::File);
    EXPECT_FALSE(designCodeOf("EC3"));
    EXPECT_FALSE(designCodeOf(""));
}

TEST(DesignRules, InputStrainsAndFactorsUnlikeTheCodesAreWarnedAbout)
{
    // The example's eps_cu -0.0035 and alpha_c 0.85 are NTC 2018's; eps_su 0.01 is not 0.0675.
    const SectionData s = test::referenceSection();
    const auto ntc = designRuleWarnings(s, rulesOf(s, by(DesignCode::NTC2018)));
    ASSERT_EQ(ntc.size(), 1u);
    EXPECT_EQ(ntc[0].rfind("eps_su = 0.01 ", 0), 0u) << ntc[0];
    // EC2's alpha_cc is 1; and its fck, when not given, comes from 0.83 x 35 = 29.05.
    const auto ec2 = designRuleWarnings(s, rulesOf(s, by(DesignCode::EC2)), false);
    ASSERT_EQ(ec2.size(), 3u);
    EXPECT_EQ(ec2[2].rfind("fck = 0.83 Rck = 29.05 N/mm2: EN 1992-1-1 dà fck con la classe", 0), 0u) << ec2[2];
    EXPECT_EQ(designRuleWarnings(s, rulesOf(s, by(DesignCode::EC2)), true).size(), 2u);
    EXPECT_EQ(designRuleWarnings(s, rulesOf(s, by(DesignCode::NTC2018)), false).size(), 1u) << "NTC's own rule";
    EXPECT_TRUE(designRuleWarnings(s, rulesOf(s, by(DesignCode::File))).empty());
}
