#pragma once

#include <optional>
#include <string>
#include <vector>

#include "analysis/domain.h"
#include "analysis/section_data.h"

namespace verdalix {

// Layer 1 (As1, cover c1 below the top edge) and layer 2 (As2, cover c2 above the bottom).
enum class Layer { Top = 1, Bottom = 2 };

// How a node's formula takes a layer's stress.
enum class LayerModel { YieldTension, YieldCompression, Elastic };

// What the strain of the node's plane at the layer says about the formula's stress.
enum class LayerFinding {
    Sound,        // the assumption holds (or the values cannot be judged)
    NotYielded,   // taken at yield, strain on the right side but short of eps_yd
    WrongSide,    // taken at yield, strain on the other side (tension for compression)
    BeyondYield,  // taken as elastic, strain magnitude above eps_yd
};

// The formula's stress of a layer at a node and the strain of the node's plane at the
// layer's real position.
struct LayerAtNode {
    LayerModel model;
    long double strain;
};

// Strains within this relative distance of eps_yd count as eps_yd: some nodes put a
// layer exactly at yield, and rounding must not make that a warning.
inline constexpr long double kYieldTolerance = 1e-9L;

// Texts in the C locale, whatever the user's: fixed point with five decimals.
std::string strainText(long double strain);

// The judgement of one layer at one node; a strain or eps_yd that is not finite is not
// judged (Sound).
LayerFinding judgeLayer(LayerModel model, long double strain, long double eps_yd);

// The formula's model of the layer at node 1..12 and the strain of the node's plane at
// the layer. Empty where the formula carries no stress in the layer (layer 2 of node 5,
// on the neutral axis; layer 1 of node 9, left out) or the plane is undefined (x = 0,
// d = 0). Independent of the layer's area.
std::optional<LayerAtNode> layerAtNode(const SectionData& section, const DomainResult& result, int node, Layer layer);

// One warning line for a finding other than Sound, e.g.
// "nodo 12: armatura inferiore oltre lo snervamento (deformazione 0.00375, snervamento
// 0.00196): il nodo sovrastima la resistenza".
std::string yieldWarning(int node, Layer layer, LayerFinding finding, long double strain, long double eps_yd);

// Input values without physical sense and a strain eps_cu other than the one the
// stress-block coefficients hold for; no domain needed.
std::vector<std::string> inputWarnings(const SectionData& section);

// The warnings that follow inputWarnings': eps_yd above 0.002, then the yield lines of
// nodes 1..12, top layer before bottom layer, for each layer with an area above 0.
// Warnings only: the domain stays as computed.
std::vector<std::string> assumptionWarnings(const SectionData& section, const DomainResult& result);

}  // namespace verdalix
