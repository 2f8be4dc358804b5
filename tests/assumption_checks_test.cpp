#include <gtest/gtest.h>

#include <limits>
#include <optional>
#include <string>
#include <vector>

#include "analysis/assumption_checks.h"
#include "reference_section.h"

using namespace verdalix;

namespace {

// A shallow section with large covers: d = 160, so c1 / d = 3/8 and node 12 puts the
// bottom layer at 0.01 * 60 / 160 = 0.00375, beyond eps_yd = 450 / 1.15 / 200000.
SectionData shallowSection()
{
    SectionData s = test::referenceSection();
    s.b = 300;
    s.H = 220;
    s.c1 = 60;
    s.c2 = 60;
    s.As1 = 500;
    s.As2 = 500;
    s.Rck = 30;
    return s;
}

constexpr long double kNan = std::numeric_limits<long double>::quiet_NaN();
const char* const kOverestimates = "): il nodo sovrastima la resistenza";

}  // namespace

struct JudgeCase {
    const char* name;
    LayerModel model;
    long double strain;
    long double eps_yd;
    LayerFinding finding;
};

void PrintTo(const JudgeCase& c, std::ostream* os) { *os << c.name; }

class LayerJudgement : public testing::TestWithParam<JudgeCase> {};

TEST_P(LayerJudgement, ComparesTheStrainWithTheYieldStrain)
{
    const JudgeCase& c = GetParam();
    EXPECT_EQ(judgeLayer(c.model, c.strain, c.eps_yd), c.finding);
}

constexpr auto kTension = LayerModel::YieldTension;
constexpr auto kCompression = LayerModel::YieldCompression;
constexpr auto kElastic = LayerModel::Elastic;

INSTANTIATE_TEST_SUITE_P(
    HandWorked, LayerJudgement,
    testing::Values(
        JudgeCase{"TensionBeyondYield", kTension, 0.003L, 0.002L, LayerFinding::Sound},
        JudgeCase{"TensionAtYield", kTension, 0.002L, 0.002L, LayerFinding::Sound},
        JudgeCase{"TensionARoundingShortOfYield", kTension, 0.002L * (1 - 1e-12L), 0.002L, LayerFinding::Sound},
        JudgeCase{"TensionAMillionthShortOfYield", kTension, 0.002L * (1 - 1e-6L), 0.002L, LayerFinding::NotYielded},
        JudgeCase{"TensionHalfOfYield", kTension, 0.001L, 0.002L, LayerFinding::NotYielded},
        JudgeCase{"TensionAtZeroStrain", kTension, 0.0L, 0.002L, LayerFinding::NotYielded},
        JudgeCase{"TensionTakenButCompressed", kTension, -0.003L, 0.002L, LayerFinding::WrongSide},
        JudgeCase{"CompressionBeyondYield", kCompression, -0.0035L, 0.002L, LayerFinding::Sound},
        JudgeCase{"CompressionAtYield", kCompression, -0.002L, 0.002L, LayerFinding::Sound},
        JudgeCase{"CompressionShortOfYield", kCompression, -0.0015L, 0.002L, LayerFinding::NotYielded},
        JudgeCase{"CompressionTakenButStretched", kCompression, 0.0005L, 0.002L, LayerFinding::WrongSide},
        JudgeCase{"ElasticWellBelowYield", kElastic, 0.001L, 0.002L, LayerFinding::Sound},
        JudgeCase{"ElasticAtYieldInCompression", kElastic, -0.002L, 0.002L, LayerFinding::Sound},
        JudgeCase{"ElasticARoundingPastYield", kElastic, 0.002L * (1 + 1e-12L), 0.002L, LayerFinding::Sound},
        JudgeCase{"ElasticPastYieldInTension", kElastic, 0.0021L, 0.002L, LayerFinding::BeyondYield},
        JudgeCase{"ElasticPastYieldInCompression", kElastic, -0.0021L, 0.002L, LayerFinding::BeyondYield},
        JudgeCase{"NanStrainIsNotJudged", kTension, kNan, 0.002L, LayerFinding::Sound},
        JudgeCase{"NanYieldStrainIsNotJudged", kElastic, 0.01L, kNan, LayerFinding::Sound}),
    [](const testing::TestParamInfo<JudgeCase>& info) { return std::string(info.param.name); });

