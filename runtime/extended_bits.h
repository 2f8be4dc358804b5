#pragma once

#include <cstdint>
#include <cstring>
#include <limits>

namespace verdalix {

// The x87 extended format of long double: a 64-bit mantissa with its leading bit, then
// the sign and a 15-bit exponent biased by 16383 (subnormals: exponent field 0). The six
// bytes of padding after them carry nothing.
static_assert(std::numeric_limits<long double>::digits == 64);

struct ExtendedBits {
    std::uint64_t mantissa = 0;
    std::uint16_t signAndExponent = 0;

    bool operator==(const ExtendedBits&) const = default;
};

inline ExtendedBits extendedBits(long double value)
{
    ExtendedBits bits;
    std::memcpy(&bits.mantissa, &value, sizeof bits.mantissa);
    std::memcpy(&bits.signAndExponent, reinterpret_cast<const char*>(&value) + sizeof bits.mantissa,
                sizeof bits.signAndExponent);
    return bits;
}

// The same value bit for bit: -0 is not 0, and a NaN equals the same NaN.
inline bool sameBits(long double a, long double b) { return extendedBits(a) == extendedBits(b); }

}  // namespace verdalix
