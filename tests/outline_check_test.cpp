#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

#include "analysis/design_check.h"
#include "analysis/outline_check.h"
#include "reference_section.h"

using namespace verdalix;

namespace {

using Shape = std::vector<OutlinePoint>;

// Counter-clockwise square around the origin, side 4.
const Shape kSquare = {{-2, -2}, {2, -2}, {2, 2}, {-2, 2}};
const Shape kSquareClockwise = {{-2, -2}, {-2, 2}, {2, 2}, {2, -2}};
// The same square gone round twice: winding number 2 inside.
const Shape kSquareTwice = {{-2, -2}, {2, -2}, {2, 2}, {-2, 2}, {-2, -2}, {2, -2}, {2, 2}, {-2, 2}};
// The square moved off the origin.
const Shape kSquareAway = {{1, 1}, {3, 1}, {3, 3}, {1, 3}};
// Right triangle with its right angle at the origin, hypotenuse N + M = 4.
const Shape kTriangleAtOrigin = {{0, 0}, {4, 0}, {0, 4}};
// Right triangle around the origin, hypotenuse N + M = 3.
const Shape kTriangle = {{-2, -1}, {4, -1}, {-2, 5}};
// A rectangle with a notch from the top edge down to M = -1 between N = 1 and 2: along
// M = 0 it is inside for N in (-1, 1) and (2, 3), outside in between.
const Shape kNotched = {{-1, -2}, {3, -2}, {3, 2}, {2, 2}, {2, -1}, {1, -1}, {1, 2}, {-1, 2}};
// The square with a step whose lower edge runs along M = 0 from N = 2 to 4.
const Shape kStep = {{-2, -2}, {2, -2}, {2, 0}, {4, 0}, {4, 2}, {-2, 2}};

constexpr long double kNan = std::numeric_limits<long double>::quiet_NaN();
constexpr long double kInf = std::numeric_limits<long double>::infinity();

}  // namespace

struct VerdictCase {
    const char* name;
    const Shape* shape;
    long double N;
    long double M;
    OutlineVerdict verdict;
};

void PrintTo(const VerdictCase& c, std::ostream* os) { *os << c.name; }

class OutlineVerdictOf : public testing::TestWithParam<VerdictCase> {};

TEST_P(OutlineVerdictOf, FollowsTheNonzeroWindingRuleWithEdgesInside)
{
    const VerdictCase& c = GetParam();
    EXPECT_EQ(checkOutline({c.N, c.M}, *c.shape), c.verdict);
}

constexpr auto kIn = OutlineVerdict::Inside;
constexpr auto kOut = OutlineVerdict::Outside;

INSTANTIATE_TEST_SUITE_P(
    HandWorked, OutlineVerdictOf,
    testing::Values(VerdictCase{"SquareCentre", &kSquare, 0, 0, kIn},
                    VerdictCase{"SquareInterior", &kSquare, 1, -1.5L, kIn},
                    VerdictCase{"SquareRightOfAnEdge", &kSquare, 3, 0, kOut},
                    VerdictCase{"SquareJustOutsideAnEdge", &kSquare, 2.000001L, 0, kOut},
                    VerdictCase{"SquareOnAnEdge", &kSquare, 2, 0.5L, kIn},
                    VerdictCase{"SquareOnTheBottomEdge", &kSquare, -1, -2, kIn},
                    VerdictCase{"SquareOnAVertex", &kSquare, 2, 2, kIn},
                    VerdictCase{"SquareOnTheFirstVertex", &kSquare, -2, -2, kIn},
                    VerdictCase{"SquareOnAnEdgeLineBeyondAVertex", &kSquare, 2.5L, 2, kOut},
                    VerdictCase{"SquareAboveAVertexOnAnEdgeLine", &kSquare, 2, 3, kOut},
                    VerdictCase{"SquareLevelWithAVertexLeftOfIt", &kSquare, -3, -2, kOut},
                    VerdictCase{"ClockwiseSquareCentre", &kSquareClockwise, 0, 0, kIn},
                    VerdictCase{"ClockwiseSquareOutside", &kSquareClockwise, 3, 0, kOut},
                    VerdictCase{"ClockwiseSquareOnAnEdge", &kSquareClockwise, 2, 0.5L, kIn},
                    VerdictCase{"TwiceWoundSquareCentre", &kSquareTwice, 0, 0, kIn},
                    VerdictCase{"TwiceWoundSquareOutside", &kSquareTwice, 0, 2.5L, kOut},
                    VerdictCase{"TriangleInterior", &kTriangleAtOrigin, 1, 2.5L, kIn},
                    VerdictCase{"TriangleOnTheHypotenuse", &kTriangleAtOrigin, 2, 2, kIn},
                    VerdictCase{"TriangleBeyondTheHypotenuse", &kTriangleAtOrigin, 2, 2.001L, kOut},
                    VerdictCase{"TriangleOnTheHypotenuseLineBeyondAVertex", &kTriangleAtOrigin, 4.5L, -0.5L, kOut},
                    VerdictCase{"TriangleOnALeg", &kTriangleAtOrigin, 0, 2, kIn},
                    VerdictCase{"TriangleOnTheRightAngle", &kTriangleAtOrigin, 0, 0, kIn},
                    VerdictCase{"TriangleLeftOfALeg", &kTriangleAtOrigin, -1, 1, kOut},
                    VerdictCase{"NotchedInFrontOfTheNotch", &kNotched, 0.5L, 0, kIn},
                    VerdictCase{"NotchedInTheNotch", &kNotched, 1.5L, 0, kOut},
                    VerdictCase{"NotchedBehindTheNotch", &kNotched, 2.5L, 0, kIn},
                    VerdictCase{"NotchedBelowTheNotch", &kNotched, 1.5L, -1.5L, kIn}),
    [](const testing::TestParamInfo<VerdictCase>& info) { return std::string(info.param.name); });

