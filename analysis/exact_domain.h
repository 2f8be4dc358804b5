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

// The closed outline through the ultimate strain planes, within tolerance of the true
// curve. It runs as nodes 1..12 do: from uniform tension (the first vertex) over the
// positive moments to uniform compression and back over the negative ones; the closing
// edge back to the first vertex is implied. Empty when not determinable, or when a
// resultant overflows.
std::vector<OutlinePoint> exactOutline(const SectionData& section, const DesignValues& design,
                                       long double tolerance = kExactOutlineTolerance);

// Each node's distanceOutside the outline, by its own extent; nothing when the outline
// is empty or flat.
std::optional<std::array<long double, kNodeCount>> nodeDistancesOutside(std::span<const OutlinePoint> outline,
                                                                        const DomainTable& table);

}  // namespace verdalix
