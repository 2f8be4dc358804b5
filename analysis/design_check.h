#pragma once

#include "analysis/domain.h"

namespace verdalix {

// True when the design point lies inside the rectangle bounded by Nrd of nodes 7
// and 1 and Mrd of nodes 10 and 4; limits count as inside, a NaN as outside.
bool CheckDesignPoint(long double Nsd, long double Msd, const DomainTable& table);

}  // namespace verdalix
