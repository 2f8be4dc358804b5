#pragma once

#include <string>

namespace verdalix {

inline constexpr std::size_t kNumberFieldWidth = 20;

// A real in the files' one text form: three decimals, "." always, halves away from
// zero, right-aligned in 20 characters (longer texts whole); "Nan", "+Inf", "-Inf".
std::string numberField(long double value);

// The same text without the padding.
std::string fixedThreeDecimals(long double value);

// The same, appended to out: no text of its own to allocate, for long tables.
void appendFixedThreeDecimals(std::string& out, long double value);

}  // namespace verdalix
