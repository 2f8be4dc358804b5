#include "analysis/design_check.h"

namespace verdalix {

bool CheckDesignPoint(long double Nsd, long double Msd, const DomainTable& table)
{
    // Each test is written so that a NaN operand fails it.
    if (!(table.node(7).Nrd <= Nsd))
        return false;
    if (!(Nsd <= table.node(1).Nrd))
        return false;
    if (!(table.node(10).Mrd <= Msd))
        return false;
    return Msd <= table.node(4).Mrd;
}

}  // namespace verdalix
