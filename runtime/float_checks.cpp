#include "runtime/float_checks.h"

#include <cfenv>

#include "runtime/run_error.h"

namespace verdalix {

void clearFloatFlags()
{
    // Clearing the whole environment is slow; most calls find nothing to clear.
    constexpr int kWatched = FE_DIVBYZERO | FE_OVERFLOW | FE_INVALID;
    if (std::fetestexcept(kWatched) != 0)
        std::feclearexcept(kWatched);
}

bool floatFlagsRaised() { return std::fetestexcept(FE_DIVBYZERO | FE_OVERFLOW | FE_INVALID) != 0; }

void throwOnFloatFlags()
{
    const int raised = std::fetestexcept(FE_DIVBYZERO | FE_OVERFLOW | FE_INVALID);
    if (raised == 0)
        return;
    std::feclearexcept(raised);
    if (raised & FE_DIVBYZERO)
        throw RunError(messages::kDivisionByZero);
    if (raised & FE_OVERFLOW)
        throw RunError(messages::kFloatOverflow);
    throw RunError(messages::kInvalidFloatOp);
}

}  // namespace verdalix
