#include "output/calculation_results.h"

#include <filesystem>

namespace verdalix {

CalculationResults calculateResults(std::string inputFile, SectionAnalysis analysis)
{
    if (analysis.failure)
        throw *analysis.failure;
    return CalculationResults{std::move(analysis), std::move(inputFile)};
}

std::string suggestedFileName(const std::string& inputFile, const std::string& suffix)
{
    std::string stem = std::filesystem::path(inputFile).stem().string();
    if (stem.empty())
        stem = "dominio";
    return stem + suffix;
}

}  // namespace verdalix
