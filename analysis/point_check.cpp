#include "analysis/point_check.h"

namespace verdalix {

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
