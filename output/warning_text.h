#pragma once

#include <string>

#include "analysis/section_analysis.h"

namespace verdalix {

inline constexpr const char* kExactNotDeterminable =
    "dominio esatto non determinabile con questi dati: le verifiche sul contorno esatto sono n.d.";

// "nodo 12: 8.9 % fuori dal dominio esatto": the distance in per cent, one decimal.
std::string exactNodeWarning(int node, long double distance);

// The line a warning of the analysis is shown with, in every output.
std::string warningText(const Warning& warning);

}  // namespace verdalix
