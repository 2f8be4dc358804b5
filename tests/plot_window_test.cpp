/*
 * Drives the N-M plot window through its redraw button, keys, actions and window states, and
 * checks its picture pixel by pixel against the mapping with origin (459, 227). Most tests first
 * write an exchange file from an ExchangeValues, usually the reference domain altered by
 * fixture(), which a press then reads back. ScriptedDialogs records the boxes shown and answers
 * the file dialogs of the save actions. The fixture fixes the drawing extents at 639 x 479 before
 * the window is built, except where StateOfTheWindow replaces that with simulated window frames.
 * Pictures are taken from the canvas's stored picture, from grabs of the screen, and from PNG, SVG
 * and PDF files, some read back with external tools.
 */
#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QFile>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QTest>
#include <QXmlStreamReader>

#include <algorithm>
#include <climits>
#include <cstdlib>
#include <memory>

#include "gui_support.h"
#include "output/domain_files.h"
#include "plot/exchange_reader.h"
#include "scripted_dialogs.h"
#include "test_support.h"
#include "ui/drawing_extents.h"
#include "ui/plot_window.h"

using namespace verdalix;
using test::BoxKind;

namespace {

using test::kErrorBoxLines;

// DomainTable numbers nodes from 1 to kNodeCount while the ExchangeValues arrays start at 0, hence
// k - 1. The press reads this file, so it must be written before press().
void writeExchange(const ExchangeValues& v)
{
    SectionData section;
    section.Nsd = v.Nsd;
    section.Msd = v.Msd;
    section.scaleN = v.scaleN;
    section.scaleM = v.scaleM;
    DomainTable table;
    for (int k = 1; k <= kNodeCount; ++k) {
        table.node(k).Nrd = v.Nrd[static_cast<std::size_t>(k - 1)];
        table.node(k).Mrd = v.Mrd[static_cast<std::size_t>(k - 1)];
    }
    WriteExchangeFile(section, table);
}

// The reference domain with the design point moved on screen, (219, 127), and node 4
// just below the N axis so that its label's cell lies over the axis.
ExchangeValues fixture()
{
    ExchangeValues v = parseExchangeData(test::readBytes(test::dataFile("reference.tmp")));
    v.Msd = 100;
    v.Mrd[3] = -8.5L;
    return v;
}

// Accepts any pixel of the 3 x 3 block around (x, y), so a sloping line whose expected point falls
// half a pixel off still matches.
bool near(const QImage& image, int x, int y, QColor colour)
{
    for (int dy = -1; dy <= 1; ++dy)
        for (int dx = -1; dx <= 1; ++dx)
            if (image.pixelColor(x + dx, y + dy) == colour)
                return true;
    return false;
}

// Scans every pixel, so a false result proves the colour is absent from the whole image.
bool anyPixel(const QImage& image, QColor colour)
{
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            if (image.pixelColor(x, y) == colour)
                return true;
    return false;
}

class PlotWindow : public testing::Test {
protected:
    void SetUp() override
    {
        // Set before the window is built so that drawing uses the 639 x 479 extents of the mapping
        // tests; TearDown clears the override again.
        setDrawingExtentsOverride(DrawingExtents{639, 479});
        window = std::make_unique<TForm2>(dialogs);
        window->show();
    }
    void TearDown() override { setDrawingExtentsOverride(std::nullopt); }
    template <typename W>
    W* find(const char* name) const
    {
        return test::findControl<W>(window.get(), name);
    }
    void press() { QTest::mouseClick(find<QPushButton>("DisegnaForm2"), Qt::LeftButton); }
    // Stays null until a draw succeeds, and also after a failed read, as the error tests check.
    QImage picture() const { return find<PlotCanvas>("PlotCanvas")->picture(); }

    // Members are destroyed in reverse order: window first, then the dialogs it was built with,
    // then dir.
    test::ScratchDirectory dir;
    test::ScriptedDialogs dialogs;
    std::unique_ptr<TForm2> window;
};

const QColor kBlue(0, 0, 255), kRed(255, 0, 0), kGreen(0, 128, 0), kBlack(0, 0, 0);

}  // namespace

