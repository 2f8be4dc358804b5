#pragma once

// The reference section of the tests and the benchmark: a 400 x 600 beam with 1200 and
// 2000 mm2 of steel, as values and as the lines of its input file.

#include <array>
#include <string>
#include <vector>

#include "analysis/section_data.h"

namespace verdalix::test {

struct ReferenceNumber {
    const char* line;  // the number as its input line holds it
    long double value;
    long double SectionData::*field;
};

inline constexpr const char* kReferenceTitle = "Trave 40x60 - esempio";
inline constexpr const char* kReferenceCsvFlag = "CSV";

// Lines 2 to 16 of the input file, in file order.
inline constexpr std::array<ReferenceNumber, 15> kReferenceNumbers{{
    {"400", 400.0L, &SectionData::b},
    {"600", 600.0L, &SectionData::H},
    {"45", 45.0L, &SectionData::c1},
    {"55", 55.0L, &SectionData::c2},
    {"1200", 1200.0L, &SectionData::As1},
    {"2000", 2000.0L, &SectionData::As2},
    {"450", 450.0L, &SectionData::fyk},
    {"35", 35.0L, &SectionData::Rck},
    {"-1200", -1200.0L, &SectionData::Nsd},
    {"250", 250.0L, &SectionData::Msd},
    {"5", 5.0L, &SectionData::scaleN},
    {"1", 1.0L, &SectionData::scaleM},
    {"-0.0035", -0.0035L, &SectionData::eps_cu},
    {"0.01", 0.01L, &SectionData::eps_su},
    {"0.85", 0.85L, &SectionData::alpha_c},
}};

inline SectionData referenceSection()
{
    SectionData section;
    section.title = kReferenceTitle;
    for (const ReferenceNumber& number : kReferenceNumbers)
        section.*number.field = number.value;
    section.csvFlag = kReferenceCsvFlag;
    return section;
}

// The 17 lines of its input file, without line ends.
inline std::vector<std::string> referenceLines()
{
    std::vector<std::string> lines{kReferenceTitle};
    for (const ReferenceNumber& number : kReferenceNumbers)
        lines.emplace_back(number.line);
    lines.emplace_back(kReferenceCsvFlag);
    return lines;
}

}  // namespace verdalix::test
