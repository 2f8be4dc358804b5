#include "analysis/exact_domain.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <limits>

namespace verdalix {
namespace {

using namespace constants;

// The concrete reaches fcd at this strain and holds it up to eps_cu.
constexpr long double kParabolaEnd = -0.002L;

// Strains in units of the parabola's end: u = eps / -0.002.
constexpr long double kPerParabolaEnd = -500.0L;

// A step is split at most this often, into at most kMaxSplit parts, and the tracing
// stops splitting after kMaxEvaluations planes: a tolerance below the arithmetic's reach,
// where the parts' planes no longer differ, still ends soon.
constexpr int kMaxDepth = 24;
constexpr long double kMaxSplit = 64.0L;
constexpr std::size_t kMaxEvaluations = std::size_t{1} << 18;

constexpr long double kNaN = std::numeric_limits<long double>::quiet_NaN();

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

struct Model {
    long double b;
    long double H;
    long double halfH;
    long double z1;  // depth of layer 1
    long double z2;  // depth of layer 2
    long double r1;  // z1 / H
    long double r2;  // z2 / H
    long double As1;
    long double As2;
    long double fcd;
    long double fyd;

    static Model of(const SectionData& s, const DesignValues& v)
    {
        const long double z2 = s.H - s.c2;
        return Model{s.b, s.H, 0.5L * s.H, s.c1, z2, s.c1 / s.H, z2 / s.H, s.As1, s.As2, v.fcd, v.fyd};
    }

    long double steelStress(long double eps) const
    {
        const long double sigma = Es * eps;
        return sigma > fyd ? fyd : (sigma < -fyd ? -fyd : sigma);
    }

    // The strain at a fraction r of the depth.
    static long double strainAt(StrainPlane p, long double r) { return p.eps_top + (p.eps_bot - p.eps_top) * r; }

    OutlinePoint resultant(StrainPlane p) const
    {
        const BlockIntegrals block = concreteBlock(H, p.eps_top * kPerParabolaEnd, p.eps_bot * kPerParabolaEnd);
        const long double Fc = -fcd * b * block.area;
        const long double Mc = -fcd * b * block.moment;
        const long double Fs1 = As1 * steelStress(strainAt(p, r1));
        const long double Fs2 = As2 * steelStress(strainAt(p, r2));
        return OutlinePoint{(Fc + Fs1 + Fs2) * kForceScale,
                            (Mc + Fs1 * (z1 - halfH) + Fs2 * (z2 - halfH)) * kMomentScale};
    }
};

StrainPlane between(StrainPlane a, StrainPlane b, long double t)
{
    return StrainPlane{a.eps_top + t * (b.eps_top - a.eps_top), a.eps_bot + t * (b.eps_bot - a.eps_bot)};
}

struct Sample {
    StrainPlane plane;
    OutlinePoint point;
};

// Six corners in strain space, each side a turn about one pivot, so that the strain at
// every depth is linear along a side: uniform tension, top edge at eps_cu with the lower
// layer at eps_su, top edge at eps_cu with zero at the bottom, uniform -0.002, and the
// mirrored two on the side of negative moments.
std::array<StrainPlane, 6> ultimateCorners(const SectionData& s)
{
    const long double H = s.H;
    const long double lowerLayer = std::max(s.c1, H - s.c2);
    const long double upperLayer = std::min(s.c1, H - s.c2);
    const long double cu = s.eps_cu;
    const long double su = s.eps_su;
    return {{
        {su, su},
        {cu, cu + (su - cu) * (H / lowerLayer)},
        {cu, 0.0L},
        {kParabolaEnd, kParabolaEnd},
        {0.0L, cu},
        {cu + (su - cu) * (H / (H - upperLayer)), cu},
    }};
}

// Where along a side a layer starts or stops yielding, or an edge passes 0 or -0.002:
// the curve bends sharply there, so each becomes a vertex of its own.
int sideBreaks(const Model& m, StrainPlane a, StrainPlane b, long double (&t)[8])
{
    const long double epsYield = m.fyd / Es;
    struct Level {
        long double r;
        long double eps;
    };
    const Level levels[] = {{m.r1, epsYield}, {m.r1, -epsYield},    {m.r2, epsYield}, {m.r2, -epsYield},
                            {0.0L, 0.0L},     {0.0L, kParabolaEnd}, {1.0L, 0.0L},     {1.0L, kParabolaEnd}};
    int n = 0;
    for (const Level& level : levels) {
        const long double ea = Model::strainAt(a, level.r);
        const long double eb = Model::strainAt(b, level.r);
        if ((ea < level.eps && level.eps < eb) || (eb < level.eps && level.eps < ea)) {
            // Insertion in order, dropping a break met twice.
            const long double value = (level.eps - ea) / (eb - ea);
            int i = n;
            while (i > 0 && t[i - 1] > value)
                --i;
            if (i > 0 && t[i - 1] == value)
                continue;
            for (int j = n; j > i; --j)
                t[j] = t[j - 1];
            t[i] = value;
            ++n;
        }
    }
    return n;
}

struct Tracer {
    const Model& model;
    long double scaleN;
    long double scaleM;
    long double tolerance;
    std::vector<OutlinePoint>& outline;
    std::size_t evaluations = 0;

