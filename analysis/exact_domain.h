#pragma once

#include <array>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "analysis/domain.h"
#include "analysis/outline_check.h"
#include "analysis/section_data.h"

namespace verdalix {

// The exact domain by strain compatibility: parabola-rectangle concrete (-fcd from a
// strain of -0.002 on, no tension) and elastic-perfectly plastic steel (Es, +-fyd) with
// both layers at their real positions, over the ultimate strain planes.

// A plane section's strain, linear between the top and the bottom edge.
struct StrainPlane {
    long double eps_top = 0.0L;
    long double eps_bot = 0.0L;
};

// The extent of an outline in N [kN] and in M [kN*m]: the domain's size.
struct OutlineExtent {
    long double N = 0.0L;
    long double M = 0.0L;
};

// How far the outline may stray from the true curve, as a fraction of the domain's size.
inline constexpr long double kExactOutlineTolerance = 0.0001L;
// A node further outside the exact outline than this fraction of its size is warned about.
inline constexpr long double kExactNodeWarningLimit = 0.01L;

inline constexpr const char* kExactNotDeterminable =
    "dominio esatto non determinabile con questi dati: le verifiche sul contorno esatto sono n.d.";

// The section's resultant for one strain plane, the concrete integrated in closed form per
// strain zone. Reads b, H, c1, c2, As1, As2 of the section and fcd, fyd of the design values.
OutlinePoint sectionResultant(const SectionData& section, const DesignValues& design, StrainPlane plane);

// True when the exact outline can be traced: every value used finite, b, H, fcd and
// eps_su above 0, fyd, As1 and As2 not below 0, c1 and c2 from 0 to below H, and
// eps_cu at or below -0.002 (the parabola must end inside the section's strains).
bool exactDomainDeterminable(const SectionData& section, const DesignValues& design);

// The closed outline through the ultimate strain planes, within tolerance of the true
// curve. It runs as nodes 1..12 do: from uniform tension (the first vertex) over the
// positive moments to uniform compression and back over the negative ones; the closing
// edge back to the first vertex is implied. Empty when not determinable, or when a
// resultant overflows.
std::vector<OutlinePoint> exactOutline(const SectionData& section, const DesignValues& design,
                                       long double tolerance = kExactOutlineTolerance);

// Largest minus smallest N and M of the vertices; zero for an empty outline.
OutlineExtent outlineExtent(std::span<const OutlinePoint> outline);

// The point's signed distance outside the outline, each coordinate divided by the
// extent: positive outside, negative inside, 0 on it (nonzero winding rule). NaN when
// the point is not finite or the outline has no area to measure with.
long double distanceOutside(std::span<const OutlinePoint> outline, OutlineExtent extent, OutlinePoint point);

// Each node's distanceOutside the outline, by its own extent; nothing when the outline
// is empty or flat.
std::optional<std::array<long double, kNodeCount>> nodeDistancesOutside(std::span<const OutlinePoint> outline,
                                                                        const DomainTable& table);

// "nodo 12: 8.9 % fuori dal dominio esatto": the distance in per cent, one decimal.
std::string exactNodeWarning(int node, long double distance);

// A distance as a percentage with one decimal, "." whatever the locale: "8.9", "-0.0".
std::string distancePercentText(long double distance);

// The warnings of the nodes more than kExactNodeWarningLimit outside, in node order.
std::vector<std::string> exactNodeWarnings(const std::array<long double, kNodeCount>& distances);

}  // namespace verdalix
