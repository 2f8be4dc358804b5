/*
 * Maps N-M values to integer pixel positions in a frame derived from the window extents, and
 * reports every arithmetic failure as a RunError. plotFrame fixes the axis ends and the origin.
 * plotPoints and plotPoint divide each value by its axis scale while float flags are checked,
 * convert the quotient to int64 by truncation or by rounding, and offset it from the origin with
 * overflow checks. y is subtracted so that positive M points up. valueLabel reuses the truncating
 * conversion to make short labels.
 */
#include "plot/plot_mapping.h"

#include <cmath>

#include "runtime/float_checks.h"
#include "runtime/run_error.h"

namespace verdalix {
namespace {

enum class Conversion { Truncate, Nearest };

long double checkedQuotient(long double value, long double scale)
{
    // Flags are cleared first, so throwOnFloatFlags sees only what this division raises, for
    // example division by zero when a scale is 0.
    clearFloatFlags();
    long double quotient = value / scale;
    floatBarrier(quotient);
    throwOnFloatFlags();
    return quotient;
}

// 2^63 as long double is exact; the range [-2^63, 2^63) is what an int64 holds.
constexpr long double kTwo63 = 9223372036854775808.0L;

std::int64_t toInt64(long double quotient, Conversion conversion)
{
    // Comparisons on NaN raise the invalid flag; nothing monitors it any more here.
    long double whole = conversion == Conversion::Truncate ? std::trunc(quotient) : std::nearbyint(quotient);
    // The test is written negated so that NaN, which fails both comparisons, also throws. -2^63 is
    // accepted and 2^63 is refused, because only the first fits in int64.
    if (!(whole >= -kTwo63 && whole < kTwo63))
        throw RunError(messages::kInvalidFloatOp);
    return static_cast<std::int64_t>(whole);
}

std::int64_t checkedAdd(std::int64_t a, std::int64_t b)
{
    std::int64_t sum = 0;
    // The builtin reports the overflow instead of letting the signed sum wrap.
    if (__builtin_add_overflow(a, b, &sum))
        throw RunError(messages::kArithmeticOverflow);
    return sum;
}

std::int64_t checkedSub(std::int64_t a, std::int64_t b)
{
    std::int64_t difference = 0;
    if (__builtin_sub_overflow(a, b, &difference))
        throw RunError(messages::kArithmeticOverflow);
    return difference;
}

PixelPoint mapPoint(long double N, long double M, const ExchangeValues& v, const PlotFrame& frame,
                    Conversion conversion)
{
    PixelPoint p;
    p.x = checkedAdd(frame.originX, toInt64(checkedQuotient(N, v.scaleN), conversion));
    // Screen y grows downward: with originY 300 and a quotient of 40, y is 260.
    p.y = checkedSub(frame.originY, toInt64(checkedQuotient(M, v.scaleM), conversion));
    return p;
}

}  // namespace

PlotFrame plotFrame(DrawingExtents extents)
{
    PlotFrame frame;
    // Each axis end lies 25 pixels inside the extents.
    frame.extentX = static_cast<std::int32_t>(extents.maxX) - 25;
    frame.extentY = static_cast<std::int32_t>(extents.maxY) - 25;
    // The quarter is taken first: extentX 614 gives 459, not 460.
    frame.originX = 3 * (frame.extentX / 4);
    // Integer halving: extentY 455 puts originY at 227.
    frame.originY = frame.extentY / 2;
    return frame;
}

PlotPoints plotPoints(const ExchangeValues& values, const PlotFrame& frame)
{
    PlotPoints points;
    // Truncation goes toward zero, so 12.9 pixels maps to 12 and -12.9 maps to -12.
    for (std::size_t i = 0; i < points.nodes.size(); ++i)
        points.nodes[i] = mapPoint(values.Nrd[i], values.Mrd[i], values, frame, Conversion::Truncate);
    // nearbyint in the default rounding mode sends halves to the even neighbour.
    points.design = mapPoint(values.Nsd, values.Msd, values, frame, Conversion::Nearest);
    return points;
}

PixelPoint plotPoint(long double N, long double M, const ExchangeValues& values, const PlotFrame& frame)
{
    return mapPoint(N, M, values, frame, Conversion::Nearest);
}

std::string valueLabel(long double value)
{
    const std::int64_t whole = toInt64(value, Conversion::Truncate);
    // The sign counts toward the six characters, so -1234567 gives "-12345"; shorter text is kept
    // whole.
    return std::to_string(whole).substr(0, 6);
}

}  // namespace verdalix
