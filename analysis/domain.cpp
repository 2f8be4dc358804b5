#include "analysis/domain.h"

#include <cmath>

#include "runtime/float_checks.h"

namespace verdalix {
namespace {

using namespace constants;

// The formulas follow the node table term by term, in the order written: the files
// show three decimals and another order can move a rounding tie.
struct NodeCalculator {
    const SectionData& s;
    const DesignValues v;
    long double halfH;

    void finish(DomainNode& n, long double Mc) const
    {
        n.Nrd = (n.Fs2 + n.Fs1 + n.Fc) * kForceScale;
        n.Mrd = ((v.d - halfH) * n.Fs2 - (halfH - s.c1) * n.Fs1 + Mc) * kMomentScale;
    }

    long double blockForce(long double x) const { return -v.fcd * s.b * alpha_pr * x; }
    long double topBlockMoment(const DomainNode& n) const { return -(halfH - beta_pr * n.x) * n.Fc; }
    long double bottomBlockMoment(const DomainNode& n) const { return (halfH - beta_pr * n.x) * n.Fc; }

    // Nodes 3 to 6: top edge at eps_cu, layer 1 yields in compression.
    void topCompressed(DomainNode& n, long double x, long double Fs2) const
    {
        n.x = x;
        n.Fs1 = -s.As1 * v.fyd;
        n.Fs2 = Fs2;
        n.Fc = blockForce(n.x);
        finish(n, topBlockMoment(n));
    }

    // Nodes 8 to 11: bottom edge at eps_cu, layer 2 yields in compression.
    void bottomCompressed(DomainNode& n, long double x, long double Fs1) const
    {
        n.x = x;
        n.Fs1 = Fs1;
        n.Fs2 = -s.As2 * v.fyd;
        n.Fc = blockForce(n.x);
        finish(n, bottomBlockMoment(n));
    }

    void compute(int k, DomainNode& n) const
    {
        const long double absCu = std::fabs(s.eps_cu);
        switch (k) {
        case 1:
            n.Fs1 = v.fyd * s.As1;
            n.Fs2 = v.fyd * s.As2;
            finish(n, 0.0L);
            break;
        case 2:
            n.eps_s1 = (s.c1 / v.d) * s.eps_su;
            n.sigma_s1 = n.eps_s1 * Es;
            n.Fs1 = s.As1 * n.sigma_s1;
            n.Fs2 = v.fyd * s.As2;
            finish(n, 0.0L);
            break;
        case 3:
            topCompressed(n, absCu / (absCu + s.eps_su) * v.d, v.fyd * s.As2);
            break;
        case 4:
            topCompressed(n, absCu / (absCu + v.eps_yd) * v.d, v.fyd * s.As2);
            break;
        case 5:
            // 0 * As2 rather than 0: an infinite or NaN As2 still raises its flag here.
            topCompressed(n, v.d, 0.0L * s.As2);
            break;
        case 6:
            n.eps_s2 = (s.c2 / s.H) * s.eps_cu;
            n.sigma_s2 = n.eps_s2 * Es;
            topCompressed(n, s.H, n.sigma_s2 * s.As2);
            break;
        case 7:
            n.Fs1 = -s.As1 * v.fyd;
            n.Fs2 = -s.As2 * v.fyd;
            n.Fc = -v.fcd * s.b * s.H;
            finish(n, 0.0L);
            break;
        case 8:
            n.eps_s1 = (s.c1 / s.H) * s.eps_cu;
            n.sigma_s1 = n.eps_s1 * Es;
            bottomCompressed(n, s.H, s.As1 * n.sigma_s1);
            break;
        case 9:
            bottomCompressed(n, v.d, 0.0L);
            break;
        case 10:
            bottomCompressed(n, absCu / (v.eps_yd - s.eps_cu) * v.d, v.fyd * s.As1);
            break;
        case 11:
            bottomCompressed(n, absCu / (s.eps_su - s.eps_cu) * v.d, v.fyd * s.As1);
            break;
        case 12:
            n.Fs1 = v.fyd * s.As1;
            n.eps_s2 = (s.H - v.d) * s.eps_su / (s.H - s.c2);
            n.sigma_s2 = n.eps_s2 * Es;
            n.Fs2 = n.sigma_s2 * s.As2;
            finish(n, 0.0L);
            break;
        default:
            break;
        }
    }
};

// Stepwise tests the flags after the design values and after each node, so that the
// computation stops at the first failing one; the fast path tests once at the end.
template <bool Stepwise>
void computeInto(const SectionData& section, DomainResult& result)
{
    DesignValues& v = result.design;
    v.fcd = section.Rck * kCubeToCylinder * section.alpha_c * kConcreteFactor;
    v.fyd = section.fyk * kSteelFactor;
    v.d = section.H - section.c2;
    v.eps_yd = v.fyd * kYieldStrainFactor;
    if constexpr (Stepwise) {
        floatBarrier(v);
        throwOnFloatFlags();
    }
    const NodeCalculator calculator{section, v, section.H * 0.5L};
    const auto step = [&](int k) {
        DomainNode& node = result.table.node(k);
        calculator.compute(k, node);
        if constexpr (Stepwise) {
            floatBarrier(node);
            throwOnFloatFlags();
        }
    };
    // Written out so that each node's formulas are known at compile time.
    step(1), step(2), step(3), step(4), step(5), step(6);
    step(7), step(8), step(9), step(10), step(11), step(12);
    floatBarrier(result);
}

}  // namespace

DomainResult ComputeDomain(const SectionData& section)
{
    DomainResult result;
    // Reading a huge number can leave the overflow flag behind.
    clearFloatFlags();
    computeInto<false>(section, result);
    if (floatFlagsRaised()) {
        result = DomainResult{};
        clearFloatFlags();
        computeInto<true>(section, result);
        // The stepwise pass throws at the node that raises a flag; none raised after it.
        throwOnFloatFlags();
    }
    return result;
}

}  // namespace verdalix