TEST_F(PlotWindow, DesignMatchesTheLayout)
{
    EXPECT_EQ(window->windowTitle(), "Dominio N-M [KN-KN*m]");
    EXPECT_EQ(window->pos(), QPoint(25, 409));
    EXPECT_EQ(window->size(), QSize(320, 240));
    EXPECT_EQ(find<QScrollArea>("ScrollArea")->viewport()->size(), QSize(303, 223));
    EXPECT_TRUE(find<QScrollArea>("ScrollArea")->horizontalScrollBar()->isVisible());
    EXPECT_TRUE(find<QScrollArea>("ScrollArea")->verticalScrollBar()->isVisible());
    // Scroll maxima are content minus viewport: PaintBox1 ends at 11 + 1895 = 1906 across and 56 +
    // 960 = 1016 down, less the 303 x 223 viewport.
    EXPECT_EQ(find<QScrollArea>("ScrollArea")->horizontalScrollBar()->maximum(), 1906 - 303);
    EXPECT_EQ(find<QScrollArea>("ScrollArea")->verticalScrollBar()->maximum(), 1016 - 223);
    EXPECT_EQ(window->palette().color(QPalette::Window), kBlack);
    EXPECT_EQ(find<QWidget>("PaintBox1")->geometry(), QRect(11, 56, 1895, 960));

    QPushButton* button = find<QPushButton>("DisegnaForm2");
    EXPECT_EQ(button->objectName(), "DisegnaForm2");
    EXPECT_EQ(button->geometry(), QRect(11, 8, 173, 32));
    EXPECT_EQ(button->text(), "RI-DISEGNA DOMINIO N-M");
    EXPECT_EQ(button->font().family(), "Times New Roman");
    EXPECT_EQ(button->font().pixelSize(), 13);
    EXPECT_TRUE(button->font().bold());
    EXPECT_EQ(button->palette().color(QPalette::Button), QColor(255, 255, 0));
    EXPECT_EQ(button->palette().color(QPalette::ButtonText), kRed);
    EXPECT_EQ(button->property("hint").toString(), "Premi per disegnare il Dominio N-M.");
    EXPECT_TRUE(button->toolTip().isEmpty());
}

TEST_F(PlotWindow, ItIsBlackUntilTheFirstPress)
{
    // grab renders what the screen shows, since picture() is still null here.
    const QImage shown = find<PlotCanvas>("PlotCanvas")->grab(QRect(300, 300, 50, 50)).toImage();
    EXPECT_FALSE(anyPixel(shown.convertToFormat(QImage::Format_RGB32), kBlue));
    EXPECT_EQ(shown.pixelColor(10, 10), kBlack);
    EXPECT_TRUE(picture().isNull());
}

TEST_F(PlotWindow, PressDrawsAxesOutlineCrossAndOpaqueLabels)
{
    // The N axis lies along y = 227 and the M axis along x = 459. The outline probe (151, 758) is
    // the midpoint of nodes 10 and 11, half a pixel off, hence near().
    writeExchange(fixture());
    press();
    EXPECT_TRUE(dialogs.shown.empty());
    const QImage image = picture();
    ASSERT_FALSE(image.isNull());
    EXPECT_GE(image.width(), 640);
    EXPECT_GE(image.height(), 480);
    EXPECT_EQ(image.pixelColor(100, 227), kBlue);  // N axis
    EXPECT_EQ(image.pixelColor(459, 400), kBlue);  // M axis
    EXPECT_TRUE(near(image, 151, 758, kRed));      // outline from node 10 (47, 808) to node 11 (256, 708)
    EXPECT_TRUE(near(image, 219, 120, kGreen));    // vertical stroke of the design cross
    EXPECT_TRUE(near(image, 212, 127, kGreen));    // horizontal stroke
    // The label of node 4 at (464, 220) covers the N axis with its black cell.
    EXPECT_NE(image.pixelColor(465, 227), kBlue);
    EXPECT_EQ(image.pixelColor(620, 227), kBlack);  // beyond the arrow head
}

