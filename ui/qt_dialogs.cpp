#include "ui/qt_dialogs.h"

#include <QApplication>
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QMessageBox>
#include <QPointer>
#include <QPushButton>

#include "ui/file_names.h"

namespace verdalix {
namespace {

QString qt(const std::string& text) { return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size())); }

// The window the user works in. Right after a box closes no window is active until the
// window manager gives the focus back, and the next box of the same step must still open
// over that window, so the last one seen stands in.
QWidget* boxParent()
{
    static QPointer<QWidget> last;
    QWidget* active = QApplication::activeWindow();
    if (active != nullptr && qobject_cast<QMessageBox*>(active) == nullptr)
        last = active;
    return last.data();
}

// A box belongs to the window the user is working in, so it opens centred over it; it
// still blocks every window of the program.
class Box : public QMessageBox {
public:
    Box(Icon icon, const QString& caption, const QString& text, StandardButtons buttons)
        : QMessageBox(icon, caption, text, buttons, boxParent())
    {
        setWindowModality(Qt::ApplicationModal);
    }
};

void showOk(QMessageBox::Icon icon, const QString& caption, const std::string& text)
{
    Box box(icon, caption, qt(text), QMessageBox::Ok);
    box.exec();
}

}  // namespace

void QtDialogs::warning(const std::string& text) { showOk(QMessageBox::Warning, QStringLiteral("Attenzione"), text); }

void QtDialogs::information(const std::string& text)
{
    showOk(QMessageBox::Information, QStringLiteral("Informazione"), text);
}

void QtDialogs::plain(const std::string& text)
{
    showOk(QMessageBox::NoIcon, QCoreApplication::applicationName(), text);
}

DialogAnswer QtDialogs::warningAbortIgnore(const std::string& text)
{
    Box box(QMessageBox::Warning, QStringLiteral("Attenzione"), qt(text), QMessageBox::Abort | QMessageBox::Ignore);
    box.setDefaultButton(QMessageBox::Abort);
    // QMessageBox would make Abort the escape button; Esc and the close control must
    // answer Cancel instead, which the caller treats like Ignore.
    QAbstractButton* cancel = box.addButton(QMessageBox::Cancel);
    cancel->hide();
    box.setEscapeButton(cancel);
    box.exec();
    const QAbstractButton* clicked = box.clickedButton();
    if (clicked == box.button(QMessageBox::Abort))
        return DialogAnswer::Abort;
    if (clicked == box.button(QMessageBox::Ignore))
        return DialogAnswer::Ignore;
    return DialogAnswer::Cancel;
}

DialogAnswer QtDialogs::errorBox(const std::string& text)
{
    Box box(QMessageBox::Critical, QCoreApplication::applicationName(), qt(text), QMessageBox::Ok | QMessageBox::Abort);
    box.setDefaultButton(QMessageBox::Ok);
    box.setEscapeButton(QMessageBox::Ok);
    // The box's own lines name the buttons "OK" and "Abort": keep those words on them.
    box.button(QMessageBox::Ok)->setText(QStringLiteral("OK"));
    box.button(QMessageBox::Abort)->setText(QStringLiteral("Abort"));
    box.exec();
    return box.clickedButton() == box.button(QMessageBox::Abort) ? DialogAnswer::Abort : DialogAnswer::Ok;
}

void QtDialogs::endProcess(int code) { QCoreApplication::exit(code); }

std::optional<std::string> QtDialogs::saveFileName(const std::string& caption, const std::string& suggested,
                                                   const std::string& filter)
{
    const QString start = QDir::current().absoluteFilePath(fileNameText(suggested));
    const QString chosen = QFileDialog::getSaveFileName(QApplication::activeWindow(), qt(caption), start, qt(filter));
    if (chosen.isEmpty())
        return std::nullopt;
    return fileNameBytes(chosen);
}

}  // namespace verdalix
