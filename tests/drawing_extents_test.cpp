#include <gtest/gtest.h>

#include <QWidget>

#include <ostream>

#include "ui/drawing_extents.h"

using namespace verdalix;

namespace {

// Frames as a window manager gives them: QMargins take left, top, right, bottom.
struct ExtentsCase {
    const char* name;
    ExtentInputs inputs;
    int maxX;
    int maxY;
};

void PrintTo(const ExtentsCase& c, std::ostream* os) { *os << c.name; }

const QMargins kOpenboxNormal(1, 20, 1, 5);
const QMargins kOpenboxMaximised(0, 19, 0, 0);

}  // namespace

class MaximisedExtents : public testing::TestWithParam<ExtentsCase> {};

TEST_P(MaximisedExtents, AreTheClientAreaOfAMaximisedWindowLessOne)
{
    const DrawingExtents extents = maximisedExtents(GetParam().inputs);
    EXPECT_EQ(extents.maxX, GetParam().maxX);
    EXPECT_EQ(extents.maxY, GetParam().maxY);
}

// 1920 x 1080 less a title bar of 20 - 1 or a maximised top of 19: 1920 x 1061.
INSTANTIATE_TEST_SUITE_P(
    Frames, MaximisedExtents,
    testing::Values(
        ExtentsCase{"NormalWindowKeepsOnlyItsTitleBar", {{1920, 1080}, kOpenboxNormal, {}}, 1919, 1060},
        ExtentsCase{"MaximisedWindowLosesItsFrame", {{1920, 1080}, kOpenboxMaximised, kOpenboxMaximised}, 1919, 1060},
        ExtentsCase{
            "NormalWindowOnceAMaximisedOneWasSeen", {{1920, 1080}, kOpenboxNormal, kOpenboxMaximised}, 1919, 1060},
        ExtentsCase{"NoFrameTakesTheWholeArea", {{800, 600}, {}, {}}, 799, 599},
        ExtentsCase{"PanelAndBorders", {{1920, 1040}, {}, QMargins(4, 30, 4, 4)}, 1911, 1005},
        ExtentsCase{"TwiceTheDensity", {{3840, 2160}, kOpenboxNormal, {}}, 3839, 2140}),
    [](const testing::TestParamInfo<ExtentsCase>& info) { return std::string(info.param.name); });

// The offscreen platform has one screen of 800 x 800 pixels and gives every window a
// frame of 2 pixels on each side, maximised or not: without a maximised window the
// title bar is 2 - 2 = 0 and the client area 800 x 800; with one, 796 x 796. Whichever
// the first press learns, the next one keeps. The parameter: maximised at first.
class OffscreenExtents : public testing::TestWithParam<bool> {
protected:
    void SetUp() override { setWindowFramesOverride(std::nullopt); }
    void TearDown() override { setWindowFramesOverride(std::nullopt); }
    void showIn(bool maximised)
    {
        if (maximised)
            window.showMaximized();
        else
            window.showNormal();
    }
    QWidget window;
};

TEST_P(OffscreenExtents, StayTheSameInEitherStateOfTheWindow)
{
    const int expected = GetParam() ? 795 : 799;
    showIn(GetParam());
    const DrawingExtents first = drawingExtents(window);
    showIn(!GetParam());
    const DrawingExtents second = drawingExtents(window);
    EXPECT_EQ(first.maxX, expected);
    EXPECT_EQ(first.maxY, expected);
    EXPECT_EQ(second.maxX, expected);
    EXPECT_EQ(second.maxY, expected);
}

INSTANTIATE_TEST_SUITE_P(FirstPress, OffscreenExtents, testing::Values(false, true),
                         [](const testing::TestParamInfo<bool>& info) {
                             return std::string(info.param ? "Maximised" : "Normal");
                         });
