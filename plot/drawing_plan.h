#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <variant>
#include <vector>

#include "analysis/outline_check.h"
#include "analysis/point_check.h"
#include "plot/exchange_reader.h"
#include "plot/plot_mapping.h"

namespace verdalix {

struct Rgb {
    std::uint8_t red = 0;
    std::uint8_t green = 0;
    std::uint8_t blue = 0;
    bool operator==(const Rgb&) const = default;
};

namespace colours {
inline constexpr Rgb kBlue{0, 0, 255};
inline constexpr Rgb kRed{255, 0, 0};
inline constexpr Rgb kGreen{0, 128, 0};
inline constexpr Rgb kYellow{255, 255, 0};
inline constexpr Rgb kAqua{0, 255, 255};
inline constexpr Rgb kWhite{255, 255, 255};
inline constexpr Rgb kBlack{0, 0, 0};
inline constexpr Rgb kMagenta{255, 0, 255};
}  // namespace colours

struct Pen {
    int width = 1;
    Rgb colour;
    bool dashed = false;
    bool operator==(const Pen&) const = default;
};

struct TextFont {
    Rgb colour;
    int pointSize = 10;
    bool bold = false;
    bool operator==(const TextFont&) const = default;
};

struct LinePrimitive {
    std::int32_t x1 = 0, y1 = 0, x2 = 0, y2 = 0;
    Pen pen;
    bool operator==(const LinePrimitive&) const = default;
};

// Text with its top-left corner at (x, y); its character cells are filled black first.
struct TextPrimitive {
    std::int32_t x = 0, y = 0;
    std::string text;
    TextFont font;
    bool operator==(const TextPrimitive&) const = default;
};

using Primitive = std::variant<LinePrimitive, TextPrimitive>;

// What one press of the plot button draws, in order. When error is set, drawing
// stopped there: the items before it are drawn, then the error is reported.
struct DrawingPlan {
    std::vector<Primitive> items;
    std::optional<std::string> error;
};

inline constexpr const char* kPlotTitle = "DOMINIO N [KN] - M [KN*m]";

// The 36 elements of the picture, then for every checked point after the first (the
// design point, which the picture draws already) a magenta cross of the design cross's
// size and its number (its place in points, from 1) in a small font beside it, then the
// exact outline (closed) as a thin dashed aqua line. A mark or vertex that cannot be
// mapped or placed stops the plan as the design point does.
// The colours of a picture on a white background for documents: white becomes black,
// and yellow and aqua, faint on white, darker shades of themselves.
std::vector<Primitive> onWhiteBackground(std::vector<Primitive> items);

DrawingPlan planDrawing(const ExchangeValues& values, DrawingExtents extents, std::span<const PointCheck> points = {},
                        std::span<const OutlinePoint> exactOutline = {});

}  // namespace verdalix
