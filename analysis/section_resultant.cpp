#include "analysis/section_resultant.h"

namespace verdalix {
namespace {

using namespace constants;

// Strains in units of the parabola's end: u = eps / -0.002.
constexpr long double kPerParabolaEnd = -500.0L;

struct BlockIntegrals {
    long double area = 0.0L;    // integral of f over the depth
    long double moment = 0.0L;  // integral of f times the depth below mid-height
};

// The stress shape f(u) of the parabola-rectangle law, u being the strain in units of
// -0.002: f = 0 up to u = 0, 2u - u^2 up to 1, then 1. Integrated over the depth in closed
// form per zone (where u passes 1 and 0), about each zone's middle so that a nearly
// uniform plane loses no digits. uEdge is u at the more compressed edge (depth 0), uFar
// at the other; the lever runs from mid-height away from the compressed edge.
BlockIntegrals blockFromEdge(long double H, long double uEdge, long double uFar)
{
    BlockIntegrals block;
    if (!(uEdge > 0.0L))
        return block;
    if (uEdge == uFar) {
        block.area = uEdge >= 1.0L ? H : H * uEdge * (2.0L - uEdge);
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
    const long double area = length * (2.0L * um - um * um - half * half * (1.0L / 3.0L));
    block.area += area;
    block.moment += (0.5L * (zEnd + zb) - halfH) * area + length * length * (1.0L / 3.0L) * half * (1.0L - um);
    return block;
}

BlockIntegrals concreteBlock(long double H, long double uTop, long double uBot)
{
    // Compressed from below: the same block seen upside down.
    const bool fromTop = uTop >= uBot;
    BlockIntegrals block = blockFromEdge(H, fromTop ? uTop : uBot, fromTop ? uBot : uTop);
    if (!fromTop)
        block.moment = -block.moment;
    return block;
}

}  // namespace

ResultantModel ResultantModel::of(const SectionData& s, const DesignValues& v)
{
    const long double z2 = s.H - s.c2;
    return ResultantModel{s.b, s.H, 0.5L * s.H, s.c1, z2, s.c1 / s.H, z2 / s.H, s.As1, s.As2, v.fcd, v.fyd};
}

OutlinePoint ResultantModel::resultant(StrainPlane p) const
{
    const auto steelStress = [this](long double eps) {
        const long double sigma = Es * eps;
        return sigma > fyd ? fyd : (sigma < -fyd ? -fyd : sigma);
    };
    const BlockIntegrals block = concreteBlock(H, p.eps_top * kPerParabolaEnd, p.eps_bot * kPerParabolaEnd);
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
