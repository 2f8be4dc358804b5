#include "analysis/point_check.h"

#include "analysis/design_check.h"

namespace verdalix {

PointCheck checkPoint(std::string label, long double N, long double M, const DomainTable& table,
                      std::optional<std::span<const OutlinePoint>> exact)
{
    PointCheck check;
    check.label = std::move(label);
    check.N = N;
    check.M = M;
    check.withinLimits = CheckDesignPoint(N, M, table);
    const OutlinePoint point{N, M};
    check.outline = checkOutline(point, table);
    check.utilisation = utilisationFactor(point, table);
    if (exact && exact->empty()) {
        check.exactOutline = OutlineVerdict::NotDeterminable;
    } else if (exact) {
        check.exactOutline = checkOutline(point, *exact);
        check.exactUtilisation = utilisationFactor(point, *exact);
    }
    return check;
}

const char* verdictText(bool inside) { return inside ? "dentro" : "fuori"; }

const char* verdictText(OutlineVerdict verdict)
{
    switch (verdict) {
    case OutlineVerdict::Inside:
        return "dentro";
    case OutlineVerdict::Outside:
        return "fuori";
    case OutlineVerdict::NotDeterminable:
        break;
    }
    return "n.d.";
}

}  // namespace verdalix