TEST(Outline, NonFinitePointOrVertexIsNotDeterminable)
{
    EXPECT_EQ(checkOutline({kNan, 0}, kSquare), OutlineVerdict::NotDeterminable);
    EXPECT_EQ(checkOutline({0, kInf}, kSquare), OutlineVerdict::NotDeterminable);
    // The point lies on the first edge, yet a vertex further on is not a number.
    Shape broken = kSquare;
    broken[3].M = kNan;
    EXPECT_EQ(checkOutline({0, -2}, broken), OutlineVerdict::NotDeterminable);
    broken[3].M = -kInf;
    EXPECT_EQ(checkOutline({0, 0}, broken), OutlineVerdict::NotDeterminable);
}

TEST(Outline, ProductBeyondTheRangeIsNotDeterminable)
{
    // Finite vertices whose edge vectors multiply past the largest long double.
    const long double big = std::numeric_limits<long double>::max() / 4;
    const Shape huge = {{-big, -big}, {big, -big}, {big, big}, {-big, big}};
    EXPECT_EQ(checkOutline({0, 0}, huge), OutlineVerdict::NotDeterminable);
}

struct UtilisationCase {
    const char* name;
    const Shape* shape;
    long double N;
    long double M;
    std::optional<long double> eta;
};

void PrintTo(const UtilisationCase& c, std::ostream* os) { *os << c.name; }

class UtilisationOf : public testing::TestWithParam<UtilisationCase> {};

TEST_P(UtilisationOf, IsTheInverseOfTheFirstCrossingOfTheRay)
{
    const UtilisationCase& c = GetParam();
    const std::optional<long double> eta = utilisationFactor({c.N, c.M}, *c.shape);
    ASSERT_EQ(eta.has_value(), c.eta.has_value());
    if (c.eta) {
        EXPECT_NEAR(static_cast<double>(*eta), static_cast<double>(*c.eta), 1e-15);
    }
}

constexpr std::optional<long double> kNotDeterminable;

INSTANTIATE_TEST_SUITE_P(
    HandWorked, UtilisationOf,
    testing::Values(UtilisationCase{"SquareHalfWayToAnEdge", &kSquare, 1, 0, 0.5L},
                    UtilisationCase{"SquareTowardsAVertex", &kSquare, 1, 1, 0.5L},
                    UtilisationCase{"SquareTwiceBeyondAnEdge", &kSquare, 4, 2, 2.0L},
                    UtilisationCase{"SquareOnAnEdge", &kSquare, 2, 1, 1.0L},
                    UtilisationCase{"SquareOnAVertex", &kSquare, -2, 2, 1.0L},
                    UtilisationCase{"SquareLeftwards", &kSquare, -1, 0.5L, 0.5L},
                    UtilisationCase{"SquareFarDown", &kSquare, 0, -8, 4.0L},
                    UtilisationCase{"SquareOrigin", &kSquare, 0, 0, 0.0L},
                    UtilisationCase{"ClockwiseSquare", &kSquareClockwise, 1, 0, 0.5L},
                    UtilisationCase{"TriangleTowardsTheHypotenuse", &kTriangle, 1, 1, 2.0L / 3.0L},
                    UtilisationCase{"TriangleBeyondTheHypotenuse", &kTriangle, 3, 3, 2.0L},
                    UtilisationCase{"TriangleDownwards", &kTriangle, 0, -0.5L, 0.5L},
                    UtilisationCase{"TriangleOnTheBottomEdge", &kTriangle, 1, -1, 1.0L},
                    UtilisationCase{"TriangleTowardsAVertex", &kTriangle, 2, -0.5L, 0.5L},
                    UtilisationCase{"NotchedInFrontOfTheNotch", &kNotched, 0.5L, 0, 0.5L},
                    UtilisationCase{"NotchedInTheNotch", &kNotched, 1.5L, 0, 1.5L},
                    // Inside, yet the first crossing at N = 1 gives more than 1: the safe figure.
                    UtilisationCase{"NotchedBehindTheNotch", &kNotched, 2.5L, 0, 2.5L},
                    UtilisationCase{"RayAlongAnEdgeMeetsItsNearerEnd", &kStep, 1, 0, 0.5L},
                    UtilisationCase{"OriginOnTheOutlineWithAPoint", &kTriangleAtOrigin, 1, 1, kNotDeterminable},
                    UtilisationCase{"OriginOnTheOutlineItself", &kTriangleAtOrigin, 0, 0, 0.0L},
                    UtilisationCase{"OriginOutsideWithAPointInside", &kSquareAway, 2, 2, kNotDeterminable},
                    UtilisationCase{"OriginOutsideItself", &kSquareAway, 0, 0, kNotDeterminable},
                    UtilisationCase{"NanPoint", &kSquare, kNan, 1, kNotDeterminable},
                    UtilisationCase{"InfinitePoint", &kSquare, 1, kInf, kNotDeterminable}),
    [](const testing::TestParamInfo<UtilisationCase>& info) { return std::string(info.param.name); });

