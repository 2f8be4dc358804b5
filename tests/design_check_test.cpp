#include <gtest/gtest.h>

#include <limits>

#include "analysis/design_check.h"

using namespace verdalix;

namespace {

// Limits: Nrd 7 = -5000, Nrd 1 = 1000, Mrd 10 = -400, Mrd 4 = 600; other nodes far out.
DomainTable limits()
{
    DomainTable t;
    for (DomainNode& n : t.nodes) {
        n.Nrd = 1e9L;
        n.Mrd = 1e9L;
    }
    t.node(7).Nrd = -5000;
    t.node(1).Nrd = 1000;
    t.node(10).Mrd = -400;
    t.node(4).Mrd = 600;
    return t;
}

constexpr long double kNan = std::numeric_limits<long double>::quiet_NaN();

}  // namespace

struct PointCase {
    const char* name;
    long double Nsd;
    long double Msd;
    bool inside;
};

void PrintTo(const PointCase& c, std::ostream* os) { *os << c.name; }

class DesignPoint : public testing::TestWithParam<PointCase> {};

TEST_P(DesignPoint, IsInsideOnlyWithinTheFourLimits)
{
    EXPECT_EQ(CheckDesignPoint(GetParam().Nsd, GetParam().Msd, limits()), GetParam().inside);
}

INSTANTIATE_TEST_SUITE_P(
    Rectangle, DesignPoint,
    testing::Values(PointCase{"Origin", 0, 0, true}, PointCase{"OnLowerN", -5000, 0, true},
                    PointCase{"OnUpperN", 1000, 0, true}, PointCase{"OnLowerM", 0, -400, true},
                    PointCase{"OnUpperM", 0, 600, true}, PointCase{"CornerFarFromThePolygon", 999, 599, true},
                    PointCase{"AboveUpperN", 1000.001L, 0, false}, PointCase{"BelowLowerN", -5000.001L, 0, false},
                    PointCase{"AboveUpperM", 0, 600.001L, false}, PointCase{"BelowLowerM", 0, -400.001L, false},
                    PointCase{"NanForce", kNan, 0, false}, PointCase{"NanMoment", 0, kNan, false}),
    [](const testing::TestParamInfo<PointCase>& info) { return std::string(info.param.name); });

TEST(DesignPointCheck, NanInALimitingNodeMakesThePointOutside)
{
    for (int k : {1, 4, 7, 10}) {
        DomainTable t = limits();
        (k == 1 || k == 7 ? t.node(k).Nrd : t.node(k).Mrd) = kNan;
        EXPECT_FALSE(CheckDesignPoint(0, 0, t)) << "node " << k;
    }
}
