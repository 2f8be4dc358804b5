#include "app/workflow.h"

#include "app/input_file.h"
#include "output/domain_files.h"
#include "runtime/run_error.h"

namespace verdalix {

bool loadInputStep(const std::string& fileName, Unit1Values& values, Dialogs& dialogs)
{
    SectionData loaded;
    try {
        loaded = readInputFile(fileName);
    } catch (const UnopenableInput&) {
        dialogs.warning(texts::kFileMissing);
        return false;
    }
    inputLoadedStep(std::move(loaded), values, dialogs);
    return true;
}

void inputLoadedStep(SectionData section, Unit1Values& values, Dialogs& dialogs)
{
    values.sectionData = std::move(section);
    dialogs.plain(texts::kFileRead);
    dialogs.information(csvRequested(values.sectionData) ? texts::kCsvWillBeWritten : texts::kCsvWillNotBeWritten);
}

bool preCheckStep(Unit1Values& values, const SectionAnalysis& analysis, Dialogs& dialogs,
                  const std::function<void()>& computed)
{
    if (analysis.failure)
        throw *analysis.failure;
    values.designValues = analysis.domain.design;
    values.domain = analysis.domain.table;
    if (computed)
        computed();
    if (analysis.points.front().withinLimits) {
        dialogs.information(texts::kPointInside);
        return true;
    }
    if (dialogs.warningAbortIgnore(texts::kPointOutside) == DialogAnswer::Abort)
        requestExit(0);
    return false;
}

void exportStep(const Unit1Values& values, const std::function<void()>& openPlotWindow)
{
    if (csvRequested(values.sectionData))
        WriteDomainCsv(values.sectionData, values.domain);
    openPlotWindow();
    WriteExchangeFile(values.sectionData, values.domain);
}

}  // namespace verdalix
