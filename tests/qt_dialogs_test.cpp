#include <gtest/gtest.h>

#include <QApplication>
#include <QMessageBox>
#include <QPushButton>
#include <QTest>
#include <QTimer>

#include "app/workflow.h"
#include "runtime/handler_guard.h"
#include "ui/qt_dialogs.h"
#include "ui/translation.h"

using namespace verdalix;

// The real boxes: a timer answers them as a user would, so no test waits on one.
class RealBoxes : public testing::Test {
protected:
    // Shows window where the main window stands and waits until it is the active one.
    static bool showActive(QWidget& window)
    {
        window.setGeometry(21, 19, 627, 345);
        window.show();
        window.activateWindow();
        return QTest::qWaitForWindowActive(&window);
    }
    static void pressWhenOpen(int key)
    {
        QTimer::singleShot(0, [key] {
            QWidget* box = QApplication::activeModalWidget();
            ASSERT_NE(box, nullptr);
            if (key == 0)
                box->close();
            else
                QTest::keyClick(box, static_cast<Qt::Key>(key));
        });
    }
    QtDialogs dialogs;
};

TEST_F(RealBoxes, AbortIgnoreAnswersAbortOnEnterAndCancelOnEscOrClose)
{
    pressWhenOpen(Qt::Key_Return);
    EXPECT_EQ(dialogs.warningAbortIgnore("?"), DialogAnswer::Abort);
    pressWhenOpen(Qt::Key_Escape);
    EXPECT_EQ(dialogs.warningAbortIgnore("?"), DialogAnswer::Cancel);
    pressWhenOpen(0);
    EXPECT_EQ(dialogs.warningAbortIgnore("?"), DialogAnswer::Cancel);
}

TEST_F(RealBoxes, ErrorBoxAnswersOkWhenDismissed)
{
    pressWhenOpen(Qt::Key_Escape);
    EXPECT_EQ(dialogs.errorBox("x"), DialogAnswer::Ok);
    pressWhenOpen(0);
    EXPECT_EQ(dialogs.errorBox("x"), DialogAnswer::Ok);
}

TEST_F(RealBoxes, ErrorBoxButtonsAreNamedAsItsTextNamesThem)
{
    installItalianTranslation();
    QTimer::singleShot(0, [] {
        auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        ASSERT_NE(box, nullptr);
        EXPECT_EQ(box->windowTitle(), "Verdalix");
        EXPECT_EQ(box->icon(), QMessageBox::Critical);
        EXPECT_EQ(box->button(QMessageBox::Ok)->text(), "OK");
        EXPECT_EQ(box->button(QMessageBox::Abort)->text(), "Abort");
        box->button(QMessageBox::Abort)->click();
    });
    EXPECT_EQ(dialogs.errorBox(errorBoxText("Disk Full")), DialogAnswer::Abort);
}

TEST_F(RealBoxes, PlainBoxCarriesTheApplicationTitle)
{
    QTimer::singleShot(0, [] {
        auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        ASSERT_NE(box, nullptr);
        EXPECT_EQ(box->windowTitle(), "Verdalix");
        EXPECT_EQ(box->icon(), QMessageBox::NoIcon);
        EXPECT_EQ(box->text(), "File di input letto correttamente");
        box->close();
    });
    dialogs.plain("File di input letto correttamente");
}

// Closing a box leaves no window active until the window manager hands the focus back;
// the next box of the same step still belongs to the window.
TEST_F(RealBoxes, TheNextBoxOpensOverTheWindowWhileNoWindowIsActive)
{
    QWidget window;
    ASSERT_TRUE(showActive(window));
    const auto closeAndTakeParent = [](QWidget*& parent) {
        QTimer::singleShot(0, [&parent] {
            auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
            ASSERT_NE(box, nullptr);
            parent = box->parentWidget();
            box->close();
        });
    };
    QWidget* first = nullptr;
    closeAndTakeParent(first);
    dialogs.plain("File di input letto correttamente");
    QApplication::setActiveWindow(nullptr);
    ASSERT_EQ(QApplication::activeWindow(), nullptr);
    QWidget* second = nullptr;
    closeAndTakeParent(second);
    dialogs.information("Verrà generato il file di Excel (*.CSV).");
    EXPECT_EQ(first, &window);
    EXPECT_EQ(second, &window);
}

// Every kind of box, shown while a window of the program is active.
struct ParentCase {
    const char* name;
    void (*show)(QtDialogs&);
};

void PrintTo(const ParentCase& c, std::ostream* os) { *os << c.name; }

class BoxOverTheActiveWindow : public RealBoxes, public testing::WithParamInterface<ParentCase> {};

