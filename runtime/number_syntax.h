#pragma once

#include <optional>
#include <string_view>

namespace verdalix {

// Longest number text the reader takes.
inline constexpr std::size_t kMaxNumberText = 255;

// Converts one number text: optional sign, then digits with an optional "." and an
// optional exponent, or Inf / Nan in any letter case. "." whatever the locale; the
// value is the decimal rounded to long double (too large: infinity, too small: zero).
std::optional<long double> parseNumber(std::string_view text);

}  // namespace verdalix
