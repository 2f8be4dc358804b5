#pragma once

#include <array>
#include <optional>
#include <span>
#include <vector>

#include "analysis/domain.h"
#include "analysis/outline_check.h"
#include "analysis/section_data.h"
#include "analysis/section_resultant.h"

namespace verdalix {

// The exact domain: the section's resultant (section_resultant.h) over the ultimate
// strain planes.

// How far the outline may stray from the true curve, as a fraction of the domain's size.
inline constexpr long double kExactOutlineTolerance = 0.0001L;
// A node further outside the exact outline than this fraction of its size is warned about.
inline constexpr long double kExactNodeWarningLimit = 0.01L;

// True when the exact outline can be traced: every value used finite, b, H, fcd and
// eps_su above 0, fyd, As1 and As2 not below 0, c1 and c2 from 0 to below H, and
// eps_cu at or below -0.002 (the parabola must end inside the section's strains).
bool exactDomainDeterminable(const SectionData& section, const DesignValues& design);
// The same under rules: eps_ud above 0, eps_c2 below 0, n above 0, and eps_cu2 at or
// below eps_c2 for the 12-node method's, below 0 for a code's (whose eps_c2 passes
// eps_cu2 just below fck 90).
bool exactDomainDeterminable(const SectionData& section, const DesignRules& rules);

// The first and the last strain plane of the ultimate boundary whose resultant is a
// vertex (several planes in a row can give one resultant).
struct VertexPlanes {
    StrainPlane first;
    StrainPlane last;
};

// The outline with the strain planes of each vertex: from a vertex's last plane to the
// next one's first (and from the last vertex back to the first) the true curve is the
// resultant of the planes in between, linearly.
struct ExactTrace {
    std::vector<OutlinePoint> outline;
    std::vector<VertexPlanes> planes;
};

// The outline of exactOutline under rules, with its planes; both empty when it cannot
// be traced.
ExactTrace traceExactDomain(const SectionData& section, const DesignRules& rules,
                            long double tolerance = kExactOutlineTolerance);

// The closed outline through the ultimate strain planes, within tolerance of the true
// curve. It runs as nodes 1..12 do: from uniform tension (the first vertex) over the
// positive moments to uniform compression and back over the negative ones; the closing
// edge back to the first vertex is implied. Empty when not determinable, or when a
// resultant overflows.
std::vector<OutlinePoint> exactOutline(const SectionData& section, const DesignValues& design,
                                       long double tolerance = kExactOutlineTolerance);

// The exact verdict and utilisation of a point on the true curve.
struct TrueCurveCheck {
    OutlineVerdict verdict = OutlineVerdict::NotDeterminable;
    std::optional<long double> utilisation;  // empty: "n.d."
};

// The ray from the origin through the point meets the outline's edges; each crossing
// there brackets one of the true curve between two planes, which a bracketed root-find
// on the plane's parameter narrows until the resultant is on the ray to about 1e-13 of
// the domain's size. The first crossing t* gives eta = 1 / t* from the bracket's nearer
// end, so that Inside (eta <= 1) holds only when the bracket lies at or beyond the
// point. NotDeterminable, with no utilisation, where the origin is not strictly inside
// the outline or a value is not finite; the origin itself is Inside with 0.
TrueCurveCheck checkOnTrueCurve(OutlinePoint point, const ResultantModel& model, const ExactTrace& trace);

// Each node's distanceOutside the outline, by its own extent; nothing when the outline
// is empty or flat.
std::optional<std::array<long double, kNodeCount>> nodeDistancesOutside(std::span<const OutlinePoint> outline,
                                                                        const DomainTable& table);

}  // namespace verdalix
