#include "ui/warnings_dialog.h"

#include <QDialog>
#include <QDialogButtonBox>
#include <QListWidget>
#include <QPushButton>
#include <QVBoxLayout>

namespace verdalix {

void showWarningsList(QWidget* parent, const std::vector<std::string>& warnings)
{
    // One list a window: a second click brings the same one up with the new texts.
    auto* dialog = parent->findChild<QDialog*>(QStringLiteral("WarningsDialog"));
    if (dialog == nullptr) {
        dialog = new QDialog(parent);
        dialog->setObjectName(QStringLiteral("WarningsDialog"));
        dialog->setWindowTitle(QString::fromUtf8(kWarningsTitle));
        auto* list = new QListWidget(dialog);
        list->setObjectName(QStringLiteral("WarningsList"));
        list->setWordWrap(true);
        list->setAlternatingRowColors(true);
        auto* buttons = new QDialogButtonBox(QDialogButtonBox::Close, dialog);
        buttons->button(QDialogButtonBox::Close)->setText(QStringLiteral("Chiudi"));
        QObject::connect(buttons, &QDialogButtonBox::rejected, dialog, &QDialog::hide);
        auto* layout = new QVBoxLayout(dialog);
        layout->addWidget(list);
        layout->addWidget(buttons);
        dialog->resize(720, 320);
    }
    auto* list = dialog->findChild<QListWidget*>(QStringLiteral("WarningsList"));
    list->clear();
    for (const std::string& warning : warnings)
        list->addItem(QString::fromStdString(warning));
    dialog->show();
    dialog->raise();
    dialog->activateWindow();
}

}  // namespace verdalix
