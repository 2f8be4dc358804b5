#include "output/calculation_results.h"

#include "analysis/assumption_checks.h"

namespace verdalix {

CalculationResults calculateResults(std::string inputFile, const SectionData& section)
{
    CalculationResults results;
    results.inputFile = std::move(inputFile);
    results.section = section;
    results.domain = ComputeDomain(section);
    results.points.push_back(checkPoint(kDesignPointLabel, section.Nsd, section.Msd, results.domain.table));
    results.warnings = assumptionWarnings(section, results.domain);
    return results;
}

}  // namespace verdalix