TEST_P(BoxOverTheActiveWindow, IsItsChildCentredOverItAndApplicationModal)
{
    QWidget window;
    ASSERT_TRUE(showActive(window));
    bool seen = false;
    QTimer::singleShot(0, [&] {
        for (QWidget* widget : QApplication::topLevelWidgets()) {
            auto* box = qobject_cast<QMessageBox*>(widget);
            if (box == nullptr || !box->isVisible())
                continue;
            seen = true;
            EXPECT_EQ(box->parentWidget(), &window);
            EXPECT_EQ(box->windowModality(), Qt::ApplicationModal);
            // The window's centre is (334, 191).
            EXPECT_LE((box->geometry().center() - QPoint(334, 191)).manhattanLength(), 2);
            box->close();
        }
    });
    GetParam().show(dialogs);
    EXPECT_TRUE(seen);
}

INSTANTIATE_TEST_SUITE_P(Kinds, BoxOverTheActiveWindow,
                         testing::Values(ParentCase{"Warning", [](QtDialogs& d) { d.warning("w"); }},
                                         ParentCase{"Information", [](QtDialogs& d) { d.information("i"); }},
                                         ParentCase{"Plain", [](QtDialogs& d) { d.plain("p"); }},
                                         ParentCase{"AbortIgnore", [](QtDialogs& d) { d.warningAbortIgnore("a"); }},
                                         ParentCase{"Error", [](QtDialogs& d) { d.errorBox("e"); }}),
                         [](const testing::TestParamInfo<ParentCase>& info) { return std::string(info.param.name); });

TEST(Translation, MessageBoxButtonsReadInItalian)
{
    ASSERT_TRUE(installItalianTranslation()) << "qtbase_it.qm is installed with the test tools";
    const QString abort = QCoreApplication::translate("QPlatformTheme", "Abort");
    EXPECT_FALSE(abort.isEmpty());
    EXPECT_NE(abort, "Abort");
}

// The main window at (21, 19), its panel at (290, 64) 326 x 176 inside it.
const QRect kPanel(311, 83, 326, 176);
const QRect kScreen(0, 0, 1920, 1080);

TEST(ClearOfArea, ABoxThatWouldCoverTheAreaGoesBelowItOrBesideIt)
{
    // Centred over the main window it covers the panel: it goes 12 pixels below it.
    EXPECT_EQ(clearOfArea(QRect(134, 120, 400, 140), kPanel, kScreen), QPoint(311, 271));
    // A box that covers nothing of the panel stays where it is.
    EXPECT_EQ(clearOfArea(QRect(0, 300, 200, 100), kPanel, kScreen), QPoint(0, 300));
    // No room below on a short screen: beside it, on the right.
    EXPECT_EQ(clearOfArea(QRect(134, 120, 400, 140), kPanel, QRect(0, 0, 1920, 400)), QPoint(649, 83));
    // Near the screen's right edge the box is kept on the screen.
    EXPECT_EQ(clearOfArea(QRect(1500, 120, 400, 140), QRect(1600, 83, 300, 176), kScreen), QPoint(1520, 271));
    // No area: nothing moves.
    EXPECT_EQ(clearOfArea(QRect(134, 120, 400, 140), QRect(), kScreen), QPoint(134, 120));
}

// Every box of the pre-check, with the main window's panel to keep clear of.
class BoxBesideThePanel : public RealBoxes, public testing::WithParamInterface<ParentCase> {};

TEST_P(BoxBesideThePanel, LeavesThePanelUncoveredAndStaysApplicationModal)
{
    QWidget window;
    ASSERT_TRUE(showActive(window));
    dialogs.setKeepClear([] { return kPanel; });
    bool seen = false;
    QTimer::singleShot(0, [&] {
        auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        ASSERT_NE(box, nullptr);
        seen = true;
        EXPECT_FALSE(box->frameGeometry().intersects(kPanel))
            << box->frameGeometry().x() << "," << box->frameGeometry().y();
        EXPECT_EQ(box->windowModality(), Qt::ApplicationModal);
        EXPECT_EQ(box->parentWidget(), &window);
        box->close();
    });
    GetParam().show(dialogs);
    EXPECT_TRUE(seen);
}

INSTANTIATE_TEST_SUITE_P(
    Kinds, BoxBesideThePanel,
    testing::Values(ParentCase{"Information", [](QtDialogs& d) { d.information(texts::kPointInside); }},
                    ParentCase{"AbortIgnore", [](QtDialogs& d) { d.warningAbortIgnore(texts::kPointOutside); }}),
    [](const testing::TestParamInfo<ParentCase>& info) { return std::string(info.param.name); });
