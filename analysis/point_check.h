#pragma once

#include <optional>
#include <span>
#include <string>
#include <vector>

#include "analysis/domain.h"
#include "analysis/outline_check.h"

namespace verdalix {

// One load combination checked against a computed domain: the pre-check's limits
// (nodes 7, 1, 10 and 4), the 12-node outline with its utilisation and, when an exact
// outline is given, that outline with its utilisation.
struct PointCheck {
    std::string label;
    long double N = 0.0L;  // kN
    long double M = 0.0L;  // kN*m
    bool withinLimits = false;
    OutlineVerdict outline = OutlineVerdict::NotDeterminable;
    std::optional<long double> utilisation;  // empty: "n.d."
    std::optional<OutlineVerdict> exactOutline;
    std::optional<long double> exactUtilisation;

    // Inside the limits and inside every outline checked; "n.d." counts as outside.
    bool accepted() const
    {
        return withinLimits && outline == OutlineVerdict::Inside &&
               (!exactOutline || *exactOutline == OutlineVerdict::Inside);
    }
};

// A load combination to check: its label and where it lies.
struct LabelledPoint {
    std::string label;
    long double N = 0.0L;  // kN
    long double M = 0.0L;  // kN*m
};

// The label of the input file's own design point, always point 1.
inline constexpr const char* kDesignPointLabel = "Nsd/Msd";

// Without an exact outline the exact fields stay empty; an empty exact outline (one
// that could not be determined) gives "n.d." for both.
PointCheck checkPoint(std::string label, long double N, long double M, const DomainTable& table,
                      std::optional<std::span<const OutlinePoint>> exact = std::nullopt);

// The texts of a verdict: "dentro" / "fuori" / "n.d.".
const char* verdictText(bool inside);
const char* verdictText(OutlineVerdict verdict);

}  // namespace verdalix
