#include "output/rule_rows.h"

#include <charconv>
#include <cmath>

#include "output/number_field.h"
#include "runtime/number_text.h"

namespace verdalix {

std::string commaFixed(long double value, int decimals)
{
    if (!std::isfinite(value))
        return fixedThreeDecimals(value);
    return withDecimalMark(fixedDecimals(value, decimals), ',');
}

std::string commaShortest(long double value)
{
    if (!std::isfinite(value))
        return fixedThreeDecimals(value);
    char buffer[128];
    const auto [end, error] = std::to_chars(buffer, buffer + sizeof buffer, value);
    return withDecimalMark(std::string(buffer, error == std::errc{} ? end : buffer), ',');
}

DesignRules twelveNodeRules(const CalculationResults& r)
{
    using namespace constants;
    const SectionData& s = r.section;
    const DesignValues& d = r.domain.design;
    const long double fck = s.Rck * kCubeToCylinder;
    const auto stress = [](long double value) { return commaFixed(value, 3) + " N/mm²"; };
    DesignRules rules{kTwelveNodeMethod, {}};
    rules.rows = {
        {"fck", "resistenza cilindrica caratteristica del calcestruzzo, da quella cubica",
         "fck = 0,83 · Rck = 0,83 · " + commaShortest(s.Rck) + " = " + stress(fck), ""},
        {"γc", "coefficiente parziale del calcestruzzo", "γc = 1,6 (1 / γc = 0,625)", ""},
        {"αc", "coefficiente riduttivo della resistenza del calcestruzzo (dato)", "αc = " + commaShortest(s.alpha_c),
         ""},
        {"fcd", "resistenza di progetto del calcestruzzo",
         "fcd = αc · fck / γc = " + commaShortest(s.alpha_c) + " · " + commaFixed(fck, 3) + " / 1,6 = " + stress(d.fcd),
         ""},
        {"γs", "coefficiente parziale dell'acciaio", "γs = 1,15", ""},
        {"fyd", "tensione di snervamento di progetto dell'acciaio",
         "fyd = fyk / γs = " + commaShortest(s.fyk) + " / 1,15 = " + stress(d.fyd), ""},
        {"Es", "modulo elastico dell'acciaio", "Es = 200000 N/mm²", ""},
        {"εyd", "deformazione di snervamento di progetto", "εyd = fyd / Es = " + commaFixed(d.eps_yd, 6), ""},
        {"σs(εs)", "legame dell'acciaio",
         "σs = ± fyd nell'armatura snervata; σs = Es · εs, senza limite a fyd, nello strato 1 dei nodi 2 e 8 e "
         "nello strato 2 dei nodi 6 e 12",
         ""},
        {"σc(εc)", "legame parabola-rettangolo del calcestruzzo compresso",
         "σc = fcd · [2 (εc / εc2) − (εc / εc2)²] per 0 ≤ εc ≤ εc2; σc = fcd per εc2 ≤ εc ≤ εcu, "
         "con εc2 = 0,002 e εcu = 0,0035",
         ""},
        {"αpr", "coefficiente di riempimento del blocco delle compressioni",
         "Fc = αpr · fcd · b · x, αpr = 17/21 = " + commaFixed(alpha_pr, 4), ""},
        {"βpr", "posizione della risultante di compressione dal lembo compresso",
         "βpr · x, βpr = 99/238 = " + commaFixed(beta_pr, 4), ""},
        {"εcu", "deformazione ultima del calcestruzzo (dato)", "εcu = " + commaShortest(s.eps_cu), ""},
        {"εsu", "deformazione ultima dell'acciaio (dato)", "εsu = " + commaShortest(s.eps_su), ""},
        {"d", "altezza utile",
         "d = H − c2 = " + commaShortest(s.H) + " − " + commaShortest(s.c2) + " = " + commaFixed(d.d, 3) + " mm", ""},
    };
    return rules;
}

}  // namespace verdalix