TEST(Utilisation, NonFiniteVertexIsNotDeterminable)
{
    Shape broken = kSquare;
    broken[2].N = kNan;
    EXPECT_FALSE(utilisationFactor({1, 0}, broken).has_value());
    EXPECT_FALSE(utilisationFactor({0, 0}, broken).has_value());
}

// The example's nodes and the crossings below are worked out with exact fractions from
// the node formulas: the ray towards (-1200, 250) meets the edge from node 4 to node 5.
struct DomainCase {
    const char* name;
    long double N;
    long double M;
    OutlineVerdict verdict;
    long double eta;
};

void PrintTo(const DomainCase& c, std::ostream* os) { *os << c.name; }

class ExampleDomain : public testing::TestWithParam<DomainCase> {};

TEST_P(ExampleDomain, GivesTheHandWorkedVerdictAndUtilisation)
{
    const DomainCase& c = GetParam();
    const DomainTable table = ComputeDomain(test::referenceSection()).table;
    EXPECT_EQ(checkOutline({c.N, c.M}, table), c.verdict);
    const std::optional<long double> eta = utilisationFactor({c.N, c.M}, table);
    ASSERT_TRUE(eta.has_value());
    EXPECT_NEAR(static_cast<double>(*eta), static_cast<double>(c.eta), 1e-12);
}

INSTANTIATE_TEST_SUITE_P(
    HandWorked, ExampleDomain,
    testing::Values(DomainCase{"DesignPoint", -1200, 250, kIn, 0.539258652030179L},
                    DomainCase{"StrongCompressionWithMoment", -4500, 500, kOut, 1.472062468437995L},
                    DomainCase{"TensionBelowTheTensionEdge", 1000, 0, kOut, 1.043518518518519L},
                    DomainCase{"NegativeMomentBeyondNodes11And12", -1000, -500, kOut, 1.097860577730582L},
                    DomainCase{"TensionWithMoment", 500, 100, kIn, 0.582682116472054L},
                    DomainCase{"Origin", 0, 0, kIn, 0.0L}),
    [](const testing::TestParamInfo<DomainCase>& info) { return std::string(info.param.name); });

TEST(Outline, ExamplePointsOutsideTheOutlinePassThePreCheck)
{
    const DomainTable table = ComputeDomain(test::referenceSection()).table;
    for (OutlinePoint p : {OutlinePoint{-4500, 500}, OutlinePoint{1000, 0}}) {
        EXPECT_TRUE(CheckDesignPoint(p.N, p.M, table)) << p.N << " " << p.M;
        EXPECT_EQ(checkOutline(p, table), OutlineVerdict::Outside) << p.N << " " << p.M;
    }
}

TEST(Outline, ExampleNodeIsOnTheOutlineWithUtilisationOne)
{
    const DomainTable table = ComputeDomain(test::referenceSection()).table;
    for (int k : {1, 4, 7, 10}) {
        const OutlinePoint node{table.node(k).Nrd, table.node(k).Mrd};
        EXPECT_EQ(checkOutline(node, table), OutlineVerdict::Inside) << "node " << k;
        const std::optional<long double> eta = utilisationFactor(node, table);
        ASSERT_TRUE(eta.has_value()) << "node " << k;
        EXPECT_NEAR(static_cast<double>(*eta), 1.0, 1e-15) << "node " << k;
    }
}

