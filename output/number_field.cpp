#include "output/number_field.h"

#include <cmath>
#include <cstdint>
#include <cstdio>

namespace verdalix {
namespace {

__extension__ using Uint128 = unsigned __int128;

std::string uint128Digits(Uint128 value)
{
    char digits[48];
    std::size_t n = 0;
    do {
        digits[n++] = static_cast<char>('0' + static_cast<int>(value % 10));
        value /= 10;
    } while (value != 0);
    std::string text;
    text.reserve(n);
    while (n > 0)
        text.push_back(digits[--n]);
    return text;
}

// Magnitude of a finite value rounded to thousandths, halves away from zero, from
// its exact binary form m * 2^e: no decimal step that rounds on its own.
std::string magnitudeText(long double magnitude)
{
    int exponent = 0;
    const long double fraction = std::frexp(magnitude, &exponent);  // [0.5, 1) * 2^exponent
    const auto mantissa = static_cast<std::uint64_t>(std::ldexp(fraction, 64));
    const int shift = 64 - exponent;  // magnitude = mantissa / 2^shift
    if (magnitude == 0.0L)
        return "0.000";
    if (shift <= 0) {
        // An integer, possibly far beyond 128 bits; printf writes integers exactly.
        char buffer[5000];
        std::snprintf(buffer, sizeof buffer, "%.0Lf", magnitude);
        return std::string(buffer) + ".000";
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
    std::string digits = uint128Digits(thousandths);
    if (digits.size() < 4)
        digits.insert(0, 4 - digits.size(), '0');
    digits.insert(digits.size() - 3, 1, '.');
    return digits;
}

}  // namespace

std::string fixedThreeDecimals(long double value)
{
    if (std::isnan(value))
        return "Nan";
    if (std::isinf(value))
        return value < 0 ? "-Inf" : "+Inf";
    std::string text = magnitudeText(std::fabs(value));
    if (std::signbit(value))
        text.insert(0, 1, '-');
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
