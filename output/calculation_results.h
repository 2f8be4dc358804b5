#pragma once

#include <array>
#include <string>

#include "analysis/domain.h"
#include "analysis/section_analysis.h"
#include "analysis/section_data.h"

namespace verdalix {

inline constexpr std::array<NamedValue<DesignValues>, 4> kDesignValues{{
    {"fcd", "N/mm2", "resistenza di progetto del calcestruzzo, 0.83 Rck alpha_c 0.625", &DesignValues::fcd},
    {"fyd", "N/mm2", "tensione di snervamento di progetto dell'acciaio, fyk / 1.15", &DesignValues::fyd},
    {"eps_yd", "-", "deformazione di snervamento di progetto, fyd / Es", &DesignValues::eps_yd},
    {"d", "mm", "altezza utile, H - c2", &DesignValues::d},
}};

// Everything a workbook or a report shows of one input file: the analysis of the
// section read from it, so that neither ever mixes two files.
struct CalculationResults : SectionAnalysis {
    std::string inputFile;  // the name as given, bytes
};

// The results of an analysis that did not fail (its failure is thrown), for the workbook
// and the report; ask the analysis for the exact outline for them to show it.
CalculationResults calculateResults(std::string inputFile, SectionAnalysis analysis);

// The name to offer for a file made from an input file: its name without folder and
// suffix, then suffix ("dati/sezione.txt" and ".pdf" give "sezione.pdf"); "dominio"
// stands in for a name that has none.
std::string suggestedFileName(const std::string& inputFile, const std::string& suffix);

}  // namespace verdalix
