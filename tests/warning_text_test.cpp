#include <gtest/gtest.h>

#include <clocale>
#include <string>

#include "output/warning_text.h"

using namespace verdalix;

namespace {

struct WarningCase {
    int node;
    long double distance;
    const char* text;
};

class ExactNodeWarning : public testing::TestWithParam<WarningCase> {};

TEST_P(ExactNodeWarning, ShowsThePercentWithOneDecimalAndAPoint)
{
    EXPECT_EQ(exactNodeWarning(GetParam().node, GetParam().distance), GetParam().text);
    EXPECT_EQ(warningText(Warning{WarningKind::Exact, {}, GetParam().node, GetParam().distance}), GetParam().text);
}

INSTANTIATE_TEST_SUITE_P(Texts, ExactNodeWarning,
                         testing::Values(WarningCase{12, 0.089L, "nodo 12: 8.9 % fuori dal dominio esatto"},
                                         WarningCase{2, 0.18L, "nodo 2: 18.0 % fuori dal dominio esatto"},
                                         WarningCase{4, 0.0234L, "nodo 4: 2.3 % fuori dal dominio esatto"},
                                         WarningCase{10, 0.0296L, "nodo 10: 3.0 % fuori dal dominio esatto"}));

TEST(ExactNodeWarnings, KeepTheirPointUnderALocaleWithADecimalComma)
{
    if (std::setlocale(LC_ALL, "it_IT.UTF-8") == nullptr)
        GTEST_SKIP() << "it_IT.UTF-8 is not generated on this machine";
    const std::string text = exactNodeWarning(12, 0.089L);
    std::setlocale(LC_ALL, "C");
    EXPECT_EQ(text, "nodo 12: 8.9 % fuori dal dominio esatto");
}

TEST(WarningText, SaysWhenTheExactOutlineIsNotDeterminable)
{
    EXPECT_EQ(warningText(Warning{WarningKind::Exact, {}, 0, 0.0L}),
              "dominio esatto non determinabile con questi dati: le verifiche sul contorno esatto sono n.d.");
}

TEST(WarningText, ShowsTheInputAndAssumptionLinesAsTheyAre)
{
    EXPECT_EQ(warningText(Warning{WarningKind::Input, "As1 negativo"}), "As1 negativo");
    EXPECT_EQ(warningText(Warning{WarningKind::Assumption, "eps_yd > 0.002"}), "eps_yd > 0.002");
}

}  // namespace
