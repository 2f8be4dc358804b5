#pragma once

#include <optional>
#include <string>
#include <variant>
#include <vector>

#include "analysis/domain.h"
#include "analysis/section_data.h"

namespace verdalix {

// Whose design rules the exact domain and its verdicts follow.
enum class DesignCode {
    File,     // the 12-node method's design values and the input's own strains
    NTC2018,  // NTC 2018 with its Circolare 2019
    EC2,      // EN 1992-1-1 with its recommended values
};

// "file", "NTC2018", "EC2".
const char* designCodeName(DesignCode code);
// The code of a name as designCodeName writes it, case-blind; empty for any other text.
std::optional<DesignCode> designCodeOf(const std::string& name);

// What the user chose: the code, and the values that replace its defaults.
struct DesignRuleChoice {
    DesignCode code = DesignCode::File;
    std::optional<long double> fck;      // N/mm2; 0.83 Rck when empty
    std::optional<long double> gammaC;   // 1.5 when empty
    std::optional<long double> alphaCc;  // 0.85 (NTC 2018) or 1.0 (EC2) when empty
    std::optional<long double> epsUk;    // 0.075 when empty

    bool operator==(const DesignRuleChoice&) const = default;
};

// Where a chosen factor can lie: outside, it is a slip (85 typed for 0.85, 7.5 for 7.5 %)
// that would enlarge the domain without a word.
struct FactorRange {
    long double low;  // excluded when lowIncluded is false
    bool lowIncluded;
    long double high;  // included
    const char* text;  // "tra 1 e 3"
};
inline constexpr FactorRange kGammaCRange{1.0L, true, 3.0L, "tra 1 e 3"};
inline constexpr FactorRange kAlphaCcRange{0.0L, false, 1.0L, "maggiore di 0 e al più 1"};
inline constexpr FactorRange kEpsUkRange{0.0L, false, 0.2L, "maggiore di 0 e al più 0.2"};
inline bool withinRange(long double value, const FactorRange& range)
{
    return (range.lowIncluded ? value >= range.low : value > range.low) && value <= range.high;
}

inline constexpr long double kDefaultEpsUk = 0.075L;
inline constexpr long double kGammaS = 1.15L;
inline constexpr long double kCodeGammaC = 1.5L;
inline constexpr long double kNtcAlphaCc = 0.85L;
inline constexpr long double kEc2AlphaCc = 1.0L;
// Above this fck [N/mm2] the strain formulas of concrete no longer hold.
inline constexpr long double kHighestFck = 90.0L;

// The values the exact domain computes with. Strains are signed: compression negative.
struct DesignRules {
    DesignCode code = DesignCode::File;
    long double fck = 0.0L;  // N/mm2
    long double gammaC = 0.0L;
    long double alphaCc = 0.0L;
    long double gammaS = 0.0L;
    long double fcd = 0.0L;  // N/mm2
    long double fyd = 0.0L;  // N/mm2
    long double eps_yd = 0.0L;
    long double eps_c2 = 0.0L;   // end of the parabola
    long double eps_cu2 = 0.0L;  // ultimate concrete strain
    long double n = 0.0L;        // exponent of the parabola
    long double eps_uk = 0.0L;   // File: 0
    long double eps_ud = 0.0L;   // ultimate steel strain

    bool operator==(const DesignRules&) const = default;
};

// The 12-node method's own: its fcd and fyd, a parabola of exponent 2 to -0.002, and the
// input's eps_cu and eps_su.
DesignRules fileDesignRules(const SectionData& section, const DesignValues& design);

// The rules of choice for section; for File the same as fileDesignRules. A text (in
// Italian) when they cannot be set up: fck above 90 N/mm2.
std::variant<DesignRules, std::string> designRules(const SectionData& section, const DesignValues& design,
                                                   const DesignRuleChoice& choice);

// The warnings where the input's eps_cu, eps_su or alpha_c differ from the code's values,
// which are the ones used; none for File.
// fckGiven: the user gave fck; under EC2 one from 0.83 Rck is warned about, since EN
// 1992-1-1's classes pair fck and the cube strength otherwise (C35/45: 35, not 37.35).
std::vector<std::string> designRuleWarnings(const SectionData& section, const DesignRules& rules, bool fckGiven = true);

}  // namespace verdalix
