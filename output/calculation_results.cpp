#include "output/calculation_results.h"

#include <filesystem>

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

std::string suggestedFileName(const std::string& inputFile, const std::string& suffix)
{
    std::string stem = std::filesystem::path(inputFile).stem().string();
    if (stem.empty())
        stem = "dominio";
    return stem + suffix;
}

}  // namespace verdalix
