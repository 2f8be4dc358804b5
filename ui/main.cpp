#include <QApplication>
#include <QFont>
#include <QGuiApplication>

#include <cstdlib>
#include <iostream>
#include <string>
#include <vector>

#include "app/batch.h"
#include "ui/app_icon.h"
#include "ui/main_window.h"
#include "ui/picture_export.h"
#include "ui/plot_window.h"
#include "ui/qt_dialogs.h"
#include "ui/translation.h"

namespace {

using namespace verdalix;

int runPictureBatch(const BatchOptions& options, char* programName)
{
    return runBatch(options, std::cout, std::cerr, [programName](const BatchOptions& picture) {
        // Drawing text needs a GUI application, but never a display.
        if (std::getenv("QT_QPA_PLATFORM") == nullptr)
            setenv("QT_QPA_PLATFORM", "offscreen", 1);
        int argc = 1;
        char* argv[] = {programName, nullptr};
        QGuiApplication application(argc, argv);
        exportPicture(picture);
    });
}

int runWindows(int argc, char** argv)
{
    QApplication application(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Verdalix"));
    QApplication::setWindowIcon(applicationIcon());
    QFont::insertSubstitution(QStringLiteral("Consolas"), QStringLiteral("Liberation Mono"));
    installItalianTranslation();  // without the file the boxes keep English buttons
    // The main window ends the program, not the last window closed.
    QApplication::setQuitOnLastWindowClosed(false);

    Unit1Values values;
    QtDialogs dialogs;
    TForm1 form1(values, dialogs);
    TForm2 form2(dialogs);  // created at start-up, never shown
    form1.show();
    const int code = QApplication::exec();
    // The plot windows have no parent, so nothing else frees them, and a widget must go
    // before the application object it lives in: they are released with it here.
    for (QWidget* window : QApplication::topLevelWidgets()) {
        if (window != &form2 && qobject_cast<TForm2*>(window) != nullptr)
            delete window;
    }
    return code;
}

}  // namespace

int main(int argc, char** argv)
{
    std::vector<std::string> args(argv + 1, argv + argc);
    const CommandLine line = parseCommandLine(args);
    switch (line.kind) {
    case CommandKind::Help:
        std::cout << usageText();
        return 0;
    case CommandKind::Version:
        std::cout << "verdalix " << VERDALIX_VERSION << '\n';
        return 0;
    case CommandKind::UsageError:
        std::cerr << "verdalix: " << line.error << '\n' << usageText();
        return kBatchFailed;
    case CommandKind::Batch:
        return runPictureBatch(line.batch, argv[0]);
    case CommandKind::Gui:
        break;
    }
    return runWindows(argc, argv);
}
