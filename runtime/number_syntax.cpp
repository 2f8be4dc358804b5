#include "runtime/number_syntax.h"

#include <locale.h>

#include <cerrno>
#include <cmath>
#include <cstdlib>
#include <limits>
#include <string>

namespace verdalix {
namespace {

bool isDigit(char c) { return c >= '0' && c <= '9'; }

bool equalsWord(std::string_view text, std::string_view word)
{
    if (text.size() != word.size())
        return false;
    for (std::size_t i = 0; i < text.size(); ++i) {
        char c = text[i];
        if (c >= 'A' && c <= 'Z')
            c = static_cast<char>(c - 'A' + 'a');
        if (c != word[i])
            return false;
    }
    return true;
}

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

locale_t cLocale()
{
    static const locale_t locale = newlocale(LC_ALL_MASK, "C", static_cast<locale_t>(nullptr));
    return locale;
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
    if (equalsWord(body, "inf"))
        return negative ? -std::numeric_limits<long double>::infinity() : std::numeric_limits<long double>::infinity();
    if (equalsWord(body, "nan"))
        return std::numeric_limits<long double>::quiet_NaN();
    if (!isDecimalSyntax(body))
        return std::nullopt;

    // strtold is correctly rounded; the C locale keeps "." as the decimal point.
    const std::string buffer(text);
    const int savedErrno = errno;
    long double value = strtold_l(buffer.c_str(), nullptr, cLocale());
    errno = savedErrno;
    return value;
}

}  // namespace verdalix