struct StrainCase {
    const char* name;
    int node;
    Layer layer;
    std::optional<LayerModel> model;  // empty: the node carries no stress in the layer
    long double strain;
};

void PrintTo(const StrainCase& c, std::ostream* os) { *os << c.name; }

class ExampleLayer : public testing::TestWithParam<StrainCase> {};

TEST_P(ExampleLayer, TakesTheNodesPlaneAtTheLayersRealPosition)
{
    const StrainCase& c = GetParam();
    const SectionData s = test::referenceSection();
    const std::optional<LayerAtNode> got = layerAtNode(s, ComputeDomain(s), c.node, c.layer);
    ASSERT_EQ(got.has_value(), c.model.has_value());
    if (!got)
        return;
    EXPECT_EQ(got->model, *c.model);
    EXPECT_NEAR(static_cast<double>(got->strain), static_cast<double>(c.strain), 1e-15);
}

// Strains worked out with exact fractions from the planes: d = 545, eps_yd = 0.00195652...
INSTANTIATE_TEST_SUITE_P(
    HandWorked, ExampleLayer,
    testing::Values(StrainCase{"Node1Top", 1, Layer::Top, kTension, 0.01L},
                    StrainCase{"Node2TopElastic", 2, Layer::Top, kElastic, 0.01L * 45 / 545},
                    StrainCase{"Node2Bottom", 2, Layer::Bottom, kTension, 0.01L},
                    StrainCase{"Node3Top", 3, Layer::Top, kCompression, -0.002385321100917L},
                    StrainCase{"Node4BottomAtYieldByConstruction", 4, Layer::Bottom, kTension, 0.001956521739130L},
                    StrainCase{"Node5Top", 5, Layer::Top, kCompression, -0.0035L * 500 / 545},
                    StrainCase{"Node5BottomOnTheNeutralAxis", 5, Layer::Bottom, std::nullopt, 0},
                    StrainCase{"Node6BottomElastic", 6, Layer::Bottom, kElastic, -0.0035L * 55 / 600},
                    StrainCase{"Node7Bottom", 7, Layer::Bottom, kCompression, -0.002L},
                    StrainCase{"Node8TopElastic", 8, Layer::Top, kElastic, -0.0035L * 45 / 600},
                    StrainCase{"Node9TopLeftOut", 9, Layer::Top, std::nullopt, 0},
                    StrainCase{"Node9Bottom", 9, Layer::Bottom, kCompression, -0.0035L * 490 / 545},
                    StrainCase{"Node10TopAboveDepthD", 10, Layer::Top, kTension, 0.002056641404069L},
                    StrainCase{"Node11Bottom", 11, Layer::Bottom, kCompression, -0.002137614678899L},
                    StrainCase{"Node12TopAtHeight555", 12, Layer::Top, kTension, 0.01L * 555 / 545},
                    StrainCase{"Node12BottomElastic", 12, Layer::Bottom, kElastic, 0.01L * 55 / 545}),
    [](const testing::TestParamInfo<StrainCase>& info) { return std::string(info.param.name); });

TEST(YieldState, ExampleSectionHoldsEveryAssumption)
{
    const SectionData s = test::referenceSection();
    EXPECT_EQ(assumptionWarnings(s, ComputeDomain(s)), std::vector<std::string>{});
}

TEST(YieldState, ShallowSectionWithLargeCoversWarnsAtSixNodes)
{
    const SectionData s = shallowSection();
    // Node 3 and 11: x = 0.0035 / 0.0135 * 160, the layer at 60 lies beyond the neutral
    // axis: -0.0035 * (x - 60) / x = 0.0015625. Node 4 and 10: x = 0.0035 / (0.0035 +
    // eps_yd) * 160, strain -0.0014538. Node 10's top layer sits at height d: eps_yd.
    const std::string tail = std::string(", snervamento 0.00196") + kOverestimates;
    const std::vector<std::string> expected = {
        "nodo 2: armatura superiore oltre lo snervamento (deformazione 0.00375" + tail,
        "nodo 3: armatura superiore tesa invece che compressa (deformazione 0.00156" + tail,
        "nodo 4: armatura superiore non snervata (deformazione -0.00145" + tail,
        "nodo 10: armatura inferiore non snervata (deformazione -0.00145" + tail,
        "nodo 11: armatura inferiore tesa invece che compressa (deformazione 0.00156" + tail,
        "nodo 12: armatura inferiore oltre lo snervamento (deformazione 0.00375, snervamento 0.00196): il nodo "
        "sovrastima la resistenza",
    };
    EXPECT_EQ(assumptionWarnings(s, ComputeDomain(s)), expected);
}

