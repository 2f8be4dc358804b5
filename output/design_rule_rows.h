#pragma once

#include <string>
#include <vector>

#include "analysis/section_analysis.h"

namespace verdalix {

// One rule an analysis used, as the report's model section and the workbook's data
// sheet list it: its symbol or name, its value as text and the clause it comes from
// (empty where none applies).
struct DesignRuleRow {
    std::string symbol;
    std::string value;
    std::string clause;

    bool operator==(const DesignRuleRow&) const = default;
};

// The clauses of a code, in the order of its rows.
struct CodeClauses {
    const char* code;
    const char* concreteFactors;  // gamma_c
    const char* alphaCc;
    const char* fcd;
    const char* steelFactor;  // gamma_s
    const char* fyd;
    const char* concreteLaw;
    const char* steelLaw;
    const char* bending;
};
// NTC 2018's for NTC2018, EN 1992-1-1's for EC2 (and for File, which has none, NTC's).
const CodeClauses& codeClauses(DesignCode code);

// The rules of the exact domain and its verdicts: the code, every factor and design
// value, the laws of concrete and steel (the horizontal branch capped at eps_ud, a
// deliberate choice), the check of bending with axial force, and last the overall
// verdict with the rules it is by. For the 12-node method's own rules, its design values
// and the input's strains, and no clause.
std::vector<DesignRuleRow> designRuleRows(const SectionAnalysis& analysis);

}  // namespace verdalix
