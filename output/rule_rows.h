#pragma once

#include <string>
#include <vector>

#include "output/calculation_results.h"

namespace verdalix {

// One row of the rules a report states: a quantity, what it is in words, its formula
// and value as symbols and numbers, and the clause of the code it comes from ("" when
// none applies).
struct RuleRow {
    std::string symbol;
    std::string meaning;
    std::string value;
    std::string clause;
};

// The rules a calculation followed: the code or method by name, and its rows in the
// order a reader checks them.
struct ReportRules {
    std::string name;
    std::vector<RuleRow> rows;
};

inline constexpr const char* kTwelveNodeMethod = "metodo dei 12 nodi (γc = 1,6; fck = 0,83 Rck)";

// The program's own method with this section's numbers: fck, γc, αc, fcd, γs, fyd, Es,
// εyd, the parabola-rectangle law and its stress-block coefficients, the ultimate strains
// and the effective depth; decimal commas.
ReportRules twelveNodeRules(const CalculationResults& results);

// The rules of a code (NTC 2018 or EN 1992-1-1) that the exact domain and the verdict
// followed, every factor with its clause, and last the 12-node method's design values,
// for information.
ReportRules codeRules(const CalculationResults& results);

// The rules a report states: the code's when the analysis followed one, else the
// program's own method.
ReportRules reportRules(const CalculationResults& results);

// Numbers as an Italian text writes them: a decimal comma, no grouping; values that are
// not finite as the number field writes them.
std::string commaFixed(long double value, int decimals);
// The shortest text that reads back as the value, with a decimal comma.
std::string commaShortest(long double value);

}  // namespace verdalix
