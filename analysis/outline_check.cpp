#include "analysis/outline_check.h"

#include <algorithm>
#include <cmath>

namespace verdalix {
namespace {

enum class Place { Inside, OnOutline, Outside, NotDeterminable };

bool finite(OutlinePoint p) { return std::isfinite(p.N) && std::isfinite(p.M); }

bool allFinite(std::span<const OutlinePoint> outline)
{
    return std::all_of(outline.begin(), outline.end(), [](OutlinePoint v) { return finite(v); });
}

// (b - a) x (p - a): positive when p lies left of the edge a -> b.
long double crossOfEdge(OutlinePoint a, OutlinePoint b, OutlinePoint p)
{
    return (b.N - a.N) * (p.M - a.M) - (p.N - a.N) * (b.M - a.M);
}

// u x v of two vectors from the origin.
long double cross(OutlinePoint u, OutlinePoint v) { return u.N * v.M - u.M * v.N; }

long double dot(OutlinePoint u, OutlinePoint v) { return u.N * v.N + u.M * v.M; }

bool withinBox(OutlinePoint a, OutlinePoint b, OutlinePoint p)
{
    return std::min(a.N, b.N) <= p.N && p.N <= std::max(a.N, b.N) && std::min(a.M, b.M) <= p.M &&
           p.M <= std::max(a.M, b.M);
}

// Sunday's winding number: an edge counts when it crosses the horizontal through p,
// upward with p on its left (+1) or downward with p on its right (-1); the half-open
// test on M counts a vertex on that horizontal once.
Place locate(OutlinePoint p, std::span<const OutlinePoint> outline)
{
    if (!finite(p) || !allFinite(outline))
        return Place::NotDeterminable;
    long winding = 0;
    const std::size_t n = outline.size();
    for (std::size_t i = 0; i < n; ++i) {
        const OutlinePoint a = outline[i];
        const OutlinePoint b = outline[i + 1 == n ? 0 : i + 1];
        const long double side = crossOfEdge(a, b, p);
        // An overflow makes the side infinite or NaN, and then its sign means nothing.
        if (!std::isfinite(side))
            return Place::NotDeterminable;
        if (side == 0.0L && withinBox(a, b, p))
            return Place::OnOutline;
        if (a.M <= p.M) {
            if (b.M > p.M && side > 0.0L)
                ++winding;
        } else if (b.M <= p.M && side < 0.0L) {
            --winding;
        }
    }
    return winding != 0 ? Place::Inside : Place::Outside;
}

}  // namespace

std::array<OutlinePoint, kNodeCount> domainOutline(const DomainTable& table)
{
    std::array<OutlinePoint, kNodeCount> outline;
    for (int k = 1; k <= kNodeCount; ++k)
        outline[static_cast<std::size_t>(k - 1)] = {table.node(k).Nrd, table.node(k).Mrd};
    return outline;
}

OutlineVerdict checkOutline(OutlinePoint point, std::span<const OutlinePoint> outline)
{
    switch (locate(point, outline)) {
    case Place::Inside:
    case Place::OnOutline:
        return OutlineVerdict::Inside;
    case Place::Outside:
        return OutlineVerdict::Outside;
    case Place::NotDeterminable:
        break;
    }
    return OutlineVerdict::NotDeterminable;
}

OutlineVerdict checkOutline(OutlinePoint point, const DomainTable& table)
{
    const auto outline = domainOutline(table);
    return checkOutline(point, std::span<const OutlinePoint>(outline));
}

std::optional<long double> utilisationFactor(OutlinePoint point, std::span<const OutlinePoint> outline)
{
    if (!finite(point))
        return std::nullopt;
    const Place origin = locate({0.0L, 0.0L}, outline);
    if (point.N == 0.0L && point.M == 0.0L) {
        if (origin == Place::Inside || origin == Place::OnOutline)
            return 0.0L;
        return std::nullopt;
    }
    if (origin != Place::Inside)
        return std::nullopt;

    // The side of each vertex against the line through O along the point, computed once
    // per vertex so that two edges meeting at a vertex agree on it: no crossing slips
    // between them.
    const long double pp = dot(point, point);
    if (!std::isfinite(pp))
        return std::nullopt;
    const std::size_t n = outline.size();
    std::optional<long double> first;
    bool undecided = false;
    const auto consider = [&](long double t) {
        if (!std::isfinite(t))
            undecided = true;
        else if (t > 0.0L && (!first || t < *first))
            first = t;
    };
    long double sideA = cross(point, outline[n - 1]);
    for (std::size_t i = 0; i < n && !undecided; ++i) {
        const OutlinePoint a = outline[i == 0 ? n - 1 : i - 1];
        const OutlinePoint b = outline[i];
        const long double sideB = cross(point, b);
        if (!std::isfinite(sideA) || !std::isfinite(sideB))
            return std::nullopt;
        if ((sideA > 0.0L && sideB > 0.0L) || (sideA < 0.0L && sideB < 0.0L)) {
            // The edge stays on one side of the line.
        } else if (sideA == 0.0L && sideB == 0.0L) {
            // The edge lies on the line: its nearer end is where the ray meets it.
            consider(dot(a, point) / pp);
            consider(dot(b, point) / pp);
        } else {
            // t P = a + u (b - a) solved by cross products; the sides differ, so the
            // divisor is not zero.
            consider(cross(a, b) / (sideB - sideA));
        }
        sideA = sideB;
    }
    if (undecided || !first || !std::isfinite(1.0L / *first))
        return std::nullopt;
    return 1.0L / *first;
}

std::optional<long double> utilisationFactor(OutlinePoint point, const DomainTable& table)
{
    const auto outline = domainOutline(table);
    return utilisationFactor(point, std::span<const OutlinePoint>(outline));
}

}  // namespace verdalix
