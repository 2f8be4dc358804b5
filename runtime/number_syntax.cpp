#include "runtime/number_syntax.h"

#include <cerrno>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <limits>
#include <string>

#include "runtime/ascii_text.h"
#include "runtime/c_locale.h"

namespace verdalix {
namespace {

bool isDigit(char c) { return c >= '0' && c <= '9'; }

bool isDecimalSyntax(std::string_view s)
{
    std::size_t i = 0;
    std::size_t digits = 0;
    while (i < s.size() && isDigit(s[i])) {
        ++i;
        ++digits;
    }
    if (i < s.size() && s[i] == '.') {
        ++i;
        while (i < s.size() && isDigit(s[i])) {
            ++i;
            ++digits;
        }
    }
    if (digits == 0)
        return false;
    if (i < s.size() && (s[i] == 'e' || s[i] == 'E')) {
        ++i;
        if (i < s.size() && (s[i] == '+' || s[i] == '-'))
            ++i;
        std::size_t expDigits = 0;
        while (i < s.size() && isDigit(s[i])) {
            ++i;
            ++expDigits;
        }
        if (expDigits == 0)
            return false;
    }
    return i == s.size();
}

// Up to 19 significant digits fit the 64-bit mantissa, and 10^k up to 10^27 (5^27 below
// 2^64) is exact too: one multiplication or division then rounds once, to the nearest
// extended value, as strtold gives. Empty when the text is beyond that.
std::optional<long double> shortDecimal(std::string_view s)
{
    static constexpr long double kPowers[] = {1e0L,  1e1L,  1e2L,  1e3L,  1e4L,  1e5L,  1e6L,  1e7L,  1e8L,  1e9L,
                                              1e10L, 1e11L, 1e12L, 1e13L, 1e14L, 1e15L, 1e16L, 1e17L, 1e18L, 1e19L,
                                              1e20L, 1e21L, 1e22L, 1e23L, 1e24L, 1e25L, 1e26L, 1e27L};
    constexpr int kMaxPower = 27;
    std::uint64_t digits = 0;
    int significant = 0;
    int exponent = 0;
    bool point = false;
    std::size_t i = 0;
    for (; i < s.size() && (isDigit(s[i]) || s[i] == '.'); ++i) {
        if (s[i] == '.') {
            point = true;
            continue;
        }
        if (point)
            --exponent;
        if (digits == 0 && s[i] == '0')
            continue;
        if (++significant > 19)
            return std::nullopt;
        digits = digits * 10 + static_cast<std::uint64_t>(s[i] - '0');
    }
    if (i < s.size()) {
        ++i;  // the syntax is checked: an exponent follows
        const bool negative = s[i] == '-';
        if (s[i] == '+' || s[i] == '-')
            ++i;
        int written = 0;
        for (; i < s.size(); ++i) {
            if (written > 100000)
                return std::nullopt;
            written = written * 10 + (s[i] - '0');
        }
        exponent += negative ? -written : written;
    }
    if (digits == 0)
        return 0.0L;
    if (exponent < -kMaxPower || exponent > kMaxPower)
        return std::nullopt;
    const auto mantissa = static_cast<long double>(digits);
    return exponent < 0 ? mantissa / kPowers[-exponent] : mantissa * kPowers[exponent];
}

}  // namespace

std::optional<long double> parseNumber(std::string_view text)
{
    if (text.empty() || text.size() > kMaxNumberText)
        return std::nullopt;
    bool negative = false;
    std::string_view body = text;
    if (body.front() == '+' || body.front() == '-') {
        negative = body.front() == '-';
        body.remove_prefix(1);
    }
    if (equalsIgnoringCase(body, "inf"))
        return negative ? -std::numeric_limits<long double>::infinity() : std::numeric_limits<long double>::infinity();
    if (equalsIgnoringCase(body, "nan"))
        return std::numeric_limits<long double>::quiet_NaN();
    if (!isDecimalSyntax(body))
        return std::nullopt;

    if (const std::optional<long double> value = shortDecimal(body))
        return negative ? -*value : *value;

    // strtold is correctly rounded; the C locale keeps "." as the decimal point.
    const std::string buffer(text);
    const int savedErrno = errno;
    long double value = strtoldInC(buffer.c_str());
    errno = savedErrno;
    return value;
}

}  // namespace verdalix