TEST(YieldState, LayerWithoutAreaIsNotWarned)
{
    SectionData s = shallowSection();
    s.As1 = 0;
    const std::vector<std::string> warnings = assumptionWarnings(s, ComputeDomain(s));
    ASSERT_EQ(warnings.size(), 3u);
    EXPECT_EQ(warnings[0].substr(0, 41), "nodo 10: armatura inferiore non snervata ");
    EXPECT_EQ(warnings[1].substr(0, 51), "nodo 11: armatura inferiore tesa invece che compres");
    EXPECT_EQ(warnings[2].substr(0, 49), "nodo 12: armatura inferiore oltre lo snervamento ");
}

TEST(YieldState, YieldStrainAbove0002WarnsAndNode7LayersAreNotYielded)
{
    // fyk 500: eps_yd = 500 / 1.15 / 200000 = 0.00217391, above node 7's 0.002 and
    // above node 11's bottom layer at 0.0021376.
    SectionData s = test::referenceSection();
    s.fyk = 500;
    const std::string tail = std::string(", snervamento 0.00217") + kOverestimates;
    const std::vector<std::string> expected = {
        "eps_yd maggiore di 0.002: il nodo 7 considera snervate entrambe le armature con la deformazione uniforme "
        "-0.002",
        "nodo 7: armatura superiore non snervata (deformazione -0.00200" + tail,
        "nodo 7: armatura inferiore non snervata (deformazione -0.00200" + tail,
        "nodo 11: armatura inferiore non snervata (deformazione -0.00214" + tail,
    };
    EXPECT_EQ(assumptionWarnings(s, ComputeDomain(s)), expected);
}

TEST(YieldState, YieldStrainOf0002ExactlyOnPaperDoesNotWarn)
{
    // fyk 460: eps_yd = 460 / 1.15 / 200000 = 0.002, node 7's strain itself.
    SectionData s = test::referenceSection();
    s.fyk = 460;
    EXPECT_EQ(assumptionWarnings(s, ComputeDomain(s)), std::vector<std::string>{});
}

struct InputCase {
    const char* name;
    void (*change)(SectionData&);
    std::vector<std::string> warnings;
};

void PrintTo(const InputCase& c, std::ostream* os) { *os << c.name; }

class InputValue : public testing::TestWithParam<InputCase> {};

TEST_P(InputValue, WithoutPhysicalSenseIsWarned)
{
    SectionData s = test::referenceSection();
    GetParam().change(s);
    EXPECT_EQ(inputWarnings(s), GetParam().warnings);
}

const char* const kBlockText =
    "eps_cu diverso da -0.0035: i coefficienti 17/21 e 99/238 del blocco delle tensioni valgono solo per -0.0035";

