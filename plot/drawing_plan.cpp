#include "plot/drawing_plan.h"

#include <limits>

#include "runtime/run_error.h"

namespace verdalix {
namespace {

__extension__ using Wide = __int128;

std::int32_t coordinate(Wide value)
{
    if (value < std::numeric_limits<std::int32_t>::min() || value > std::numeric_limits<std::int32_t>::max())
        throw RunError(messages::kRangeCheck);
    return static_cast<std::int32_t>(value);
}

// Pen and font as the canvas holds them between elements.
class Canvas {
public:
    explicit Canvas(std::vector<Primitive>& items) : m_items(items) {}

    Pen pen;
    TextFont font;

    void line(Wide x1, Wide y1, Wide x2, Wide y2)
    {
        m_items.push_back(LinePrimitive{coordinate(x1), coordinate(y1), coordinate(x2), coordinate(y2), pen});
    }
    void text(Wide x, Wide y, std::string text)
    {
        m_items.push_back(TextPrimitive{coordinate(x), coordinate(y), std::move(text), font});
    }

private:
    std::vector<Primitive>& m_items;
};

void drawAll(Canvas& c, const ExchangeValues& v, DrawingExtents extents, std::span<const PointCheck> points,
             std::span<const OutlinePoint> exactOutline)
{
    const PlotFrame f = plotFrame(extents);
    const Wide ex = f.extentX, ey = f.extentY, ox = f.originX, oy = f.originY;

    // 1-6 axes and arrow heads
    c.pen = Pen{1, colours::kBlue, false};
    c.line(0, oy, ex, oy);
    c.line(ox, 0, ox, ey);
    c.line(ex, oy, ex - 25, oy - 25);
    c.line(ex, oy, ex - 25, oy + 25);
    c.line(ox, 0, ox + 25, 25);
    c.line(ox, 0, ox - 25, 25);

    // The points come after the axes, so a failing point leaves the axes drawn.
    const PlotPoints p = plotPoints(v, f);
    const auto node = [&p](int k) { return p.nodes[static_cast<std::size_t>(k - 1)]; };

    // 7-18 outline, closed from node 12 back to node 1
    c.pen = Pen{2, colours::kRed, false};
    for (int k = 1; k <= kNodeCount; ++k) {
        const PixelPoint from = node(k);
        const PixelPoint to = node(k == kNodeCount ? 1 : k + 1);
        c.line(from.x, from.y, to.x, to.y);
    }

    // 19-20 design point cross
    c.pen = Pen{2, colours::kGreen, false};
    const Wide dx = p.design.x, dy = p.design.y;
    c.line(dx, dy - 10, dx, dy + 10);
    c.line(dx - 10, dy, dx + 10, dy);

    // 21-23 title and axis names
    c.font = TextFont{colours::kYellow, 20, true};
    c.text(10, 50, kPlotTitle);
    c.font.colour = colours::kAqua;
    c.font.pointSize = 30;
    c.text(ex - 40, oy + 50, "N");
    c.text(ox + 40, 5, "M");

    // 24-31 guides of nodes 4, 10, 1 and 7 with their values
    c.font.pointSize = 15;
    c.font.colour = colours::kWhite;
    c.pen = Pen{1, colours::kWhite, true};
    const PixelPoint n4 = node(4), n10 = node(10), n1 = node(1), n7 = node(7);
    c.line(n4.x, n4.y, ox, n4.y);
    c.text(ox + 5, Wide{n4.y} - 15, valueLabel(v.Mrd[3]));
    c.line(n10.x, n10.y, ox, n10.y);
    c.text(ox + 5, Wide{n10.y} - 15, valueLabel(v.Mrd[9]));
    c.line(n1.x, n1.y, n1.x, oy);
    c.text(n1.x, oy + 5, valueLabel(v.Nrd[0]));
    c.line(n7.x, n7.y, n7.x, oy);
    c.text(Wide{n7.x} - 5, oy + 5, valueLabel(v.Nrd[6]));

    // 32-35 design values
    c.font = TextFont{colours::kGreen, 20, true};
    c.text(20, ey - 100, "Nsd [KN]: ");
    c.text(225, ey - 100, valueLabel(v.Nsd));
    c.text(20, ey - 60, "Msd [KN*m]: ");
    c.text(225, ey - 60, valueLabel(v.Msd));
    // 36 the pen is left solid
    c.pen.dashed = false;

    // The further points come last, so that they leave the picture above unchanged.
    for (std::size_t i = 1; i < points.size(); ++i) {
        const PixelPoint at = plotPoint(points[i].load.N, points[i].load.M, v, f);
        const Wide x = at.x, y = at.y;
        c.pen = Pen{2, colours::kMagenta, false};
        c.line(x, y - 10, x, y + 10);
        c.line(x - 10, y, x + 10, y);
        // Below right of the centre, between the arms, so the cross stays whole.
        c.font = TextFont{colours::kMagenta, 12, true};
        c.text(x + 5, y + 5, std::to_string(i + 1));
    }

    // The exact outline last of all, thin and dashed, so that it hides nothing it crosses.
    c.pen = Pen{1, colours::kAqua, true};
    for (std::size_t i = 0; i < exactOutline.size(); ++i) {
        const OutlinePoint& to = exactOutline[(i + 1) % exactOutline.size()];
        const PixelPoint a = plotPoint(exactOutline[i].N, exactOutline[i].M, v, f);
        const PixelPoint b = plotPoint(to.N, to.M, v, f);
        c.line(a.x, a.y, b.x, b.y);
    }
}

}  // namespace

std::vector<Primitive> onWhiteBackground(std::vector<Primitive> items)
{
    const auto onWhite = [](Rgb colour) {
        if (colour == colours::kWhite)
            return colours::kBlack;
        if (colour == colours::kYellow)
            return Rgb{160, 120, 0};
        if (colour == colours::kAqua)
            return Rgb{0, 128, 128};
        return colour;
    };
    for (Primitive& item : items) {
        if (auto* line = std::get_if<LinePrimitive>(&item))
            line->pen.colour = onWhite(line->pen.colour);
        else
            std::get<TextPrimitive>(item).font.colour = onWhite(std::get<TextPrimitive>(item).font.colour);
    }
    return items;
}

DrawingPlan planDrawing(const ExchangeValues& values, DrawingExtents extents, std::span<const PointCheck> points,
                        std::span<const OutlinePoint> exactOutline)
{
    DrawingPlan plan;
    Canvas canvas(plan.items);
    try {
        drawAll(canvas, values, extents, points, exactOutline);
    } catch (const RunError& error) {
        plan.error = error.what();
    }
    return plan;
}

}  // namespace verdalix
