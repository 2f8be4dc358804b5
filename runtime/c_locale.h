#pragma once

#include <locale.h>

namespace verdalix {

// The C locale, made once for the process; std::bad_alloc when it cannot be made.
locale_t cLocale();

// Runs the thread under the C locale while it lives: libxlsxwriter writes numbers with
// printf, which takes the decimal point of the thread's locale, and a comma there would
// make every number a broken cell.
class CLocaleScope {
public:
    CLocaleScope() : m_previous(uselocale(cLocale())) {}
    ~CLocaleScope() { uselocale(m_previous); }
    CLocaleScope(const CLocaleScope&) = delete;
    CLocaleScope& operator=(const CLocaleScope&) = delete;

private:
    locale_t m_previous;
};

}  // namespace verdalix
