#include "ui/platform_setup.h"

#include <QCoreApplication>
#include <QString>
#include <QStringList>
#include <QtGlobal>

#if defined(_WIN32)
#include <windows.h>
#endif

namespace verdalix {

std::vector<std::string> windowArguments(int argc, char** argv)
{
#if defined(_WIN32)
    static_cast<void>(argc);
    static_cast<void>(argv);
    std::vector<std::string> args;
    const QStringList given = QCoreApplication::arguments();
    for (qsizetype i = 1; i < given.size(); ++i)
        args.push_back(given[i].toStdString());
    return args;
#else
    return std::vector<std::string>(argv + 1, argv + argc);
#endif
}

void useSystemFontsOffscreen()
{
#if defined(_WIN32)
    if (qEnvironmentVariableIsSet("QT_QPA_FONTDIR"))
        return;
    wchar_t folder[MAX_PATH];
    const UINT length = ::GetWindowsDirectoryW(folder, MAX_PATH);
    if (length > 0 && length < MAX_PATH)
        qputenv("QT_QPA_FONTDIR",
                (QString::fromWCharArray(folder, static_cast<qsizetype>(length)) + "\\Fonts").toUtf8());
#endif
}

}  // namespace verdalix