INSTANTIATE_TEST_SUITE_P(
    OneChangeToTheExample, InputValue,
    testing::Values(
        InputCase{"Example", [](SectionData&) {}, {}},
        InputCase{"ZeroWidth", [](SectionData& s) { s.b = 0; }, {"b non positivo"}},
        InputCase{"NegativeWidth", [](SectionData& s) { s.b = -400; }, {"b non positivo"}},
        InputCase{
            "NegativeHeight",
            [](SectionData& s) { s.H = -600; },
            {"H non positivo", "c1 non compreso tra 0 e H", "c2 non compreso tra 0 e H", "c1 + c2 non minore di H"}},
        InputCase{"NegativeTopCover", [](SectionData& s) { s.c1 = -5; }, {"c1 non compreso tra 0 e H"}},
        InputCase{"ZeroTopCover", [](SectionData& s) { s.c1 = 0; }, {}},
        InputCase{"BottomCoverBeyondTheHeight",
                  [](SectionData& s) { s.c2 = 700; },
                  {"c2 non compreso tra 0 e H", "c1 + c2 non minore di H"}},
        InputCase{"CoversFillingTheHeight", [](SectionData& s) { s.c1 = s.c2 = 300; }, {"c1 + c2 non minore di H"}},
        InputCase{"NegativeTopArea", [](SectionData& s) { s.As1 = -1; }, {"As1 negativo"}},
        InputCase{"NegativeBottomArea", [](SectionData& s) { s.As2 = -1; }, {"As2 negativo"}},
        InputCase{"NoTopArea", [](SectionData& s) { s.As1 = 0; }, {}},
        InputCase{"ZeroYieldStrength", [](SectionData& s) { s.fyk = 0; }, {"fyk non positivo"}},
        InputCase{"NegativeCubeStrength", [](SectionData& s) { s.Rck = -35; }, {"Rck non positivo"}},
        InputCase{
            "PositiveConcreteStrain", [](SectionData& s) { s.eps_cu = 0.0035L; }, {"eps_cu non negativo", kBlockText}},
        InputCase{"OtherConcreteStrain", [](SectionData& s) { s.eps_cu = -0.003L; }, {kBlockText}},
        InputCase{"ZeroSteelStrain", [](SectionData& s) { s.eps_su = 0; }, {"eps_su non positivo"}},
        InputCase{"ZeroConcreteCoefficient", [](SectionData& s) { s.alpha_c = 0; }, {"alpha_c non compreso tra 0 e 1"}},
        InputCase{"UnitConcreteCoefficient", [](SectionData& s) { s.alpha_c = 1; }, {}},
        InputCase{"ConcreteCoefficientAboveOne",
                  [](SectionData& s) { s.alpha_c = 1.01L; },
                  {"alpha_c non compreso tra 0 e 1"}}),
    [](const testing::TestParamInfo<InputCase>& info) { return std::string(info.param.name); });

TEST(AssumptionWarnings, LeaveTheInputWarningsToInputWarnings)
{
    SectionData s = shallowSection();
    s.alpha_c = 1.2L;
    const std::vector<std::string> warnings = assumptionWarnings(s, ComputeDomain(s));
    ASSERT_EQ(warnings.size(), 6u);
    EXPECT_EQ(warnings[0].substr(0, 7), "nodo 2:");
    EXPECT_EQ(inputWarnings(s), std::vector<std::string>{"alpha_c non compreso tra 0 e 1"});
}

struct TextCase {
    long double strain;
    const char* text;
};

class StrainText : public testing::TestWithParam<TextCase> {};

TEST_P(StrainText, HasFiveDecimalsAndAPoint) { EXPECT_EQ(strainText(GetParam().strain), GetParam().text); }

INSTANTIATE_TEST_SUITE_P(HandWorked, StrainText,
                         testing::Values(TextCase{0.00375L, "0.00375"}, TextCase{450.0L / 1.15L / 200000, "0.00196"},
                                         TextCase{-0.0015L, "-0.00150"}, TextCase{0.01L, "0.01000"},
                                         TextCase{0.123456L, "0.12346"}, TextCase{-1.5L, "-1.50000"},
                                         TextCase{-0.0000001L, "0.00000"}, TextCase{0, "0.00000"}));

TEST(YieldWarning, NamesTheNodeTheLayerTheStrainAndTheYieldStrain)
{
    EXPECT_EQ(yieldWarning(12, Layer::Bottom, LayerFinding::BeyondYield, 0.00375L, 0.0019565L),
              "nodo 12: armatura inferiore oltre lo snervamento (deformazione 0.00375, snervamento 0.00196): il nodo "
              "sovrastima la resistenza");
    EXPECT_EQ(yieldWarning(3, Layer::Top, LayerFinding::NotYielded, -0.0015L, 0.0019565L),
              "nodo 3: armatura superiore non snervata (deformazione -0.00150, snervamento 0.00196): il nodo "
              "sovrastima la resistenza");
    EXPECT_EQ(yieldWarning(10, Layer::Top, LayerFinding::WrongSide, -0.0004L, 0.0019565L),
              "nodo 10: armatura superiore compressa invece che tesa (deformazione -0.00040, snervamento 0.00196): "
              "il nodo sovrastima la resistenza");
    EXPECT_EQ(yieldWarning(1, Layer::Top, LayerFinding::Sound, 0.01L, 0.0019565L), "");
}
