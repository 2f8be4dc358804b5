#pragma once

#include <array>
#include <cstddef>
#include <string>

namespace verdalix {

// The title line is kept to this many bytes, which may end inside a UTF-8 letter.
inline constexpr std::size_t kTitleBytes = 35;

// The 17 values of an input data file, in file order. Strings hold the file's bytes.
struct SectionData {
    std::string title;  // at most 35 bytes
    long double b = 0.0L;
    long double H = 0.0L;
    long double c1 = 0.0L;
    long double c2 = 0.0L;
    long double As1 = 0.0L;
    long double As2 = 0.0L;
    long double fyk = 0.0L;
    long double Rck = 0.0L;
    long double Nsd = 0.0L;
    long double Msd = 0.0L;
    long double scaleN = 0.0L;
    long double scaleM = 0.0L;
    long double eps_cu = 0.0L;
    long double eps_su = 0.0L;
    long double alpha_c = 0.0L;
    std::string csvFlag;  // at most 3 bytes

    bool operator==(const SectionData&) const = default;
};

// One value of the input file or of the design values: its name, unit and meaning.
template <typename Record>
struct NamedValue {
    const char* name;
    const char* unit;  // "-" for a pure number
    const char* meaning;
    long double Record::*field;
};

// Lines 2 to 16 of the input file, in file order.
inline constexpr std::array<NamedValue<SectionData>, 15> kInputFields{{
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

// The spreadsheet export is asked for by exactly "CSV" or "csv".
inline bool csvRequested(const SectionData& data) { return data.csvFlag == "CSV" || data.csvFlag == "csv"; }

}  // namespace verdalix
