#include "runtime/float_checks.h"

#include <cfenv>

#include "runtime/run_error.h"

namespace verdalix {

void clearFloatFlags() { std::feclearexcept(FE_ALL_EXCEPT); }

void throwOnFloatFlags()
{
    const int raised = std::fetestexcept(FE_DIVBYZERO | FE_OVERFLOW | FE_INVALID);
    if (raised == 0)
        return;
    std::feclearexcept(FE_ALL_EXCEPT);
    if (raised & FE_DIVBYZERO)
        throw RunError(messages::kDivisionByZero);
    if (raised & FE_OVERFLOW)
        throw RunError(messages::kFloatOverflow);
    throw RunError(messages::kInvalidFloatOp);
}

}  // namespace verdalix
