#include <gtest/gtest.h>

#include "analysis/domain.h"
#include "analysis/point_check.h"
#include "reference_section.h"

using namespace verdalix;

TEST(PointCheck, TheExamplesDesignPointIsInsideEverywhere)
{
    const DomainTable table = ComputeDomain(test::referenceSection()).table;
    const PointCheck check = checkPoint(kDesignPointLabel, -1200.0L, 250.0L, table);
    EXPECT_TRUE(check.withinLimits);
    EXPECT_EQ(check.outline, OutlineVerdict::Inside);
    ASSERT_TRUE(check.utilisation);
    EXPECT_NEAR(static_cast<double>(*check.utilisation), 0.539258652030179, 1e-12);
    EXPECT_FALSE(check.exactOutline);
    EXPECT_TRUE(check.accepted());
}

// Within the pre-check's rectangle, outside the outline: the case the pre-check misses.
TEST(PointCheck, APointInsideTheLimitsCanLieOutsideTheOutline)
{
    const DomainTable table = ComputeDomain(test::referenceSection()).table;
    const PointCheck check = checkPoint("SLU 2", -4500.0L, 500.0L, table);
    EXPECT_TRUE(check.withinLimits);
    EXPECT_EQ(check.outline, OutlineVerdict::Outside);
    EXPECT_FALSE(check.accepted());
    EXPECT_STREQ(verdictText(check.withinLimits), "dentro");
    EXPECT_STREQ(verdictText(check.outline), "fuori");
    EXPECT_STREQ(verdictText(OutlineVerdict::NotDeterminable), "n.d.");
}

TEST(PointCheck, AnExactOutlineIsCheckedWhenGiven)
{
    const DomainTable table = ComputeDomain(test::referenceSection()).table;
    // A small square around the origin: the design point lies outside it.
    const std::vector<OutlinePoint> square{{-100, -100}, {100, -100}, {100, 100}, {-100, 100}};
    const PointCheck check = checkPoint("x", -1200.0L, 250.0L, table, std::span<const OutlinePoint>(square));
    ASSERT_TRUE(check.exactOutline);
    EXPECT_EQ(*check.exactOutline, OutlineVerdict::Outside);
    ASSERT_TRUE(check.exactUtilisation);
    EXPECT_NEAR(static_cast<double>(*check.exactUtilisation), 12.0, 1e-15);  // N = -1200 leaves at -100
    EXPECT_FALSE(check.accepted());
}

TEST(PointCheck, AnExactOutlineThatCouldNotBeDeterminedIsNotDeterminable)
{
    const DomainTable table = ComputeDomain(test::referenceSection()).table;
    const PointCheck check = checkPoint("x", -1200.0L, 250.0L, table, std::span<const OutlinePoint>{});
    EXPECT_EQ(check.exactOutline, OutlineVerdict::NotDeterminable);
    EXPECT_FALSE(check.exactUtilisation);
    EXPECT_FALSE(check.accepted());
}