TEST_F(PlotWindow, ARepaintShowsThePictureAgain)
{
    writeExchange(fixture());
    press();
    // Captured before hiding and resizing, so the later grab must show the stored picture again,
    // pixel for pixel.
    const QImage before = find<PlotCanvas>("PlotCanvas")->grab(QRect(0, 0, 640, 480)).toImage();
    window->hide();
    window->resize(500, 400);
    window->show();
    find<PlotCanvas>("PlotCanvas")->repaint();
    const QImage after = find<PlotCanvas>("PlotCanvas")->grab(QRect(0, 0, 640, 480)).toImage();
    EXPECT_EQ(before, after);
    EXPECT_EQ(after.pixelColor(100, 227), kBlue);
}

TEST_F(PlotWindow, ASecondPressDrawsOverTheFirst)
{
    ExchangeValues first = fixture();
    writeExchange(first);
    press();
    ExchangeValues second = first;
    second.scaleM = 2;  // the M axis halves: the old outline stays where it was
    second.Msd = 0;
    writeExchange(second);
    press();
    const QImage image = picture();
    // Node 10, 581 pixels below the axis, halves to 290.5, truncated to 290, y = 517; node 11 goes
    // from 481 to 240, y = 467. Msd 0 puts the new cross on the axis. Finding both the old and new
    // outline and cross shows the second draw does not clear the first.
    EXPECT_TRUE(near(image, 151, 758, kRed));
    EXPECT_TRUE(near(image, 151, 492, kRed));  // node 10 (47, 517) to node 11 (256, 467)
    EXPECT_TRUE(near(image, 219, 120, kGreen));
    EXPECT_TRUE(near(image, 219, 220, kGreen));
}

// An openbox frame, normal 1, 1, 20, 5 and maximised 0, 0, 19, 0 (left, right, top,
// bottom), on a 1920 x 1080 screen: the maximised client area is 1920 x 1061, so the
// extents are 1919 x 1060, originX = 3 * ((1919 - 25) div 4) = 1419 and
// originY = (1060 - 25) div 2 = 517. The parameter: maximised at the first press.
class StateOfTheWindow : public PlotWindow, public testing::WithParamInterface<bool> {
protected:
    void SetUp() override
    {
        // The base SetUp builds the window under the 639 x 479 override; clearing it afterwards
        // makes drawingExtents come from the simulated frames.
        PlotWindow::SetUp();
        setDrawingExtentsOverride(std::nullopt);
        setWindowFramesOverride(WindowFrames{{1920, 1080}, QMargins(1, 20, 1, 5), QMargins(0, 19, 0, 0)});
    }
    void TearDown() override
    {
        // Undone in reverse of SetUp: frames first, then the base clears the extents override.
        setWindowFramesOverride(std::nullopt);
        PlotWindow::TearDown();
    }
    void showIn(bool maximised)
    {
        if (maximised)
            window->showMaximized();
        else
            window->showNormal();
        ASSERT_EQ(window->isMaximized(), maximised);
    }
};

TEST_P(StateOfTheWindow, ChangesNeitherTheExtentsNorThePicture)
{
    writeExchange(fixture());
    showIn(GetParam());
    const DrawingExtents first = drawingExtents(*window);
    press();
    const QImage once = picture();
    showIn(!GetParam());
    const DrawingExtents second = drawingExtents(*window);
    press();
    // Both states give the maximised client area's 1919 x 1060, so the second press redraws the
    // same picture.
    EXPECT_EQ(first.maxX, 1919);
    EXPECT_EQ(first.maxY, 1060);
    EXPECT_EQ(second.maxX, 1919);
    EXPECT_EQ(second.maxY, 1060);
    EXPECT_EQ(once.pixelColor(100, 517), kBlue);   // N axis
    EXPECT_EQ(once.pixelColor(1419, 900), kBlue);  // M axis
    EXPECT_TRUE(picture() == once);
}

INSTANTIATE_TEST_SUITE_P(FirstPress, StateOfTheWindow, testing::Values(false, true),
                         [](const testing::TestParamInfo<bool>& info) {
                             return std::string(info.param ? "Maximised" : "Normal");
                         });

