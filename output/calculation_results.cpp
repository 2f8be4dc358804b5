#include "output/calculation_results.h"

#include <filesystem>

#include "analysis/assumption_checks.h"
#include "analysis/exact_domain.h"

namespace verdalix {

CalculationResults calculateResults(std::string inputFile, const SectionData& section,
                                    std::span<const LabelledPoint> furtherPoints)
{
    CalculationResults results;
    results.inputFile = std::move(inputFile);
    results.section = section;
    results.domain = ComputeDomain(section);
    results.exactOutline = exactOutline(section, results.domain.design);
    const std::span<const OutlinePoint> exact(results.exactOutline);
    results.points.push_back(checkPoint(kDesignPointLabel, section.Nsd, section.Msd, results.domain.table, exact));
    for (const LabelledPoint& point : furtherPoints)
        results.points.push_back(checkPoint(point.label, point.N, point.M, results.domain.table, exact));
    results.warnings = assumptionWarnings(section, results.domain);
    results.nodeDistances = nodeDistancesOutside(results.exactOutline, results.domain.table);
    if (!results.nodeDistances)
        results.warnings.emplace_back(kExactNotDeterminable);
    for (std::string& warning :
         results.nodeDistances ? exactNodeWarnings(*results.nodeDistances) : std::vector<std::string>{})
        results.warnings.push_back(std::move(warning));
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
