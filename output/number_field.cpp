#include "output/number_field.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <limits>

#include "runtime/extended_bits.h"

namespace verdalix {
namespace {

__extension__ using Uint128 = unsigned __int128;

// "00" to "99": two digits a division.
constexpr char kDigitPairs[] =
    "00010203040506070809101112131415161718192021222324252627282930313233343536373839"
    "40414243444546474849505152535455565758596061626364656667686970717273747576777879"
    "8081828384858687888990919293949596979899";

// The digits of value at the end of the buffer that ends at last; returns their start.
// Most values fit 64 bits, whose division by 100 the compiler makes a multiplication.
char* digitsBefore(Uint128 value, char* last)
{
    while (value > UINT64_MAX) {
        *--last = static_cast<char>('0' + static_cast<int>(value % 10));
        value /= 10;
    }
    auto small = static_cast<std::uint64_t>(value);
    while (small >= 100) {
        last -= 2;
        std::memcpy(last, kDigitPairs + 2 * (small % 100), 2);
        small /= 100;
    }
    if (small >= 10) {
        last -= 2;
        std::memcpy(last, kDigitPairs + 2 * small, 2);
    } else {
        *--last = static_cast<char>('0' + small);
    }
    return last;
}

}  // namespace

void appendFixedThreeDecimals(std::string& out, long double value)
{
    // A subnormal's exponent field 0 is read as 1.
    const ExtendedBits bits = extendedBits(value);
    std::uint64_t mantissa = bits.mantissa;
    const std::uint16_t signAndExponent = bits.signAndExponent;
    const int field = signAndExponent & 0x7FFF;
    const bool negative = (signAndExponent & 0x8000) != 0;
    if (field == 0x7FFF) {
        if (std::isnan(value))
            out += "Nan";
        else
            out += value < 0 ? "-Inf" : "+Inf";
        return;
    }
    char text[48];
    char* const last = text + sizeof text;
    char* first = last - 4;
    const int shift = 16383 + 63 - std::max(field, 1);  // |value| = mantissa / 2^shift
    if (shift <= 0 && mantissa != 0) {
        // An integer, possibly far beyond 128 bits; printf writes integers exactly.
        char buffer[5000];
        const int length = std::snprintf(buffer, sizeof buffer, "%.0Lf", std::fabs(value));
        if (negative)
            out.push_back('-');
        out.append(buffer, static_cast<std::size_t>(length));
        out += ".000";
        return;
    }
    // The magnitude rounded to thousandths, halves away from zero, from its exact binary
    // form: no decimal step that rounds on its own.
    std::uint64_t thousandths = 0;
    if (shift > 0 && shift < 75) {
        // Below 2^75 the product mantissa * 1000 lies under half a thousandth: zero.
        const Uint128 scaled = static_cast<Uint128>(mantissa) * 1000u;
        const Uint128 whole = scaled >> shift;
        const Uint128 half = static_cast<Uint128>(1) << (shift - 1);
        const bool up = scaled - (whole << shift) >= half;
        if (whole + up > UINT64_MAX) {
            first = digitsBefore((whole + up) / 1000u, first);
            const auto decimals = static_cast<unsigned>((whole + up) % 1000u);
            last[-3] = static_cast<char>('0' + decimals / 100);
            std::memcpy(last - 2, kDigitPairs + 2 * (decimals % 100), 2);
            last[-4] = '.';
            if (negative)
                *--first = '-';
            out.append(first, last);
            return;
        }
        thousandths = static_cast<std::uint64_t>(whole) + up;
    }
    const auto decimals = static_cast<unsigned>(thousandths % 1000u);
    first = digitsBefore(thousandths / 1000u, first);
    last[-4] = '.';
    last[-3] = static_cast<char>('0' + decimals / 100);
    std::memcpy(last - 2, kDigitPairs + 2 * (decimals % 100), 2);
    if (negative)
        *--first = '-';
    out.append(first, last);
}

std::string fixedThreeDecimals(long double value)
{
    std::string text;
    appendFixedThreeDecimals(text, value);
    return text;
}

std::string numberField(long double value)
{
    std::string text = fixedThreeDecimals(value);
    if (text.size() < kNumberFieldWidth)
        text.insert(0, kNumberFieldWidth - text.size(), ' ');
    return text;
}

}  // namespace verdalix