// Run once more at a device pixel ratio of 2 (QT_SCALE_FACTOR=2): one pixel of the
// picture is one pixel of the screen, while the window's design stays scaled.
class DevicePixels : public PlotWindow {
protected:
    // The factor the run was started with, 1 when unset; the first assertion of the test checks Qt
    // applied it to the window.
    static qreal ratio() { return qEnvironmentVariable("QT_SCALE_FACTOR", QStringLiteral("1")).toDouble(); }
};

TEST_F(DevicePixels, AxesOutlineAndCrossLieOnTheScreenPixelsOfTheMapping)
{
    ASSERT_EQ(window->devicePixelRatioF(), ratio());
    EXPECT_EQ(window->size(), QSize(320, 240));
    writeExchange(fixture());
    press();
    // What the screen shows, in its own pixels.
    const QImage shown =
        find<PlotCanvas>("PlotCanvas")->grab(QRect(0, 0, 1000, 1000)).toImage().convertToFormat(QImage::Format_RGB32);
    for (const QImage& image : {shown, picture()}) {
        EXPECT_EQ(image.pixelColor(100, 227), kBlue);  // N axis
        EXPECT_EQ(image.pixelColor(459, 400), kBlue);  // M axis
        EXPECT_TRUE(near(image, 151, 758, kRed));      // node 10 (47, 808) to node 11 (256, 708)
        EXPECT_TRUE(near(image, 219, 120, kGreen));    // the cross at (219, 127)
        EXPECT_TRUE(near(image, 212, 127, kGreen));
        // A picture scaled by 2 would put the axes at 2 * 227 = 454 and 2 * 459 = 918, so those
        // pixels must stay black.
        EXPECT_EQ(image.pixelColor(100, 454), kBlack);  // the axes of a picture scaled by 2
        EXPECT_EQ(image.pixelColor(918, 400), kBlack);
    }
}

TEST_F(DevicePixels, TextsKeepTheirSizeInPoints)
{
    writeExchange(fixture());
    press();
    // The title, 20 points bold with its cell's top at y = 50: its brackets reach down
    // roughly one em, 20 / 72 inch of 96 pixels per inch and ratio.
    const double em = 20.0 / 72.0 * 96.0 * ratio();
    const QImage image = picture();
    int bottom = 0;
    for (int y = 50; y < 50 + 2 * em; ++y)
        for (int x = 10; x < 10 + 20 * em; ++x)
            if (image.pixelColor(x, y) == QColor(255, 255, 0))
                bottom = y;
    // At ratio 1 the lowest yellow row must lie 16 to 34.7 pixels below y = 50, so text drawn at
    // half or twice its size fails.
    EXPECT_GT(bottom - 50, 0.6 * em);
    EXPECT_LT(bottom - 50, 1.3 * em);
}

struct EnterCase {
    const char* name;
    Qt::Key key;
    Qt::KeyboardModifiers modifiers;
};

void PrintTo(const EnterCase& c, std::ostream* os) { *os << c.name; }

class EnterOnTheButton : public PlotWindow, public testing::WithParamInterface<EnterCase> {};

TEST_P(EnterOnTheButton, DrawsThePicture)
{
    writeExchange(fixture());
    QPushButton* button = find<QPushButton>("DisegnaForm2");
    button->setFocus();
    // Keypad Enter carries KeypadModifier; both keys must activate the focused button.
    QTest::keyClick(button, GetParam().key, GetParam().modifiers);
    ASSERT_FALSE(picture().isNull());
    EXPECT_EQ(picture().pixelColor(100, 227), kBlue);
}

INSTANTIATE_TEST_SUITE_P(Keys, EnterOnTheButton,
                         testing::Values(EnterCase{"Return", Qt::Key_Return, Qt::NoModifier},
                                         EnterCase{"KeypadEnter", Qt::Key_Enter, Qt::KeypadModifier}),
                         [](const testing::TestParamInfo<EnterCase>& info) { return std::string(info.param.name); });

