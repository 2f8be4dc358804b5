#pragma once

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

// The spreadsheet export is asked for by exactly "CSV" or "csv".
inline bool csvRequested(const SectionData& data) { return data.csvFlag == "CSV" || data.csvFlag == "csv"; }

}  // namespace verdalix
