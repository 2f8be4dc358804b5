#pragma once

#include <locale.h>

#include <string>

namespace verdalix {

#if !defined(_WIN32)
// The C locale, made once for the process; std::bad_alloc when it cannot be made.
locale_t cLocale();
#endif

// The C library's correctly rounded conversion of a decimal text (80 bits), with "."
// as the decimal point whatever the locale.
long double strtoldInC(const char* text);

// Runs the thread under the C locale while it lives: libxlsxwriter writes numbers with
// printf, which takes the decimal point of the thread's locale, and a comma there would
// make every number a broken cell.
class CLocaleScope {
public:
    CLocaleScope();
    ~CLocaleScope();
    CLocaleScope(const CLocaleScope&) = delete;
    CLocaleScope& operator=(const CLocaleScope&) = delete;

private:
#if defined(_WIN32)
    int m_threadMode;
    std::string m_previous;
#else
    locale_t m_previous;
#endif
};

}  // namespace verdalix