TEST_F(PlotWindow, ANewWindowDrawsAtTheFirstSpaceOrEnterWithoutATab)
{
    writeExchange(fixture());
    for (const Qt::Key key : {Qt::Key_Space, Qt::Key_Return}) {
        // A new window each round, so the key reaches a window whose focus was never moved: the
        // button must hold it from the start.
        TForm2 fresh(dialogs);
        fresh.show();
        fresh.activateWindow();
        // Key events go to the active window, so the click waits until activation.
        ASSERT_TRUE(QTest::qWaitForWindowActive(&fresh));
        EXPECT_EQ(QApplication::focusWidget(), test::findControl<QPushButton>(&fresh, "DisegnaForm2"));
        // To the window, as the keyboard sends it: the focus decides who gets it.
        QTest::keyClick(fresh.windowHandle(), key);
        const QImage drawn = test::findControl<PlotCanvas>(&fresh, "PlotCanvas")->picture();
        ASSERT_FALSE(drawn.isNull()) << key;
        EXPECT_EQ(drawn.pixelColor(100, 227), kBlue) << key;
    }
}

struct UnreadableCase {
    const char* name;
    void (*prepare)();
    const char* message;
};

void PrintTo(const UnreadableCase& c, std::ostream* os) { *os << c.name; }

void writeWithoutTheLastLine()
{
    writeExchange(fixture());
    const std::string bytes = test::readBytes(kExchangeFileName);
    // Drops the final 42 bytes of a complete file, after which the read must report "Invalid
    // input."
    test::writeBytes(kExchangeFileName, bytes.substr(0, bytes.size() - 42));
}

class UnreadableExchangeFile : public PlotWindow, public testing::WithParamInterface<UnreadableCase> {};

TEST_P(UnreadableExchangeFile, DrawsNothingAndShowsTheErrorBox)
{
    // The Missing case's prepare does nothing, so no exchange file is written before the press.
    GetParam().prepare();
    press();
    // Exactly one error box, holding the message followed by kErrorBoxLines, and no picture at
    // all.
    EXPECT_EQ(dialogs.shown,
              (std::vector<test::ShownBox>{{BoxKind::Error, std::string(GetParam().message) + kErrorBoxLines}}));
    EXPECT_TRUE(picture().isNull());
}

INSTANTIATE_TEST_SUITE_P(
    Files, UnreadableExchangeFile,
    testing::Values(UnreadableCase{"Missing", [] {}, "File not found."},
                    UnreadableCase{"WithoutItsLastLine", writeWithoutTheLastLine, "Invalid input."}),
    [](const testing::TestParamInfo<UnreadableCase>& info) { return std::string(info.param.name); });

TEST_F(PlotWindow, AZeroScaleLeavesTheAxesAndReportsTheError)
{
    ExchangeValues v = fixture();
    // With scaleM 0 the mapping fails: the axes drawn before it remain, no red outline appears,
    // and the box shows the mapping's message with a full stop and kErrorBoxLines added.
    v.scaleM = 0;
    writeExchange(v);
    press();
    EXPECT_EQ(dialogs.shown, (std::vector<test::ShownBox>{{BoxKind::Error, "Division by zero." + kErrorBoxLines}}));
    const QImage image = picture();
    EXPECT_EQ(image.pixelColor(100, 227), kBlue);
    EXPECT_FALSE(anyPixel(image, kRed));
}

namespace {

// The bounds of the red outline as planned (on screen the labels' cells cover parts of it).
QRect redBounds(const std::vector<Primitive>& items)
{
    // The bounds start at opposite extremes so the first red line sets each of them; with no red
    // line the rectangle stays inverted and QRect reports it invalid.
    int left = INT_MAX, right = INT_MIN, top = INT_MAX, bottom = INT_MIN;
    for (const Primitive& item : items) {
        const auto* line = std::get_if<LinePrimitive>(&item);
        // Only LinePrimitive items with the red pen count; texts and lines of other colours are
        // skipped.
        if (line == nullptr || line->pen.colour != colours::kRed)
            continue;
        left = std::min({left, line->x1, line->x2});
        right = std::max({right, line->x1, line->x2});
        top = std::min({top, line->y1, line->y2});
        bottom = std::max({bottom, line->y1, line->y2});
    }
    return QRect(QPoint(left, top), QPoint(right, bottom));
}

class SavedPicture : public PlotWindow {
protected:
    void save(const char* entry, const std::string& file)
    {
        // Answers the next file dialog with this name, then triggers the action found by its
        // object name.
        dialogs.fileNames = {file};
        window->findChild<QAction*>(QString::fromLatin1(entry))->trigger();
        // The streamed text is evaluated only when the assertion fails, so front() is called only
        // on a non-empty list.
        ASSERT_TRUE(dialogs.shown.empty()) << dialogs.shown.front().text;
    }
};

}  // namespace