TEST(Outline, UnreinforcedSectionHasTheOriginOnItsOutline)
{
    // Without reinforcement nodes 1, 2 and 12 all lie at the origin.
    SectionData s = test::referenceSection();
    s.As1 = 0;
    s.As2 = 0;
    const DomainTable table = ComputeDomain(s).table;
    EXPECT_EQ(checkOutline({0, 0}, table), OutlineVerdict::Inside);
    EXPECT_EQ(utilisationFactor({0, 0}, table), std::optional<long double>(0.0L));
    EXPECT_FALSE(utilisationFactor({-1200, 250}, table).has_value());
}

TEST(Outline, NanNodeMakesBothNotDeterminable)
{
    DomainTable table = ComputeDomain(test::referenceSection()).table;
    table.node(9).Mrd = kNan;
    EXPECT_EQ(checkOutline({-1200, 250}, table), OutlineVerdict::NotDeterminable);
    EXPECT_FALSE(utilisationFactor({-1200, 250}, table).has_value());
}

TEST(Outline, DomainOutlineRunsThroughTheNodesInOrder)
{
    DomainTable table;
    for (int k = 1; k <= kNodeCount; ++k)
        table.node(k) = DomainNode{.Nrd = 10.0L * k, .Mrd = -1.0L * k};
    const auto outline = domainOutline(table);
    EXPECT_EQ(outline.front(), (OutlinePoint{10, -1}));
    EXPECT_EQ(outline[6], (OutlinePoint{70, -7}));
    EXPECT_EQ(outline.back(), (OutlinePoint{120, -12}));
}

TEST(Outline, ManyVertexOutlineIsHandledLikeAnyOther)
{
    // 360 vertices on the circle of radius 2, one at (2, 0); (1.9, 0.7) lies at 2.02.
    Shape circle;
    const long double step = 2.0L * 3.14159265358979323846L / 360;
    for (int k = 0; k < 360; ++k)
        circle.push_back({2 * std::cos(step * k), 2 * std::sin(step * k)});
    EXPECT_EQ(checkOutline({0, 0}, circle), OutlineVerdict::Inside);
    EXPECT_EQ(checkOutline({1.9L, 0.7L}, circle), OutlineVerdict::Outside);
    EXPECT_EQ(checkOutline({2, 0}, circle), OutlineVerdict::Inside);
    const std::optional<long double> eta = utilisationFactor({1, 0}, circle);
    ASSERT_TRUE(eta.has_value());
    EXPECT_NEAR(static_cast<double>(*eta), 0.5, 1e-15);
}

constexpr long double kNaN = std::numeric_limits<long double>::quiet_NaN();

struct DistanceCase {
    const char* name;
    long double N;
    long double M;
    long double expected;
};

void PrintTo(const DistanceCase& c, std::ostream* os) { *os << c.name; }

class DistanceOutside : public testing::TestWithParam<DistanceCase> {};

TEST_P(DistanceOutside, IsMeasuredInFractionsOfTheExtentAndNegativeInside)
{
    // A rectangle N 0..100, M 0..10, counter-clockwise: one unit of N is 1/100, of M 1/10.
    const std::vector<OutlinePoint> box{{100, 0}, {100, 10}, {0, 10}, {0, 0}};
    const OutlineExtent extent = outlineExtent(box);
    EXPECT_EQ(extent.N, 100.0L);
    EXPECT_EQ(extent.M, 10.0L);
    const long double d = distanceOutside(box, extent, OutlinePoint{GetParam().N, GetParam().M});
    EXPECT_NEAR(static_cast<double>(d), static_cast<double>(GetParam().expected), 1e-15);
}

INSTANTIATE_TEST_SUITE_P(Rectangle, DistanceOutside,
                         testing::Values(DistanceCase{"Centre", 50, 5, -0.5L},
                                         DistanceCase{"NearTheRightEdge", 90, 5, -0.1L},
                                         DistanceCase{"NearTheTopEdge", 50, 9, -0.1L},
                                         DistanceCase{"BeyondTheRightEdge", 150, 5, 0.5L},
                                         DistanceCase{"AboveTheTopEdge", 50, 12, 0.2L},
                                         DistanceCase{"OnAnEdge", 100, 3, 0.0L}, DistanceCase{"OnAVertex", 0, 0, 0.0L},
                                         DistanceCase{"BeyondACorner", 130, 14, 0.5L}),  // hypot(0.3, 0.4)
                         [](const testing::TestParamInfo<DistanceCase>& info) { return std::string(info.param.name); });

TEST(DistanceOutside, APointThatIsNotFiniteIsNotDeterminable)
{
    const std::vector<OutlinePoint> box{{100, 0}, {100, 10}, {0, 10}, {0, 0}};
    EXPECT_TRUE(std::isnan(distanceOutside(box, outlineExtent(box), OutlinePoint{kNaN, 0})));
    EXPECT_TRUE(std::isnan(distanceOutside(box, OutlineExtent{0, 10}, OutlinePoint{50, 5})));
}
