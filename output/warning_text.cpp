#include "output/warning_text.h"

#include "runtime/number_text.h"

namespace verdalix {

std::string exactNodeWarning(int node, long double distance)
{
    return "nodo " + std::to_string(node) + ": " + distancePercentText(distance) + " % fuori dal dominio esatto";
}

std::string warningText(const Warning& warning)
{
    if (warning.kind != WarningKind::Exact)
        return warning.text;
    return warning.node == 0 ? std::string(kExactNotDeterminable) : exactNodeWarning(warning.node, warning.distance);
}

}  // namespace verdalix
