#pragma once

#include <array>
#include <string>

#include "analysis/domain.h"
#include "analysis/section_analysis.h"
#include "analysis/section_data.h"

namespace verdalix {

// One value of the input file or of the design values, as a table row shows it.
template <typename Record>
struct NamedValue {
    const char* name;
    const char* unit;  // "-" for a pure number
    const char* meaning;
    long double Record::*field;
};

// Lines 2 to 16 of the input file, in file order.
inline constexpr std::array<NamedValue<SectionData>, 15> kInputValues{{
    {"b", "mm", "larghezza della sezione", &SectionData::b},
    {"H", "mm", "altezza della sezione", &SectionData::H},
    {"c1", "mm", "distanza del baricentro dell'armatura superiore dal lembo superiore", &SectionData::c1},
    {"c2", "mm", "distanza del baricentro dell'armatura inferiore dal lembo inferiore", &SectionData::c2},
    {"As1", "mm2", "area dell'armatura superiore", &SectionData::As1},
    {"As2", "mm2", "area dell'armatura inferiore", &SectionData::As2},
    {"fyk", "N/mm2", "tensione caratteristica di snervamento dell'acciaio", &SectionData::fyk},
    {"Rck", "N/mm2", "resistenza cubica caratteristica del calcestruzzo", &SectionData::Rck},
    {"Nsd", "kN", "sforzo normale di progetto, trazione positiva", &SectionData::Nsd},
    {"Msd", "kN*m", "momento flettente di progetto, positivo con il lembo inferiore teso", &SectionData::Msd},
    {"scaleN", "kN/pixel", "scala del disegno dello sforzo normale", &SectionData::scaleN},
    {"scaleM", "kN*m/pixel", "scala del disegno del momento", &SectionData::scaleM},
    {"eps_cu", "-", "deformazione ultima del calcestruzzo (negativa)", &SectionData::eps_cu},
    {"eps_su", "-", "deformazione ultima dell'acciaio (positiva)", &SectionData::eps_su},
    {"alpha_c", "-", "coefficiente riduttivo della resistenza del calcestruzzo", &SectionData::alpha_c},
}};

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
