#include <gtest/gtest.h>

#include <ostream>
#include <string>

#include "analysis/section_resultant.h"
#include "round_section.h"

using namespace verdalix;
using test::roundDesign;
using test::roundSection;

TEST(Resultant, UniformCompressionOfPlainConcreteIsTheWholeRectangleAtFcd)
{
    // -fcd b H = -20 * 300 * 500 N = -3000 kN, on the mid-height axis, for any strain
    // past the parabola's end.
    for (const long double eps : {-0.002L, -0.0035L}) {
        const OutlinePoint p = sectionResultant(roundSection(0, 0), roundDesign(), {eps, eps});
        EXPECT_NEAR(static_cast<double>(p.N), -3000.0, 1e-9) << static_cast<double>(eps);
        EXPECT_NEAR(static_cast<double>(p.M), 0.0, 1e-9) << static_cast<double>(eps);
    }
    // Inside the parabola, at -0.001 (u = 1/2): f = 2u - u^2 = 3/4, so -2250 kN.
    const OutlinePoint half = sectionResultant(roundSection(0, 0), roundDesign(), {-0.001L, -0.001L});
    EXPECT_NEAR(static_cast<double>(half.N), -2250.0, 1e-9);
}

TEST(Resultant, PlainConcreteInTensionCarriesNothing)
{
    const OutlinePoint p = sectionResultant(roundSection(0, 0), roundDesign(), {0.001L, 0.004L});
    EXPECT_EQ(p.N, 0.0L);
    EXPECT_EQ(p.M, 0.0L);
}

struct BlockCase {
    const char* name;
    long double x;    // neutral-axis depth from the compressed edge [mm]
    bool fromBottom;  // the bottom edge is the compressed one
};

void PrintTo(const BlockCase& c, std::ostream* os) { *os << c.name; }

class ParabolaRectangleBlock : public testing::TestWithParam<BlockCase> {};

TEST_P(ParabolaRectangleBlock, IsSeventeenTwentyFirstsAtNinetyNineOver238OfTheDepth)
{
    // Compressed edge at -0.0035, zero at depth x: the block is 17/21 fcd b x with its
    // resultant at 99/238 x from that edge, so its lever about mid-height is H/2 - 99/238 x.
    const BlockCase& c = GetParam();
    const long double H = 500, eps_cu = -0.0035L;
    const long double farEdge = eps_cu * (c.x - H) / c.x;
    const StrainPlane plane = c.fromBottom ? StrainPlane{farEdge, eps_cu} : StrainPlane{eps_cu, farEdge};
    const OutlinePoint p = sectionResultant(roundSection(0, 0), roundDesign(), plane);

    const long double force = 17.0L / 21.0L * 20 * 300 * c.x;  // N, compressive
    const long double lever = H / 2 - 99.0L / 238.0L * c.x;    // mm
    EXPECT_NEAR(static_cast<double>(p.N), static_cast<double>(-force * 0.001L), 1e-9);
    EXPECT_NEAR(static_cast<double>(p.M), static_cast<double>((c.fromBottom ? -1 : 1) * force * lever * 1e-6L), 1e-9);
}

INSTANTIATE_TEST_SUITE_P(NeutralAxisDepths, ParabolaRectangleBlock,
                         testing::Values(BlockCase{"Top100", 100, false}, BlockCase{"Top200", 200, false},
                                         BlockCase{"TopAtTheBottomEdge", 500, false}, BlockCase{"Bottom100", 100, true},
                                         BlockCase{"Bottom350", 350, true}),
                         [](const testing::TestParamInfo<BlockCase>& info) { return std::string(info.param.name); });

TEST(Resultant, SteelIsElasticUpToFydAndTheLayersSitAtTheirRealDepths)
{
    // As1 1000 at depth 50, As2 1500 at depth 450, levers -200 and +200 mm.
    // Top 0, bottom 0.01: layer 1 at 0.001 (200 N/mm2), layer 2 at 0.009 (yields, 400).
    const OutlinePoint bent = sectionResultant(roundSection(1000, 1500), roundDesign(), {0.0L, 0.01L});
    EXPECT_NEAR(static_cast<double>(bent.N), (200000.0 + 600000.0) / 1000, 1e-9);
    EXPECT_NEAR(static_cast<double>(bent.M), (-200000.0 * 200 + 600000.0 * 200) / 1e6, 1e-9);
    // Uniform -0.0035: concrete -3 000 000 N, both layers at -400.
    const OutlinePoint squeezed = sectionResultant(roundSection(1000, 1500), roundDesign(), {-0.0035L, -0.0035L});
    EXPECT_NEAR(static_cast<double>(squeezed.N), (-3000000.0 - 400000.0 - 600000.0) / 1000, 1e-9);
    EXPECT_NEAR(static_cast<double>(squeezed.M), (-400000.0 * -200 - 600000.0 * 200) / 1e6, 1e-9);
}
