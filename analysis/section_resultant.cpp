#include "analysis/section_resultant.h"

#include <cmath>

namespace verdalix {
namespace {

using namespace constants;

// Strains in units of a parabola ending at -0.002: u = eps / -0.002.
constexpr long double kPerParabolaEnd = -500.0L;

struct BlockIntegrals {
    long double area = 0.0L;    // integral of f over the depth
    long double moment = 0.0L;  // integral of f times the depth below mid-height
};

// Over a stretch of depth L where w = 1 - u runs linearly from wm - h to wm + h (t from
// -1 to 1), the integrals of w^n and of t w^n over t. A short series where w hardly
// changes, since the closed form then loses digits to cancellation.
struct PowerIntegrals {
    long double even;  // integral of w^n dt
    long double odd;   // integral of t w^n dt
};

// w^p by double's pow: 16 digits, well past the 12 the verdicts need, in a fraction of
// the time of the extended one, which the tracing would spend most of its time in.
long double power(long double w, long double p)
{
    return static_cast<long double>(std::pow(static_cast<double>(w), static_cast<double>(p)));
}

PowerIntegrals powerIntegrals(long double wm, long double h, long double n)
{
    if (!(wm > 0.0L))
        return {0.0L, 0.0L};
    const long double rho = h / wm;
    if (std::fabs(rho) < 0.25L) {
        // (1 + rho t)^n = sum c_k (rho t)^k; only even powers of t integrate to nonzero.
        long double even = 0.0L, odd = 0.0L, term = 1.0L;
        for (int k = 0; k < 48; ++k) {
            if (k % 2 == 0)
                even += term * 2.0L / static_cast<long double>(k + 1);
            else
                odd += term * 2.0L / static_cast<long double>(k + 2);
            term *= rho * (n - static_cast<long double>(k)) / static_cast<long double>(k + 1);
            // The terms shrink by |rho| < 1/4 at least: the rest no longer counts.
            if (std::fabs(term) < 1e-21L)
                break;
        }
        const long double scale = power(wm, n);
        return {scale * even, scale * odd};
    }
    const long double w0 = wm - h, w1 = wm + h;
    const long double p0 = w0 > 0.0L ? power(w0, n + 1.0L) : 0.0L;
    const long double p1 = w1 > 0.0L ? power(w1, n + 1.0L) : 0.0L;
    const long double even = (p1 - p0) / ((n + 1.0L) * h);
    const long double odd = ((p1 * w1 - p0 * w0) / (n + 2.0L) - wm * (p1 - p0) / (n + 1.0L)) / (h * h);
    return {even, odd};
}

// The stress shape f(u) of the parabola-rectangle law, u being the strain in units of
// the parabola's end: f = 0 up to u = 0, 1 - (1 - u)^n up to 1, then 1 (for n = 2,
// 2u - u^2). Integrated over the depth in closed form per zone (where u passes 1 and 0),
// about each zone's middle so that a nearly uniform plane loses no digits. uEdge is u at
// the more compressed edge (depth 0), uFar at the other; the lever runs from mid-height
// away from the compressed edge.
BlockIntegrals blockFromEdge(long double H, long double uEdge, long double uFar, long double n)
{
    BlockIntegrals block;
    if (!(uEdge > 0.0L))
        return block;
    const bool square = n == 2.0L;
    if (uEdge == uFar) {
        block.area =
            uEdge >= 1.0L ? H : (square ? H * uEdge * (2.0L - uEdge) : H * -std::expm1(n * std::log1p(-uEdge)));
        return block;
    }
    const long double halfH = 0.5L * H;
    const long double depthPerU = H / (uEdge - uFar);
    long double zEnd = 0.0L;  // end of the constant zone
    if (uEdge > 1.0L) {
        zEnd = uFar >= 1.0L ? H : (uEdge - 1.0L) * depthPerU;
        block.area = zEnd;
        block.moment = zEnd * (0.5L * zEnd - halfH);
        if (uFar >= 1.0L)
            return block;
    }
    const long double ua = uEdge > 1.0L ? 1.0L : uEdge;
    const long double ub = uFar > 0.0L ? uFar : 0.0L;
    const long double zb = uFar > 0.0L ? H : uEdge * depthPerU;
    const long double length = zb - zEnd;
    const long double um = 0.5L * (ua + ub);
    const long double half = 0.5L * (ub - ua);
    long double area = 0.0L, lever = 0.0L;
    if (square) {
        area = length * (2.0L * um - um * um - half * half * (1.0L / 3.0L));
        lever = length * length * (1.0L / 3.0L) * half * (1.0L - um);
    } else {
        // w = 1 - u runs from 1 - ua to 1 - ub, t along the depth: f = 1 - w^n.
        const PowerIntegrals w = powerIntegrals(1.0L - um, -half, n);
        area = length - 0.5L * length * w.even;
        lever = -0.25L * length * length * w.odd;
    }
    block.area += area;
    block.moment += (0.5L * (zEnd + zb) - halfH) * area + lever;
    return block;
}

BlockIntegrals concreteBlock(long double H, long double uTop, long double uBot, long double n)
{
    // Compressed from below: the same block seen upside down.
    const bool fromTop = uTop >= uBot;
    BlockIntegrals block = blockFromEdge(H, fromTop ? uTop : uBot, fromTop ? uBot : uTop, n);
    if (!fromTop)
        block.moment = -block.moment;
    return block;
}

}  // namespace

ResultantModel ResultantModel::of(const SectionData& s, const DesignValues& v)
{
    const long double z2 = s.H - s.c2;
    return ResultantModel{s.b,   s.H,   0.5L * s.H, s.c1,         z2,   s.c1 / s.H, z2 / s.H, s.As1,
                          s.As2, v.fcd, v.fyd,      kParabolaEnd, 2.0L, s.eps_cu,   s.eps_su};
}

ResultantModel ResultantModel::of(const SectionData& s, const DesignRules& rules)
{
    ResultantModel model = of(s, DesignValues{rules.fcd, rules.fyd, 0.0L, rules.eps_yd});
    model.eps_c2 = rules.eps_c2;
    model.n = rules.n;
    model.eps_cu = rules.eps_cu2;
    model.eps_su = rules.eps_ud;
    return model;
}

OutlinePoint ResultantModel::resultant(StrainPlane p) const
{
    const auto steelStress = [this](long double eps) {
        const long double sigma = Es * eps;
        return sigma > fyd ? fyd : (sigma < -fyd ? -fyd : sigma);
    };
    // -0.002 keeps its exact factor -500, so that its planes give the same bits as ever.
    const long double perEnd = eps_c2 == kParabolaEnd ? kPerParabolaEnd : 1.0L / eps_c2;
    const BlockIntegrals block = concreteBlock(H, p.eps_top * perEnd, p.eps_bot * perEnd, n);
    const long double Fc = -fcd * b * block.area;
    const long double Mc = -fcd * b * block.moment;
    const long double Fs1 = As1 * steelStress(strainAt(p, r1));
    const long double Fs2 = As2 * steelStress(strainAt(p, r2));
    return OutlinePoint{(Fc + Fs1 + Fs2) * kForceScale, (Mc + Fs1 * (z1 - halfH) + Fs2 * (z2 - halfH)) * kMomentScale};
}

OutlinePoint sectionResultant(const SectionData& section, const DesignValues& design, StrainPlane plane)
{
    return ResultantModel::of(section, design).resultant(plane);
}

}  // namespace verdalix
