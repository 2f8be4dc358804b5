#include "analysis/point_check.h"

#include "runtime/number_text.h"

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
    return kNotDeterminableText;
}

}  // namespace verdalix
