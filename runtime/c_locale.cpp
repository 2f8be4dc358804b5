#include "runtime/c_locale.h"

#include <algorithm>
#include <clocale>
#include <cstdlib>
#include <new>

namespace verdalix {

#if defined(_WIN32)
long double strtoldInC(const char* text)
{
    // mingw-w64's own strtold (not the Microsoft one, which has 64-bit long doubles)
    // reads the decimal point of the C library's locale.
    std::string copy(text);
    const char point = *std::localeconv()->decimal_point;
    if (point != '\0' && point != '.')
        std::replace(copy.begin(), copy.end(), '.', point);
    return std::strtold(copy.c_str(), nullptr);
}

CLocaleScope::CLocaleScope() : m_threadMode(_configthreadlocale(_ENABLE_PER_THREAD_LOCALE))
{
    if (const char* previous = std::setlocale(LC_NUMERIC, nullptr))
        m_previous = previous;
    std::setlocale(LC_NUMERIC, "C");
}

CLocaleScope::~CLocaleScope()
{
    if (!m_previous.empty())
        std::setlocale(LC_NUMERIC, m_previous.c_str());
    _configthreadlocale(m_threadMode);
}
#else
locale_t cLocale()
{
    static const locale_t locale = newlocale(LC_ALL_MASK, "C", static_cast<locale_t>(nullptr));
    if (locale == static_cast<locale_t>(nullptr))
        throw std::bad_alloc();
    return locale;
}

long double strtoldInC(const char* text) { return strtold_l(text, nullptr, cLocale()); }

CLocaleScope::CLocaleScope() : m_previous(uselocale(cLocale())) {}

CLocaleScope::~CLocaleScope() { uselocale(m_previous); }
#endif

}  // namespace verdalix
