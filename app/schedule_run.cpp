#include "app/schedule_run.h"

#include <exception>
#include <memory>
#include <optional>
#include <ostream>
#include <span>
#include <string_view>
#include <vector>

#include "app/batch.h"
#include "app/exit_status.h"
#include "app/schedule_file.h"
#include "output/schedule_results.h"
#include "output/schedule_workbook.h"
#include "output/workbook_file.h"
#include "runtime/file_io.h"
#include "runtime/replacing_file.h"
#include "runtime/run_error.h"

namespace verdalix {
namespace {

ScheduleCounts checkSchedule(const ScheduleOptions& options, std::ostream& err, bool progress)
{
    for (const std::optional<std::string>& output : {std::optional(options.resultsFile), options.workbookFile}) {
        if (output && sameFile(options.scheduleFile, *output))
            throw RunError("è lo stesso file della tabella " + options.scheduleFile, *output);
    }
    if (options.workbookFile && sameFile(options.resultsFile, *options.workbookFile))
        throw RunError("è lo stesso file dei risultati " + options.resultsFile, *options.workbookFile);

    // A failure of the outputs wakes the reader if it waits on a pipe.
    WakeSignal stop;
    ScheduleFile reader(options.scheduleFile, options.sheet, stop);
    const ScheduleHeader& header = reader.header();
    const std::size_t columns = header.names.size() + scheduleResultColumns(options.exact).size();
    if (options.workbookFile && columns > kMaxSheetColumns)
        throw RunError("la tabella con i risultati ha " + std::to_string(columns) +
                           " colonne, un foglio di lavoro ne tiene " + std::to_string(kMaxSheetColumns),
                       *options.workbookFile);

    // Both outputs take the place of the previous files only once the run is complete.
    ReplacingFile results(options.resultsFile);
    results.write(scheduleResultsHeader(header.names, options.exact));
    std::optional<ScheduleWorkbook> workbook;
    if (options.workbookFile) {
        std::vector<std::string> workbookHeader = header.names;
        for (std::string& column : scheduleResultColumns(options.exact))
            workbookHeader.push_back(std::move(column));
        workbook.emplace(*options.workbookFile, std::move(workbookHeader));
    }

    ProgressLine progressLine(err, progress);
    ScheduleStreams streams{
        header,
        [&reader](ScheduleRecord& record) { return reader.next(record); },
        [&results](std::string_view text) { results.write(text); },
        {},
    };
    if (workbook)
        streams.addRow = [&workbook](std::span<const WorkbookCell> cells) { workbook->addRow(cells); };
    const ScheduleCounts total = runSchedulePipeline(streams, options.exact, progressLine, [&stop] { stop.raise(); });
    reader.close();
    // Nothing verified is no result: the previous files stay.
    if (total.rows == 0)
        throw RunError("nessuna riga da verificare", options.scheduleFile);

    if (workbook)
        workbook->finish();
    results.commit();
    if (workbook)
        workbook->commit();
    return total;
}

}  // namespace

std::string scheduleSummary(const ScheduleCounts& counts)
{
    return std::to_string(counts.rows) + (counts.rows == 1 ? " riga: " : " righe: ") + std::to_string(counts.inside) +
           " dentro, " + std::to_string(counts.outside) + " fuori, " + std::to_string(counts.notDeterminable) +
           " n.d., " + std::to_string(counts.failed) + (counts.failed == 1 ? " errore" : " errori");
}

int scheduleStatus(const ScheduleCounts& counts)
{
    if (counts.failed > 0)
        return kStatusFailed;
    return counts.outside > 0 || counts.notDeterminable > 0 ? kStatusOutside : kStatusInside;
}

int runSchedule(const ScheduleOptions& options, std::ostream& err, bool progress)
{
    try {
        const ScheduleCounts counts = checkSchedule(options, err, progress);
        err << scheduleSummary(counts) << '\n';
        return scheduleStatus(counts);
    } catch (const std::exception&) {
        writeCurrentFailure(err);
    }
    return kStatusFailed;
}

}  // namespace verdalix
