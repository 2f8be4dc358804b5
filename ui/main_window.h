#pragma once

// The main window TForm1 (unit Unit1).
// Data flow: LoadInput reads the input file into SectionData, PreVerifica analyses the
// section once (nodes, design point's check, exact outline, warnings) and keeps the
// nodes, Disegno writes the two files and opens a plot window, whose own button draws
// the picture from "outtemp.tmp".

#include <QWidget>

#include <functional>

#include <optional>
#include <string>
#include "app/data_panel.h"

#include "app/workflow.h"
#include "runtime/dialogs.h"
#include "ui/export_menu.h"
#include "ui/plot_window.h"

class QLabel;
class QLineEdit;
class QPushButton;
class QRect;

namespace verdalix {

class SectionDialog;

class TForm1 : public QWidget {
    Q_OBJECT

public:
    TForm1(Unit1Values& values, Dialogs& dialogs, QWidget* parent = nullptr);

    void FormCreate();
    void NameInputChange();
    void LoadInputClick();
    void PreVerificaClick();
    void DisegnoClick();
    void ButChiudiClick();

    // The input file and section data of the last load that read the whole file.
    std::optional<LoadedSection> lastGoodLoad() const;

    // The form of the section and the table of the load combinations (made at the first use).
    SectionDialog* sectionDialog();
    void openSectionDialog();
    void openWarningsList();
    // Where the panel lies on the screen: the pre-check's boxes keep clear of it.
    QRect panelOnScreen() const;

protected:
    void closeEvent(QCloseEvent* event) override;

private:
    void buildDesign();
    // The read-only panel of the data and the verdict, in the free area right of the steps.
    void buildPanel();
    void showPanel();
    // Runs a step; a failure marks the panel's data as those of the last good load.
    void noteFailure(const std::function<void()>& step);

    QLabel* m_ddd = nullptr;
    QLabel* m_Label1 = nullptr;
    QLineEdit* m_NameInput = nullptr;
    QPushButton* m_LoadInput = nullptr;
    QLabel* m_ddd1 = nullptr;
    QPushButton* m_PreVerifica = nullptr;
    QLabel* m_ddd2 = nullptr;
    QPushButton* m_Disegno = nullptr;
    QPushButton* m_ButChiudi = nullptr;
    QLabel* m_Label2 = nullptr;
    QWidget* m_DataPanel = nullptr;
    QLabel* m_DataPanelText = nullptr;
    QLabel* m_DataPanelVerdict = nullptr;
    QLabel* m_DataPanelNotes = nullptr;
    QLabel* m_DataPanelCombinations = nullptr;
    QPushButton* m_SectionDataButton = nullptr;
    QPushButton* m_WarningsButton = nullptr;
    SectionDialog* m_sectionDialog = nullptr;
    PanelState m_panel;
    // The last pre-check's points (the design point first) and exact outline, for the
    // plot windows' further crosses and fitted pictures.
    CheckedLoads m_checked;
    std::vector<LoadCombination> m_checkedCombinations;
    DesignRuleChoice m_rules;  // the code of the exact domain, kept while the program runs
    // The code of the pre-check the panel shows, which the report and workbook follow:
    // a new choice counts from the next pre-check on.
    std::optional<DesignRuleChoice> m_checkedRules;

    Unit1Values& m_values;
    Dialogs& m_dialogs;
    std::optional<std::string> m_loadedFile;  // set by a load that read the whole file
    ExportMenu* m_exportMenu = nullptr;
};

inline constexpr const char* kDesignCodeMenu = "Norma del dominio esatto";
inline constexpr const char* kMainCaption = "METODO STATI LIMITE ULTIMO - Dominio N-M.   (v. 2.0) - Verdalix";

}  // namespace verdalix
