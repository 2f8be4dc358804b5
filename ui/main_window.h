#pragma once

// The main window TForm1 (unit Unit1).
// Data flow: LoadInput reads the input file into SectionData, PreVerifica computes the
// domain nodes and checks the design point, Disegno writes the two files and opens a
// plot window, whose own button draws the picture from "outtemp.tmp".

#include <QWidget>

#include "app/workflow.h"
#include "runtime/dialogs.h"

class QLabel;
class QLineEdit;
class QPushButton;

namespace verdalix {

class TForm1 : public QWidget {
    Q_OBJECT

public:
    TForm1(Unit1Values& values, Dialogs& dialogs, QWidget* parent = nullptr);

    QLabel* ddd = nullptr;
    QLabel* Label1 = nullptr;
    QLineEdit* NameInput = nullptr;
    QPushButton* LoadInput = nullptr;
    QLabel* ddd1 = nullptr;
    QPushButton* PreVerifica = nullptr;
    QLabel* ddd2 = nullptr;
    QPushButton* Disegno = nullptr;
    QPushButton* ButChiudi = nullptr;
    QLabel* Label2 = nullptr;

    void FormCreate();
    void NameInputChange();
    void LoadInputClick();
    void PreVerificaClick();
    void DisegnoClick();
    void ButChiudiClick();

protected:
    void closeEvent(QCloseEvent* event) override;

private:
    void buildDesign();

    Unit1Values& m_values;
    Dialogs& m_dialogs;
};

inline constexpr const char* kMainCaption = "METODO STATI LIMITE ULTIMO - Dominio N-M.   (v. 2.0) - Verdalix";

}  // namespace verdalix
