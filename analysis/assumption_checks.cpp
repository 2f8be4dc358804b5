#include "analysis/assumption_checks.h"

#include <cmath>

#include "runtime/number_text.h"

namespace verdalix {
namespace {

// The strain at which node 7 takes both layers at yield.
constexpr long double kUniformCompressionStrain = -0.002L;
// The ultimate concrete strain the stress-block coefficients 17/21 and 99/238 belong to.
constexpr long double kBlockStrain = -0.0035L;

const char* layerName(Layer layer) { return layer == Layer::Top ? "armatura superiore" : "armatura inferiore"; }

}  // namespace

std::string strainText(long double strain) { return fixedDecimals(strain, 5); }

LayerFinding judgeLayer(LayerModel model, long double strain, long double eps_yd)
{
    if (!std::isfinite(strain) || !std::isfinite(eps_yd))
        return LayerFinding::Sound;
    const long double slack = kYieldTolerance * std::fabs(eps_yd);
    switch (model) {
    case LayerModel::YieldTension:
        if (strain < 0.0L)
            return LayerFinding::WrongSide;
        return strain >= eps_yd - slack ? LayerFinding::Sound : LayerFinding::NotYielded;
    case LayerModel::YieldCompression:
        if (strain > 0.0L)
            return LayerFinding::WrongSide;
        return -strain >= eps_yd - slack ? LayerFinding::Sound : LayerFinding::NotYielded;
    case LayerModel::Elastic:
        return std::fabs(strain) > eps_yd + slack ? LayerFinding::BeyondYield : LayerFinding::Sound;
    }
    return LayerFinding::Sound;
}

std::optional<LayerAtNode> layerAtNode(const SectionData& section, const DomainResult& result, int node, Layer layer)
{
    const bool top = layer == Layer::Top;
    const long double d = result.design.d;
    // The layer's real position; the planes themselves keep d = H - c2 on both sides.
    const long double depth = top ? section.c1 : section.H - section.c2;
    const long double height = top ? section.H - section.c1 : section.c2;
    const long double x = node >= 1 && node <= kNodeCount ? result.table.node(node).x : 0.0L;
    switch (node) {
    case 1:
        return LayerAtNode{LayerModel::YieldTension, section.eps_su};
    case 2:
        // 0 at the top edge, eps_su at depth d.
        if (d == 0.0L)
            return std::nullopt;
        return LayerAtNode{top ? LayerModel::Elastic : LayerModel::YieldTension, section.eps_su * depth / d};
    case 3:
    case 4:
    case 5:
    case 6: {
        // eps_cu at the top edge, 0 at depth x.
        if ((node == 5 && !top) || x == 0.0L)
            return std::nullopt;
        const LayerModel model =
            top ? LayerModel::YieldCompression : (node == 6 ? LayerModel::Elastic : LayerModel::YieldTension);
        return LayerAtNode{model, section.eps_cu * (x - depth) / x};
    }
    case 7:
        return LayerAtNode{LayerModel::YieldCompression, kUniformCompressionStrain};
    case 8:
    case 9:
    case 10:
    case 11: {
        // eps_cu at the bottom edge, 0 at height x.
        if ((node == 9 && top) || x == 0.0L)
            return std::nullopt;
        const LayerModel model =
            top ? (node == 8 ? LayerModel::Elastic : LayerModel::YieldTension) : LayerModel::YieldCompression;
        return LayerAtNode{model, section.eps_cu * (x - height) / x};
    }
    case 12:
        // 0 at the bottom edge, eps_su at height d.
        if (d == 0.0L)
            return std::nullopt;
        return LayerAtNode{top ? LayerModel::YieldTension : LayerModel::Elastic, section.eps_su * height / d};
    default:
        return std::nullopt;
    }
}

std::string yieldWarning(int node, Layer layer, LayerFinding finding, long double strain, long double eps_yd)
{
    std::string state;
    switch (finding) {
    case LayerFinding::Sound:
        return {};
    case LayerFinding::NotYielded:
        state = " non snervata";
        break;
    case LayerFinding::WrongSide:
        state = strain < 0.0L ? " compressa invece che tesa" : " tesa invece che compressa";
        break;
    case LayerFinding::BeyondYield:
        state = " oltre lo snervamento";
        break;
    }
    return "nodo " + std::to_string(node) + ": " + layerName(layer) + state + " (deformazione " + strainText(strain) +
           ", snervamento " + strainText(eps_yd) + "): il nodo sovrastima la resistenza";
}

std::vector<std::string> inputWarnings(const SectionData& s)
{
    std::vector<std::string> warnings;
    const auto warnIf = [&warnings](bool condition, const char* text) {
        if (condition)
            warnings.emplace_back(text);
    };
    warnIf(s.b <= 0.0L, "b non positivo");
    warnIf(s.H <= 0.0L, "H non positivo");
    warnIf(s.c1 < 0.0L || s.c1 > s.H, "c1 non compreso tra 0 e H");
    warnIf(s.c2 < 0.0L || s.c2 > s.H, "c2 non compreso tra 0 e H");
    warnIf(s.c1 + s.c2 >= s.H, "c1 + c2 non minore di H");
    warnIf(s.As1 < 0.0L, "As1 negativo");
    warnIf(s.As2 < 0.0L, "As2 negativo");
    warnIf(s.fyk <= 0.0L, "fyk non positivo");
    warnIf(s.Rck <= 0.0L, "Rck non positivo");
    warnIf(s.eps_cu >= 0.0L, "eps_cu non negativo");
    warnIf(s.eps_su <= 0.0L, "eps_su non positivo");
    warnIf(s.alpha_c <= 0.0L || s.alpha_c > 1.0L, "alpha_c non compreso tra 0 e 1");
    warnIf(s.eps_cu != kBlockStrain,
           "eps_cu diverso da -0.0035: i coefficienti 17/21 e 99/238 del blocco delle tensioni valgono solo per "
           "-0.0035");
    return warnings;
}

std::vector<std::string> assumptionWarnings(const SectionData& section, const DomainResult& result)
{
    std::vector<std::string> warnings;
    const long double eps_yd = result.design.eps_yd;
    // fyk = 460 puts eps_yd at 0.002 exactly on paper; rounding must not warn there.
    const long double uniform = -kUniformCompressionStrain;
    if (eps_yd > uniform + kYieldTolerance * uniform)
        warnings.emplace_back(
            "eps_yd maggiore di 0.002: il nodo 7 considera snervate entrambe le armature con la deformazione "
            "uniforme -0.002");
    for (int node = 1; node <= kNodeCount; ++node) {
        for (Layer layer : {Layer::Top, Layer::Bottom}) {
            const long double area = layer == Layer::Top ? section.As1 : section.As2;
            if (!(area > 0.0L))
                continue;
            const std::optional<LayerAtNode> state = layerAtNode(section, result, node, layer);
            if (!state)
                continue;
            const LayerFinding finding = judgeLayer(state->model, state->strain, eps_yd);
            if (finding != LayerFinding::Sound)
                warnings.push_back(yieldWarning(node, layer, finding, state->strain, eps_yd));
        }
    }
    return warnings;
}

}  // namespace verdalix
