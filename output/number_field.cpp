#include "output/number_field.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <limits>

namespace verdalix {
namespace {

__extension__ using Uint128 = unsigned __int128;

// The digits of value at the end of the buffer that ends at last; returns their start.
// Most values fit 64 bits, whose division by ten the compiler makes a multiplication.
char* digitsBefore(Uint128 value, char* last)
{
    if (value <= UINT64_MAX) {
        auto small = static_cast<std::uint64_t>(value);
        do {
            *--last = static_cast<char>('0' + static_cast<int>(small % 10));
            small /= 10;
        } while (small != 0);
        return last;
    }
    do {
        *--last = static_cast<char>('0' + static_cast<int>(value % 10));
        value /= 10;
    } while (value != 0);
    return last;
}

// Magnitude of a finite value rounded to thousandths, halves away from zero, from
// its exact binary form m * 2^e: no decimal step that rounds on its own.
void appendMagnitude(std::string& out, long double magnitude)
{
    // The x87 extended format: a 64-bit mantissa with its leading bit, then a 15-bit
    // exponent biased by 16383 (subnormals: exponent field 0, read as 1).
    static_assert(std::numeric_limits<long double>::digits == 64);
    std::uint64_t mantissa = 0;
    std::uint16_t signAndExponent = 0;
    std::memcpy(&mantissa, &magnitude, sizeof mantissa);
    std::memcpy(&signAndExponent, reinterpret_cast<const char*>(&magnitude) + sizeof mantissa, sizeof signAndExponent);
    const int biased = std::max(signAndExponent & 0x7FFF, 1);
    const int shift = 16383 + 63 - biased;  // magnitude = mantissa / 2^shift
    if (magnitude == 0.0L) {
        out += "0.000";
        return;
    }
    if (shift <= 0) {
        // An integer, possibly far beyond 128 bits; printf writes integers exactly.
        char buffer[5000];
        const int length = std::snprintf(buffer, sizeof buffer, "%.0Lf", magnitude);
        out.append(buffer, static_cast<std::size_t>(length));
        out += ".000";
        return;
    }
    Uint128 thousandths = 0;
    if (shift < 120) {
        const Uint128 scaled = static_cast<Uint128>(mantissa) * 1000u;
        thousandths = scaled >> shift;
        const Uint128 remainder = scaled - (thousandths << shift);
        const Uint128 half = static_cast<Uint128>(1) << (shift - 1);
        if (remainder >= half)
            ++thousandths;
    }
    // Else mantissa * 1000 < 2^74 is far below half a thousandth: rounds to zero.
    char digits[48];
    char* const last = digits + sizeof digits;
    Uint128 whole = 0;
    unsigned decimals = 0;
    if (thousandths <= UINT64_MAX) {
        const auto small = static_cast<std::uint64_t>(thousandths);
        whole = small / 1000u;
        decimals = static_cast<unsigned>(small % 1000u);
    } else {
        whole = thousandths / 1000u;
        decimals = static_cast<unsigned>(thousandths % 1000u);
    }
    char* first = digitsBefore(whole, last - 4);
    last[-4] = '.';
    last[-3] = static_cast<char>('0' + decimals / 100);
    last[-2] = static_cast<char>('0' + decimals / 10 % 10);
    last[-1] = static_cast<char>('0' + decimals % 10);
    out.append(first, last);
}

}  // namespace

void appendFixedThreeDecimals(std::string& out, long double value)
{
    if (std::isnan(value)) {
        out += "Nan";
        return;
    }
    if (std::isinf(value)) {
        out += value < 0 ? "-Inf" : "+Inf";
        return;
    }
    if (std::signbit(value))
        out.push_back('-');
    appendMagnitude(out, std::fabs(value));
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
