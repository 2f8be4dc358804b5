#pragma once

#include <functional>
#include <string>

#include "analysis/domain.h"
#include "analysis/section_analysis.h"
#include "analysis/section_data.h"
#include "app/input_open.h"
#include "runtime/dialogs.h"

namespace verdalix {

// The program-wide values of the analysis: they start empty and are overwritten,
// never cleared, by later runs of the steps.
struct Unit1Values {
    SectionData sectionData;
    DesignValues designValues;
    DomainTable domain;
};

namespace texts {
inline constexpr const char* kFileRead = "File di input letto correttamente";
inline constexpr const char* kCsvWillBeWritten = "Verrà generato il file di Excel (*.CSV).";
inline constexpr const char* kCsvWillNotBeWritten = "Non verrà generato il file di Excel (*.CSV).";
inline constexpr const char* kPointInside =
    "Il punto Nz-Mx rientra nei limiti massimi del dominio N-M, verrà disegnato a video.";
inline constexpr const char* kPointOutside =
    "Il punto Nz-Mx non rientra nei limiti massimi del dominio N-M, puo' darsi che non verrà "
    "disegnato a video.";
inline constexpr const char* kProgramStops = "Il programma verrà arrestato.";
}  // namespace texts

// Step 1. Reads the named file into a fresh record and replaces sectionData only when
// the whole file was read; returns true then. A file that does not open shows the
// warning box kFileMissing and gives false; read errors throw RunError.
bool loadInputStep(const std::string& fileName, Unit1Values& values, Dialogs& dialogs);

// The end of step 1 for a section read: stores it and tells the user.
void inputLoadedStep(SectionData section, Unit1Values& values, Dialogs& dialogs);

// Step 2. Takes the domain and the design point's limits from analysis, the analysis
// of values.sectionData: throws its failure, the values staying as they were, or
// stores the design values and nodes and tells the user; Abort on an outside point asks
// for the end of the process. Returns true for an inside point. computed, when given,
// runs once the new nodes are stored and before the user is told.
bool preCheckStep(Unit1Values& values, const SectionAnalysis& analysis, Dialogs& dialogs,
                  const std::function<void()>& computed = {});

// Step 3. Writes the spreadsheet when asked for, opens a plot window, writes the
// exchange file; the first failure throws and skips the rest.
void exportStep(const Unit1Values& values, const std::function<void()>& openPlotWindow);

}  // namespace verdalix