    void add(OutlinePoint p)
    {
        if (outline.empty() || !(outline.back() == p))
            outline.push_back(p);
    }

    Sample at(StrainPlane plane)
    {
        ++evaluations;
        return Sample{plane, model.resultant(plane)};
    }

    // Splits the step from a to b while the curve at its middle m strays further from the
    // chord's middle than the tolerance. The stray grows with the square of the step, so
    // the step is cut into as many equal parts as that predicts, not merely halved.
    void step(const Sample& a, const Sample& m, const Sample& b, int depth)
    {
        const long double dN = (m.point.N - 0.5L * (a.point.N + b.point.N)) * scaleN;
        const long double dM = (m.point.M - 0.5L * (a.point.M + b.point.M)) * scaleM;
        const long double stray = std::sqrt(dN * dN + dM * dM);
        if (!(stray > tolerance) || depth >= kMaxDepth || evaluations >= kMaxEvaluations) {
            add(b.point);
            return;
        }
        const int parts = static_cast<int>(std::clamp(std::ceil(std::sqrt(stray / tolerance)), 2.0L, kMaxSplit));
        const long double width = 1.0L / static_cast<long double>(parts);
        Sample from = a;
        for (int i = 1; i <= parts; ++i) {
            const long double t = static_cast<long double>(i) * width;
            const Sample to = i == parts ? b : (2 * i == parts ? m : at(between(a.plane, b.plane, t)));
            step(from, at(between(a.plane, b.plane, t - 0.5L * width)), to, depth + 1);
            from = to;
        }
    }
};

bool finite(OutlinePoint p) { return std::isfinite(p.N) && std::isfinite(p.M); }

// The points' signed distances outside the outline in one pass over its edges, each
// coordinate divided by the extent; NaN for a point that is not finite.
template <std::size_t Count>
std::array<long double, Count> signedDistances(std::span<const OutlinePoint> outline, OutlineExtent extent,
                                               const std::array<OutlinePoint, Count>& points)
{
    std::array<long double, Count> distances;
    distances.fill(kNaN);
    if (outline.size() < 3 || !std::isfinite(extent.N) || !std::isfinite(extent.M) || !(extent.N > 0.0L) ||
        !(extent.M > 0.0L))
        return distances;
    const long double scaleN = 1.0L / extent.N;
    const long double scaleM = 1.0L / extent.M;
    for (std::size_t k = 0; k < Count; ++k) {
        if (!finite(points[k]))
            continue;
        const long double px = points[k].N * scaleN;
        const long double py = points[k].M * scaleM;
        // The nearest of the vertices and of the feet of perpendiculars inside an edge.
        long double nearest2 = std::numeric_limits<long double>::infinity();
        int winding = 0;
        long double ax = outline.back().N * scaleN - px;
        long double ay = outline.back().M * scaleM - py;
        for (const OutlinePoint& vertex : outline) {
            const long double bx = vertex.N * scaleN - px;
            const long double by = vertex.M * scaleM - py;
            const long double ex = bx - ax;
            const long double ey = by - ay;
            nearest2 = std::min(nearest2, ax * ax + ay * ay);
            // Seen from the point: a at -w, so the foot lies inside where -a.e is in (0, |e|^2).
            const long double along = -(ex * ax + ey * ay);
            if (along > 0.0L) {
                const long double length2 = ex * ex + ey * ey;
                if (along < length2) {
                    const long double cross = ex * ay - ey * ax;
                    nearest2 = std::min(nearest2, cross * cross / length2);
                }
            }
            // Crossings of the rightward ray, with their sense: the nonzero winding rule.
            if (ay <= 0.0L) {
                if (by > 0.0L && ex * ay - ey * ax < 0.0L)
                    ++winding;
            } else if (by <= 0.0L && ex * ay - ey * ax > 0.0L) {
                --winding;
            }
            ax = bx;
            ay = by;
        }
        const long double distance = std::sqrt(nearest2);
        distances[k] = distance == 0.0L ? 0.0L : (winding != 0 ? -distance : distance);
    }
    return distances;
}

}  // namespace

OutlinePoint sectionResultant(const SectionData& section, const DesignValues& design, StrainPlane plane)
{
    return Model::of(section, design).resultant(plane);
}

bool exactDomainDeterminable(const SectionData& s, const DesignValues& v)
{
    for (const long double value : {s.b, s.H, s.c1, s.c2, s.As1, s.As2, s.eps_cu, s.eps_su, v.fcd, v.fyd}) {
        if (!std::isfinite(value))
            return false;
    }
    return s.b > 0.0L && s.H > 0.0L && v.fcd > 0.0L && v.fyd >= 0.0L && s.As1 >= 0.0L && s.As2 >= 0.0L &&
           s.eps_su > 0.0L && s.eps_cu <= kParabolaEnd && s.c1 >= 0.0L && s.c1 < s.H && s.c2 >= 0.0L && s.c2 < s.H;
}

std::vector<OutlinePoint> exactOutline(const SectionData& section, const DesignValues& design, long double tolerance)
{
    std::vector<OutlinePoint> outline;
    if (!exactDomainDeterminable(section, design) || !std::isfinite(tolerance) || !(tolerance > 0.0L))
        return outline;
    const Model model = Model::of(section, design);
    const std::array<StrainPlane, 6> corners = ultimateCorners(section);

    // First a coarse pass: the corners, the breaks and the middle of each piece between
    // them. Its extent, never larger than the final one, scales the refinement.
    Tracer tracer{model, 0.0L, 0.0L, tolerance, outline};
    Sample samples[2 * 6 * 9 + 2];
    int count = 0;
    for (std::size_t side = 0; side < corners.size(); ++side) {
        const StrainPlane a = corners[side];
        const StrainPlane b = corners[(side + 1) % corners.size()];
        long double breaks[8];
        const int n = sideBreaks(model, a, b, breaks);
        long double from = 0.0L;
        for (int i = 0; i <= n; ++i) {
            const long double to = i < n ? breaks[i] : 1.0L;
            samples[count++] = tracer.at(between(a, b, from));
            samples[count++] = tracer.at(between(a, b, 0.5L * (from + to)));
            from = to;
        }
    }
    samples[count] = samples[0];

    long double minN = samples[0].point.N, maxN = minN;
    long double minM = samples[0].point.M, maxM = minM;
    for (int i = 1; i < count; ++i) {
        minN = std::min(minN, samples[i].point.N);
        maxN = std::max(maxN, samples[i].point.N);
        minM = std::min(minM, samples[i].point.M);
        maxM = std::max(maxM, samples[i].point.M);
    }
    const long double extentN = maxN - minN;
    const long double extentM = maxM - minM;
    if (!std::isfinite(extentN) || !std::isfinite(extentM) || !(extentN > 0.0L) || !(extentM > 0.0L))
        return outline;
    tracer.scaleN = 1.0L / extentN;
    tracer.scaleM = 1.0L / extentM;

    // Usual sections take 2 to 3 / sqrt(tolerance) vertices; one reservation covers them.
    const long double expected = 4.0L / std::sqrt(tolerance);
    outline.reserve(static_cast<std::size_t>(std::clamp(expected, 64.0L, static_cast<long double>(kMaxEvaluations))));
    tracer.add(samples[0].point);
    for (int i = 0; i < count; i += 2)
        tracer.step(samples[i], samples[i + 1], samples[i + 2], 0);

    // The last steps come back to uniform tension, which the first vertex already is.
    while (outline.size() > 1 && outline.back() == outline.front())
        outline.pop_back();
    if (!std::all_of(outline.begin(), outline.end(), finite))
        outline.clear();
    return outline;
}

OutlineExtent outlineExtent(std::span<const OutlinePoint> outline)
{
    if (outline.empty())
        return OutlineExtent{};
    long double minN = outline[0].N, maxN = minN;
    long double minM = outline[0].M, maxM = minM;
    for (const OutlinePoint& p : outline) {
        minN = std::min(minN, p.N);
        maxN = std::max(maxN, p.N);
        minM = std::min(minM, p.M);
        maxM = std::max(maxM, p.M);
    }
    return OutlineExtent{maxN - minN, maxM - minM};
}

long double distanceOutside(std::span<const OutlinePoint> outline, OutlineExtent extent, OutlinePoint point)
{
    return signedDistances(outline, extent, std::array<OutlinePoint, 1>{point})[0];
}

std::optional<std::array<long double, kNodeCount>> nodeDistancesOutside(std::span<const OutlinePoint> outline,
                                                                        const DomainTable& table)
{
    const OutlineExtent extent = outlineExtent(outline);
    if (outline.size() < 3 || !(extent.N > 0.0L) || !(extent.M > 0.0L))
        return std::nullopt;
    std::array<OutlinePoint, kNodeCount> nodes;
    for (std::size_t i = 0; i < nodes.size(); ++i)
        nodes[i] = OutlinePoint{table.nodes[i].Nrd, table.nodes[i].Mrd};
    return signedDistances(outline, extent, nodes);
}

std::string distancePercentText(long double distance)
{
    // to_chars writes "." whatever the user's locale; the buffer holds any long double.
    char percent[std::numeric_limits<long double>::max_exponent10 + 32];
    const auto written =
        std::to_chars(percent, percent + sizeof percent, distance * 100.0L, std::chars_format::fixed, 1);
    std::string text(percent, written.ptr);
    // A node on the outline may come out a hair inside: no "-0.0".
    return text == "-0.0" ? "0.0" : text;
}

std::string exactNodeWarning(int node, long double distance)
{
    char number[16];
    const auto numbered = std::to_chars(number, number + sizeof number, node);
    std::string text = "nodo ";
    text.append(number, numbered.ptr);
    text += ": ";
    text += distancePercentText(distance);
    text += " % fuori dal dominio esatto";
    return text;
}

std::vector<std::string> exactNodeWarnings(const std::array<long double, kNodeCount>& distances)
{
    std::vector<std::string> warnings;
    for (int k = 1; k <= kNodeCount; ++k) {
        const long double distance = distances[static_cast<std::size_t>(k - 1)];
        if (distance > kExactNodeWarningLimit)
            warnings.push_back(exactNodeWarning(k, distance));
    }
    return warnings;
}

}  // namespace verdalix
