#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "analysis/domain.h"
#include "output/number_field.h"
#include "reference_section.h"
#include "runtime/run_error.h"
#include "test_support.h"

using namespace verdalix;

namespace {

using test::referenceSection;

std::string threeDecimals(long double v) { return fixedThreeDecimals(v); }

}  // namespace

TEST(Domain, ReferenceSectionGivesTheIndependentlyComputedNodes)
{
    // Nrd [kN] and Mrd [kN*m] of nodes 1..12, worked out independently.
    const char* expected[kNodeCount][2] = {
        {"1252.174", "72.000"},    {"980.774", "141.207"},    {"-393.055", "481.807"},   {"-1433.918", "581.534"},
        {"-3193.089", "319.369"},  {"-3596.274", "239.476"},  {"-4956.049", "-72.000"},  {"-3843.984", "-326.853"},
        {"-3506.133", "-391.369"}, {"-2060.005", "-581.534"}, {"-1019.142", "-481.807"}, {"873.235", "-20.840"},
    };
    const DomainResult result = ComputeDomain(referenceSection());
    for (int k = 1; k <= kNodeCount; ++k) {
        EXPECT_EQ(threeDecimals(result.table.node(k).Nrd), expected[k - 1][0]) << "node " << k;
        EXPECT_EQ(threeDecimals(result.table.node(k).Mrd), expected[k - 1][1]) << "node " << k;
    }
}

TEST(Domain, DesignValuesFollowTheirFormulas)
{
    const DomainResult r = ComputeDomain(referenceSection());
    // fcd = 35 * 0.83 * 0.85 * 0.625 = 15.4328125; fyd = 450 / 1.15 = 391.3043478...
    EXPECT_NEAR(static_cast<double>(r.design.fcd), 15.4328125, 1e-12);
    EXPECT_NEAR(static_cast<double>(r.design.fyd), 391.304347826087, 1e-9);
    EXPECT_EQ(r.design.d, 545.0L);
    EXPECT_NEAR(static_cast<double>(r.design.eps_yd), 0.001956521739130435, 1e-15);
}

TEST(Domain, WorkingValuesStayWithTheirNodeAndUnusedOnesStayZero)
{
    const DomainResult r = ComputeDomain(referenceSection());
    const DomainTable& t = r.table;
    // Node 2: eps_s1 = 45 / 545 * 0.01, elastic stress without a yield limit.
    EXPECT_NEAR(static_cast<double>(t.node(2).eps_s1), 45.0 / 545.0 * 0.01, 1e-15);
    EXPECT_NEAR(static_cast<double>(t.node(2).sigma_s1), 45.0 / 545.0 * 0.01 * 200000.0, 1e-9);
    EXPECT_EQ(t.node(2).x, 0.0L);
    EXPECT_EQ(t.node(2).Fc, 0.0L);
    EXPECT_EQ(t.node(5).x, 545.0L);
    EXPECT_EQ(t.node(5).Fs2, 0.0L);
    EXPECT_EQ(t.node(9).Fs1, 0.0L);
    EXPECT_EQ(t.node(6).x, 600.0L);
    EXPECT_EQ(t.node(7).x, 0.0L);
    // Node 7: whole rectangle at fcd: -15.4328125 * 400 * 600 N.
    EXPECT_NEAR(static_cast<double>(t.node(7).Fc), -3703875.0, 1e-6);
    EXPECT_EQ(t.node(1).eps_s1, 0.0L);
    EXPECT_EQ(t.node(12).eps_s1, 0.0L);
    // The negative side keeps d: node 10 shares x with node 4, node 11 with node 3.
    EXPECT_EQ(t.node(10).x, t.node(4).x);
    EXPECT_EQ(t.node(11).x, t.node(3).x);
}

TEST(Domain, SymmetricSectionGivesAMirroredDomain)
{
    SectionData s = referenceSection();
    s.c2 = s.c1;
    s.As2 = s.As1;
    const DomainTable t = ComputeDomain(s).table;
    EXPECT_EQ(t.node(1).Mrd, 0.0L);
    EXPECT_EQ(t.node(7).Mrd, 0.0L);
    for (int k = 2; k <= 6; ++k) {
        EXPECT_NEAR(static_cast<double>(t.node(14 - k).Nrd), static_cast<double>(t.node(k).Nrd), 1e-9) << k;
        EXPECT_NEAR(static_cast<double>(t.node(14 - k).Mrd), -static_cast<double>(t.node(k).Mrd), 1e-9) << k;
    }
}

TEST(Domain, NoReinforcementLeavesOnlyTheConcrete)
{
    SectionData s = referenceSection();
    s.As1 = 0;
    s.As2 = 0;
    const DomainTable t = ComputeDomain(s).table;
    for (int k : {1, 2, 12}) {
        EXPECT_EQ(t.node(k).Nrd, 0.0L) << k;
        EXPECT_EQ(t.node(k).Mrd, 0.0L) << k;
    }
    // -fcd * b * H * 0.001 = -15.4328125 * 400 * 600 / 1000
    EXPECT_NEAR(static_cast<double>(t.node(7).Nrd), -3703.875, 1e-9);
}

