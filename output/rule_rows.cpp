#include "output/rule_rows.h"

#include <algorithm>
#include <charconv>
#include <cmath>

#include "output/design_rule_rows.h"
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

ReportRules twelveNodeRules(const CalculationResults& r)
{
    using namespace constants;
    const SectionData& s = r.section;
    const DesignValues& d = r.domain.design;
    const long double fck = s.Rck * kCubeToCylinder;
    const auto stress = [](long double value) { return commaFixed(value, 3) + " N/mm²"; };
    ReportRules rules{kTwelveNodeMethod, {}};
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
         "con εc2 = 0,002 (αpr e βpr qui sotto sono quelli di εcu = 0,0035, qualunque εcu dia il file)",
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

ReportRules codeRules(const CalculationResults& r)
{
    const SectionData& s = r.section;
    const DesignRules& k = r.rules;
    const DesignValues& d = r.domain.design;
    const CodeClauses& c = codeClauses(k.code);
    const auto stress = [](long double value) { return commaFixed(value, 3) + " N/mm²"; };
    const auto strain = [](long double value) { return commaFixed(std::fabs(value) * 1000.0L, 3) + " ‰"; };
    ReportRules rules{std::string(designCodeName(k.code)) + ": " + c.code + " (verifica sul dominio esatto)", {}};
    rules.rows = {
        {"fck", "resistenza cilindrica caratteristica del calcestruzzo", "fck = " + stress(k.fck), c.fcd},
        {"γc", "coefficiente parziale del calcestruzzo", "γc = " + commaShortest(k.gammaC), c.concreteFactors},
        {"αcc", "coefficiente degli effetti di lungo termine", "αcc = " + commaShortest(k.alphaCc), c.alphaCc},
        {"fcd", "resistenza di progetto del calcestruzzo",
         "fcd = αcc · fck / γc = " + commaShortest(k.alphaCc) + " · " + commaFixed(k.fck, 3) + " / " +
             commaShortest(k.gammaC) + " = " + stress(k.fcd),
         c.fcd},
        {"γs", "coefficiente parziale dell'acciaio", "γs = " + commaShortest(k.gammaS), c.steelFactor},
        {"fyd", "tensione di snervamento di progetto dell'acciaio",
         "fyd = fyk / γs = " + commaShortest(s.fyk) + " / " + commaShortest(k.gammaS) + " = " + stress(k.fyd), c.fyd},
        {"Es", "modulo elastico dell'acciaio", "Es = 200000 N/mm²", c.steelLaw},
        {"εyd", "deformazione di snervamento di progetto", "εyd = fyd / Es = " + strain(k.eps_yd), c.steelLaw},
        {"σc(εc)", "legame parabola-rettangolo del calcestruzzo compresso, nessuna resistenza a trazione",
         "σc = fcd · [1 − (1 − εc / εc2)ⁿ] per 0 ≤ εc ≤ εc2; σc = fcd per εc2 ≤ εc ≤ εcu2", c.concreteLaw},
        {"εc2", "deformazione al raggiungimento di fcd, dalla fck usata", "εc2 = " + strain(k.eps_c2), c.concreteLaw},
        {"εcu2", "deformazione ultima del calcestruzzo, dalla fck usata", "εcu2 = " + strain(k.eps_cu2), c.concreteLaw},
        {"n", "esponente della parabola, dalla fck usata", "n = " + commaFixed(k.n, 4), c.concreteLaw},
        {"εuk", "deformazione caratteristica dell'acciaio al carico massimo", "εuk = " + strain(k.eps_uk), c.steelLaw},
        {"εud", "deformazione ultima di progetto dell'acciaio", "εud = 0,9 · εuk = " + strain(k.eps_ud), c.steelLaw},
        {"σs(εs)", "legame dell'acciaio",
         "elastico-perfettamente plastico, σs = Es · εs fino a fyd, ramo orizzontale limitato a εud: scelta "
         "cautelativa (la norma ammette anche il ramo senza limite o un ramo inclinato)",
         c.steelLaw},
        {"NRd, MRd", "presso-flessione retta",
         "dominio esatto per congruenza delle deformazioni; l'esito conta solo su di esso", c.bending},
        {"e0", "eccentricità minima",
         "non applicata dal programma: N e M di progetto devono già comprenderla (EN 1992-1-1: e0 = max(h/30; "
         "20 mm) = " +
             commaFixed(std::max(s.H / 30.0L, 20.0L), 1) + " mm per le sezioni compresse)",
         k.code == DesignCode::EC2 ? "EN 1992-1-1 §6.1(4)" : ""},
        {"12 nodi", "metodo dei 12 nodi (γc = 1,6; fck = 0,83 Rck), per informazione",
         "fcd = " + stress(d.fcd) + "; fyd = " + stress(d.fyd) + "; εcu = " + commaShortest(s.eps_cu) +
             "; εsu = " + commaShortest(s.eps_su),
         ""},
    };
    return rules;
}

ReportRules reportRules(const CalculationResults& results)
{
    return results.rules.code == DesignCode::File ? twelveNodeRules(results) : codeRules(results);
}

}  // namespace verdalix
