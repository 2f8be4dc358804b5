// The number field read back with the program's own number syntax is within half a
// thousandth of the value, and is exactly 20 characters for values below 10^14.
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>

#include "output/number_field.h"
#include "runtime/number_syntax.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    if (size < 10)
        return 0;
    long double value = 0;
    std::memcpy(&value, data, 10);  // the 80 bits of an extended value
    if (!std::isfinite(value) || std::fabs(value) >= 1e14L)
        return 0;
    const std::string field = verdalix::numberField(value);
    if (field.size() != 20)
        std::abort();
    const std::size_t first = field.find_first_not_of(' ');
    const auto back = verdalix::parseNumber(field.substr(first));
    if (!back)
        std::abort();
    // The text is within 0.0005 exactly; reading it back may add half an ulp of 10^14.
    if (std::fabs(*back - value) > 0.0005L + 1e-5L)
        std::abort();
    if (std::signbit(value) != (field[first] == '-'))
        std::abort();
    return 0;
}