TEST(Domain, PositiveEpsCuChangesTheSignOfTheElasticStrains)
{
    SectionData s = referenceSection();
    s.eps_cu = 0.0035L;
    const DomainTable positive = ComputeDomain(s).table;
    const DomainTable negative = ComputeDomain(referenceSection()).table;
    EXPECT_EQ(positive.node(3).x, negative.node(3).x);
    EXPECT_EQ(positive.node(4).x, negative.node(4).x);
    EXPECT_EQ(positive.node(6).eps_s2, -negative.node(6).eps_s2);
    EXPECT_EQ(positive.node(8).eps_s1, -negative.node(8).eps_s1);
    // x of node 10 = 0.0035 / (eps_yd - 0.0035) * d, negative since eps_cu > eps_yd.
    EXPECT_LT(positive.node(10).x, 0.0L);
}

// eps_yd of fyk 450, formed as the computation forms it.
constexpr long double kYieldStrain = 450.0L * (1.0L / 1.15L) * 0.000005L;

struct ZeroDivisor {
    const char* name;
    void (*apply)(SectionData&);
    const char* message;
};

void PrintTo(const ZeroDivisor& c, std::ostream* os) { *os << c.name; }

class ArithmeticError : public testing::TestWithParam<ZeroDivisor> {};

TEST_P(ArithmeticError, EndsTheComputationWithItsMessage)
{
    SectionData s = referenceSection();
    GetParam().apply(s);
    EXPECT_EQ(test::runErrorOf([&s] { ComputeDomain(s); }), GetParam().message);
}

INSTANTIATE_TEST_SUITE_P(
    ZeroDivisors, ArithmeticError,
    testing::Values(ZeroDivisor{"HEqualsC2", [](SectionData& s) { s.H = s.c2; }, "Division by zero"},
                    ZeroDivisor{"HZero",
                                [](SectionData& s) {
                                    s.H = 0;
                                    s.c2 = -10;
                                },
                                "Division by zero"},
                    ZeroDivisor{"Node3", [](SectionData& s) { s.eps_su = -0.0035L; }, "Division by zero"},
                    ZeroDivisor{"Node4",
                                [](SectionData& s) {
                                    s.fyk = -450;
                                    s.eps_cu = kYieldStrain;
                                },
                                "Division by zero"},
                    ZeroDivisor{"Node4ZeroOverZero",
                                [](SectionData& s) {
                                    s.eps_cu = 0;
                                    s.fyk = 0;
                                },
                                "Invalid floating point operation"},
                    ZeroDivisor{"Node10", [](SectionData& s) { s.eps_cu = kYieldStrain; }, "Division by zero"},
                    ZeroDivisor{"Node11", [](SectionData& s) { s.eps_cu = 0.01L; }, "Division by zero"},
                    ZeroDivisor{"ZeroOverZero",
                                [](SectionData& s) {
                                    s.H = s.c2;
                                    s.c1 = 0;
                                },
                                "Invalid floating point operation"},
                    // Node 2 forms 45 / 0 and then that infinity times 0: both flags at once.
                    ZeroDivisor{"DivisionByZeroAndInvalidInOneNode",
                                [](SectionData& s) {
                                    s.H = s.c2;
                                    s.eps_su = 0;
                                },
                                "Division by zero"},
                    ZeroDivisor{"InfinityLessInfinity",
                                [](SectionData& s) {
                                    s.H = HUGE_VALL;
                                    s.c2 = HUGE_VALL;
                                },
                                "Invalid floating point operation"},
                    // Node 5 carries 0 * As2 in layer 2: infinity times zero.
                    ZeroDivisor{"InfiniteLowerArea", [](SectionData& s) { s.As2 = HUGE_VALL; },
                                "Invalid floating point operation"},
                    ZeroDivisor{"Overflow",
                                [](SectionData& s) {
                                    s.Rck = 1e4930L;
                                    s.alpha_c = 1e10L;
                                },
                                "Floating point overflow"}),
    [](const testing::TestParamInfo<ZeroDivisor>& info) { return std::string(info.param.name); });

TEST(Domain, NanInputPassesThroughWithoutAnError)
{
    SectionData s = referenceSection();
    s.fyk = std::numeric_limits<long double>::quiet_NaN();
    const DomainTable t = ComputeDomain(s).table;
    EXPECT_TRUE(std::isnan(t.node(1).Nrd));
    EXPECT_TRUE(std::isnan(t.node(4).Mrd));
}

TEST(Domain, AFlagLeftByAnEarlierOverflowIsNotBlamedOnTheSection)
{
    volatile long double huge = 1e4930L;
    volatile long double product = huge * huge;  // raises the overflow flag
    (void)product;
    EXPECT_NO_THROW(ComputeDomain(referenceSection()));
}
