/*
 * Finds the N and M scales, in value per pixel, that bring every finite outline node, checked
 * point and extra outline vertex inside a frame with a kFitMargin border, while keeping the origin
 * where the frame has it. AxisFit keeps a running maximum for one axis, comparing each value with
 * the pixel room on its own side of the origin. fittedScales passes all three point groups through
 * one AxisFit per axis. fittedExchangeValues builds those groups from ExchangeValues and returns a
 * copy of them carrying the new scales.
 */
#include "plot/fitted_mapping.h"

#include <vector>

#include <algorithm>
#include <array>
#include <cmath>

namespace verdalix {
namespace {

// The largest value per pixel that one axis asks for.
class AxisFit {
public:
    // A room below one pixel is raised to one, so a divisor is never zero or negative: with width
    // 1000 and originX 980, the right room is 950 - 980 = -30, which becomes 1.
    AxisFit(long double positiveRoom, long double negativeRoom)
        : m_positiveRoom(std::max(positiveRoom, 1.0L)), m_negativeRoom(std::max(negativeRoom, 1.0L))
    {
    }

    void add(long double value)
    {
        // NaN and infinities are skipped and leave the scale as it was.
        if (!std::isfinite(value))
            return;
        // A positive value is divided by the positive room and a negative value by the negative
        // room, using its size; zero gives ratio 0. Room 200 and value 1000 ask for 5 per pixel.
        const long double ratio = value > 0.0L ? value / m_positiveRoom : -value / m_negativeRoom;
        m_scale = std::max(m_scale, ratio);
    }
    // With no finite value off zero the maximum stays 0 and 1 is returned, so a scale from here is
    // always positive.
    long double scale() const { return m_scale > 0.0L ? m_scale : 1.0L; }

private:
    long double m_positiveRoom;
    long double m_negativeRoom;
    long double m_scale = 0.0L;
};

}  // namespace

PlotFrame frameOfExtents(std::int32_t extentX, std::int32_t extentY)
{
    // Uses the same integer steps as plotFrame but takes the extents as given, without subtracting
    // 25.
    return PlotFrame{extentX, extentY, 3 * (extentX / 4), extentY / 2};
}

PlotScales fittedScales(const PlotFrame& frame, std::span<const OutlinePoint> outline,
                        std::span<const OutlinePoint> points, std::span<const OutlinePoint> extraOutline)
{
    const long double width = frame.extentX, height = frame.extentY;
    // low and high mark where the usable band starts and ends. With width 1000 and originX 750,
    // positive N gets 950 - 750 = 200 pixels and negative N gets 750 - 50 = 700.
    const long double low = kFitMargin, high = 1.0L - kFitMargin;
    // Positive N goes right, positive M goes up.
    AxisFit n(high * width - frame.originX, frame.originX - low * width);
    // Pixel y grows downward, so positive M uses the room above the origin and negative M the room
    // below it.
    AxisFit m(frame.originY - low * height, high * height - frame.originY);
    // Only maxima are kept, so neither the order of the groups nor the order of the points changes
    // the result.
    for (std::span<const OutlinePoint> group : {outline, points, extraOutline}) {
        for (const OutlinePoint& point : group) {
            n.add(point.N);
            m.add(point.M);
        }
    }
    return PlotScales{n.scale(), m.scale()};
}

ExchangeValues fittedExchangeValues(const ExchangeValues& values, DrawingExtents extents,
                                    std::span<const OutlinePoint> furtherPoints,
                                    std::span<const OutlinePoint> extraOutline)
{
    std::array<OutlinePoint, kNodeCount> outline;
    for (std::size_t i = 0; i < outline.size(); ++i)
        outline[i] = OutlinePoint{values.Nrd[i], values.Mrd[i]};
    // The design point goes first and the further points follow it.
    std::vector<OutlinePoint> points{{values.Nsd, values.Msd}};
    points.insert(points.end(), furtherPoints.begin(), furtherPoints.end());
    // The frame comes from plotFrame(extents), which is the same frame that plotPoints receives
    // for these extents.
    const PlotScales scales = fittedScales(plotFrame(extents), outline, points, extraOutline);
    // The copy keeps every other field, and only the two scales are replaced.
    ExchangeValues fitted = values;
    fitted.scaleN = scales.scaleN;
    fitted.scaleM = scales.scaleM;
    return fitted;
}

}  // namespace verdalix