// At 800 x 600 the viewport is 783 x 583: extents 757 x 557, origin (567, 278), and the
// margins of 5 % at x = 37.85 and 719.15, y = 27.85 and 529.15. The reference domain's
// compression (node 7, -4956 kN) asks for the widest N scale, its largest moment (node
// 4, 581.5 kN*m, 250.15 pixels up against 251.15 down) for the M scale: node 7 lands at
// 567 - 529 = 38, node 4 at 278 - 250 = 28.
TEST_F(PlotWindow, FittedTheOutlineTouchesTheMarginsAtTheWindowsSizeUntilTheNextPress)
{
    // The reference domain unchanged, since fixture() moves node 4, whose 581.5 kN*m sets the M
    // scale here.
    writeExchange(parseExchangeData(test::readBytes(test::dataFile("reference.tmp"))));
    window->resize(800, 600);
    // Fitting draws at once, with no press of the button.
    window->findChild<QAction*>(QStringLiteral("FitToWindow"))->trigger();
    ASSERT_TRUE(dialogs.shown.empty());
    ASSERT_TRUE(window->isFitted());
    // The fitted picture takes the viewport's size, 800 - 17 by 600 - 17, rather than the usual
    // 640 x 480 or more.
    EXPECT_EQ(picture().size(), QSize(783, 583));
    QRect red = redBounds(window->plannedPicture().items);
    EXPECT_EQ(red.left(), 38);
    EXPECT_EQ(red.top(), 28);
    // Right and bottom are only bounded, since node 7 and node 4 set the scales on the left and
    // top.
    EXPECT_LE(red.right(), 719);
    EXPECT_LE(red.bottom(), 529);
    EXPECT_TRUE(near(picture(), 400, 278, kBlue)) << "the N axis at the fitted origin's height";

    // Resized, it is drawn again: at 500 x 400, extents 457 x 357, origin (342, 178),
    // margins at 22.85 and 17.85: node 7 at 342 - 319 = 23, node 4 at 178 - 160 = 18.
    window->resize(500, 400);
    // While fitted, a resize alone redraws: 500 - 17 by 400 - 17.
    EXPECT_EQ(picture().size(), QSize(483, 383));
    red = redBounds(window->plannedPicture().items);
    EXPECT_EQ(red.left(), 23);
    EXPECT_EQ(red.top(), 18);
    EXPECT_LE(red.right(), 434);
    EXPECT_LE(red.bottom(), 339);

    // The button brings back the usual picture, whatever the size.
    press();
    EXPECT_FALSE(window->isFitted());
    const QImage image = picture();
    EXPECT_GE(image.width(), 640);
    EXPECT_EQ(image.pixelColor(100, 227), kBlue);
    EXPECT_EQ(image.pixelColor(459, 400), kBlue);
    // No longer fitted, a resize leaves the stored picture as it was.
    window->resize(700, 500);
    EXPECT_TRUE(picture() == image);
}

TEST_F(SavedPicture, OnWhiteTheBackgroundIsWhiteTheAxesBlueAndNoTextFaint)
{
    writeExchange(fixture());
    press();
    save("SaveWhitePicture", "bianca.png");
    QImage saved;
    ASSERT_TRUE(saved.load("bianca.png"));
    saved = saved.convertToFormat(QImage::Format_RGB32);
    EXPECT_EQ(saved.size(), picture().size());
    // Where the screen is black, the white variant is white.
    EXPECT_EQ(saved.pixelColor(620, 227), QColor(Qt::white));  // beyond the arrow head
    EXPECT_EQ(saved.pixelColor(100, 227), kBlue);
    EXPECT_FALSE(anyPixel(saved, QColor(255, 255, 0))) << "yellow is faint on white";
    // Black may remain for text or lines, but not with no white anywhere.
    EXPECT_FALSE(anyPixel(saved, QColor(Qt::black)) && !anyPixel(saved, QColor(Qt::white)));
    // The title's letters are dark on white.
    int dark = 0;
    // Counts pixels of lightness below 128 in the title's region; more than 100 shows the title
    // was drawn dark.
    for (int y = 50; y < 80; ++y)
        for (int x = 10; x < 300; ++x)
            dark += saved.pixelColor(x, y).lightness() < 128 ? 1 : 0;
    EXPECT_GT(dark, 100);
    // The picture as on screen stays the default.
    save("SavePicture", "schermo.png");
    ASSERT_TRUE(saved.load("schermo.png"));
    // The default action saves exactly the on-screen picture; both sides are converted so their
    // formats do not affect the comparison.
    EXPECT_EQ(saved.convertToFormat(QImage::Format_RGB32), picture().convertToFormat(QImage::Format_RGB32));
}

// The usual picture has 24 lines (axes, arrow heads, outline, cross, guides) and 11
// texts (title, axis names, four values, two captions with their values).
TEST_F(SavedPicture, AsSvgItHoldsOneElementForEachItemOfThePlan)
{
    writeExchange(fixture());
    press();
    save("SavePicture", "dominio.svg");
    QFile file(QStringLiteral("dominio.svg"));
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    QXmlStreamReader xml(&file);
    int lines = 0, texts = 0;
    QString width;
    while (!xml.atEnd()) {
        // Only start tags count, so each element is seen once.
        if (xml.readNext() != QXmlStreamReader::StartElement)
            continue;
        lines += xml.name() == QStringLiteral("line") ? 1 : 0;
        texts += xml.name() == QStringLiteral("text") ? 1 : 0;
        if (xml.name() == QStringLiteral("svg"))
            width = xml.attributes().value(QStringLiteral("width")).toString();
    }
    EXPECT_FALSE(xml.hasError()) << xml.errorString().toStdString();
    EXPECT_EQ(lines, 24);
    EXPECT_EQ(texts, 11);
    // One SVG element for each planned primitive.
    EXPECT_EQ(static_cast<std::size_t>(lines + texts), window->plannedPicture().items.size());
    EXPECT_EQ(width.toInt(), picture().width());
}

TEST_F(SavedPicture, AsSvgARealViewerDrawsTheAxesWhereTheScreenHasThem)
{
    // Skipped when the shell cannot find rsvg-convert; otherwise its exit status must be 0.
    if (std::system("command -v rsvg-convert >/dev/null 2>&1") != 0)
        GTEST_SKIP() << "rsvg-convert (librsvg2-bin) is not installed";
    writeExchange(fixture());
    press();
    save("SaveWhitePicture", "dominio.svg");
    // The rendering must match the picture's size, so the same pixel probes as on screen apply.
    ASSERT_EQ(std::system("rsvg-convert -o dominio.png dominio.svg"), 0);
    QImage drawn;
    ASSERT_TRUE(drawn.load("dominio.png"));
    drawn = drawn.convertToFormat(QImage::Format_RGB32);
    EXPECT_EQ(drawn.size(), picture().size());
    EXPECT_EQ(drawn.pixelColor(100, 227), kBlue);
    EXPECT_EQ(drawn.pixelColor(459, 400), kBlue);
    EXPECT_EQ(drawn.pixelColor(620, 227), QColor(Qt::white));
}

TEST_F(SavedPicture, AsPdfItKeepsItsTextsAsText)
{
    writeExchange(fixture());
    press();
    save("SavePicture", "dominio.pdf");
    // pdftotext extracts only text objects, so finding the title and caption shows they were
    // written as text.
    ASSERT_EQ(std::system("pdftotext dominio.pdf dominio.txt"), 0);
    const std::string text = test::readBytes("dominio.txt");
    EXPECT_NE(text.find("DOMINIO N [KN] - M [KN*m]"), std::string::npos) << text;
    EXPECT_NE(text.find("Nsd [KN]:"), std::string::npos);
}
