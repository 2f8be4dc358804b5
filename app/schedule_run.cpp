#include "app/schedule_run.h"

#include <algorithm>
#include <charconv>
#include <chrono>
#include <cmath>
#include <condition_variable>
#include <cstdint>
#include <cstring>
#include <deque>
#include <exception>
#include <map>
#include <memory>
#include <mutex>
#include <new>
#include <ostream>
#include <thread>

#include "analysis/domain.h"
#include "analysis/point_check.h"
#include "analysis/section_analysis.h"
#include "app/batch.h"
#include "app/spreadsheet_schedule.h"
#include "app/workflow.h"
#include "output/number_field.h"
#include "output/results_table.h"
#include "runtime/file_io.h"
#include "runtime/file_writer.h"
#include "runtime/run_error.h"

namespace verdalix {
namespace {

// Rows go through the run in blocks: big enough that handing one on costs little
// beside its rows, few enough that memory stays small whatever the file's length.
constexpr std::size_t kBlockRows = 512;
constexpr std::size_t kBlockSlots = 8;
constexpr std::size_t kWorkers = 2;

const char* const kNotDeterminable = "n.d.";

__extension__ using Uint128 = unsigned __int128;

// printf's "%.10Lg" of a value whose text has no exponent (1e-4 <= |value| < 1e10 after
// rounding): the 10 digits come from the value's exact binary form, rounded half to even
// as printf rounds. False where the value is outside that range.
bool appendShortGeneral(std::string& out, long double value)
{
    constexpr int kDigits = 10;
    constexpr std::uint64_t kLow = 1000000000u;  // 10^(kDigits - 1)
    constexpr std::uint64_t kHigh = 10 * kLow;
    const long double magnitude = std::fabs(value);
    if (!(magnitude >= 1e-5L && magnitude < 1e10L))
        return false;
    std::uint64_t mantissa = 0;
    std::uint16_t signAndExponent = 0;
    std::memcpy(&mantissa, &magnitude, sizeof mantissa);
    std::memcpy(&signAndExponent, reinterpret_cast<const char*>(&magnitude) + sizeof mantissa, sizeof signAndExponent);
    const int shift = 16383 + 63 - (signAndExponent & 0x7FFF);  // magnitude = mantissa / 2^shift, 30..80
    static constexpr std::uint64_t kPowers[] = {
        1u,           10u,           100u,           1000u,           10000u,
        100000u,      1000000u,      10000000u,      100000000u,      1000000000u,
        10000000000u, 100000000000u, 1000000000000u, 10000000000000u, 100000000000000u};
    // X, the decimal exponent: the first digit is 10^X.
    int exponent = static_cast<int>(std::floor(std::log10(magnitude)));
    Uint128 scaled = 0;
    std::uint64_t digits = 0;
    for (int attempt = 0;; ++attempt) {
        const int power = kDigits - 1 - exponent;
        if (power < 0 || power > 14 || attempt > 2)
            return false;
        scaled = static_cast<Uint128>(mantissa) * kPowers[power];
        const Uint128 whole = scaled >> shift;
        if (whole >= kHigh) {
            ++exponent;
        } else if (whole < kLow) {
            --exponent;
        } else {
            digits = static_cast<std::uint64_t>(whole);
            break;
        }
    }
    const Uint128 remainder = scaled - (static_cast<Uint128>(digits) << shift);
    const Uint128 half = static_cast<Uint128>(1) << (shift - 1);
    if (remainder > half || (remainder == half && digits % 2 == 1))
        ++digits;
    if (digits == kHigh) {
        digits = kLow;
        ++exponent;
    }
    if (exponent < -4 || exponent >= kDigits)
        return false;

    char text[32];
    const int point = exponent + 1;  // digits before the decimal point; 0 or less: "0.000..."
    std::size_t length = 0;
    if (std::signbit(value))
        text[length++] = '-';
    if (point <= 0) {
        text[length++] = '0';
        text[length++] = '.';
        for (int i = point; i < 0; ++i)
            text[length++] = '0';
    }
    char digitText[kDigits];
    for (int i = kDigits - 1; i >= 0; --i) {
        digitText[i] = static_cast<char>('0' + digits % 10);
        digits /= 10;
    }
    int last = kDigits;  // trailing zeros of the decimals go
    while (last > std::max(point, 0) && digitText[last - 1] == '0')
        --last;
    for (int i = 0; i < last; ++i) {
        if (i == point && point > 0)
            text[length++] = '.';
        text[length++] = digitText[i];
    }
    out.append(text, length);
    return true;
}

}  // namespace

void appendUtilisationText(std::string& out, long double value)
{
    if (appendShortGeneral(out, value))
        return;
    // to_chars with a precision is printf's %.*Lg in the C locale.
    char buffer[64];
    const auto [end, error] = std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::general, 10);
    out.append(buffer, error == std::errc{} ? end : buffer);
}

namespace {

struct Block {
    std::size_t sequence = 0;
    std::size_t count = 0;
    std::vector<ScheduleRecord> records = std::vector<ScheduleRecord>(kBlockRows);
    std::vector<ScheduleRowResult> results = std::vector<ScheduleRowResult>(kBlockRows);
    std::string text;
    std::vector<WorkbookCell> cells;  // count rows of cellsPerRow, when a workbook is written
    ScheduleCounts counts;
};

// Hands blocks from the reader to the workers and, in the order they were read, to the
// writer; the first failure anywhere stops every thread.
class BlockPipeline {
public:
    BlockPipeline()
    {
        for (std::size_t i = 0; i < kBlockSlots; ++i) {
            m_storage.push_back(std::make_unique<Block>());
            m_free.push_back(m_storage.back().get());
        }
    }

    Block* freeBlock()
    {
        std::unique_lock lock(m_mutex);
        m_changed.wait(lock, [this] { return m_stopped || !m_free.empty(); });
        if (m_stopped)
            return nullptr;
        Block* block = m_free.back();
        m_free.pop_back();
        return block;
    }

    void submit(Block* block)
    {
        const std::lock_guard lock(m_mutex);
        block->sequence = m_submitted++;
        m_pending.push_back(block);
        m_changed.notify_all();
    }

    void inputDone(Block* unused)
    {
        const std::lock_guard lock(m_mutex);
        if (unused != nullptr)
            m_free.push_back(unused);
        m_inputDone = true;
        m_changed.notify_all();
    }

    // The next block to compute; nullptr when there is none left or the run stopped.
    Block* blockToCompute()
    {
        std::unique_lock lock(m_mutex);
        m_changed.wait(lock, [this] { return m_stopped || !m_pending.empty() || m_inputDone; });
        if (m_stopped || m_pending.empty())
            return nullptr;
        Block* block = m_pending.front();
        m_pending.pop_front();
        return block;
    }

    void computed(Block* block)
    {
        const std::lock_guard lock(m_mutex);
        m_computed.emplace(block->sequence, block);
        m_changed.notify_all();
    }

    // The next block in reading order once it is computed; nullptr at the end.
    Block* blockToWrite()
    {
        std::unique_lock lock(m_mutex);
        m_changed.wait(lock, [this] {
            return m_stopped || m_computed.count(m_written) != 0 || (m_inputDone && m_written == m_submitted);
        });
        const auto found = m_computed.find(m_written);
        if (m_stopped || found == m_computed.end())
            return nullptr;
        Block* block = found->second;
        m_computed.erase(found);
        ++m_written;
        return block;
    }

    void written(Block* block)
    {
        const std::lock_guard lock(m_mutex);
        m_free.push_back(block);
        m_changed.notify_all();
    }

    void fail(std::exception_ptr failure)
    {
        const std::lock_guard lock(m_mutex);
        if (!m_failure)
            m_failure = std::move(failure);
        m_stopped = true;
        m_changed.notify_all();
    }

    void rethrowFailure()
    {
        const std::lock_guard lock(m_mutex);
        if (m_failure)
            std::rethrow_exception(m_failure);
    }

private:
    std::mutex m_mutex;
    std::condition_variable m_changed;
    std::vector<std::unique_ptr<Block>> m_storage;
    std::vector<Block*> m_free;
    std::deque<Block*> m_pending;
    std::map<std::size_t, Block*> m_computed;
    std::size_t m_submitted = 0;
    std::size_t m_written = 0;
    bool m_inputDone = false;
    bool m_stopped = false;
    std::exception_ptr m_failure;
};

// Runs body on a thread of its own; a failure in it stops the pipeline.
class PipelineThread {
public:
    template <typename Body>
    PipelineThread(BlockPipeline& pipeline, Body body)
        : m_thread([&pipeline, body]() mutable {
              try {
                  body();
              } catch (...) {
                  pipeline.fail(std::current_exception());
              }
          })
    {
    }
    ~PipelineThread() { m_thread.join(); }
    PipelineThread(const PipelineThread&) = delete;
    PipelineThread& operator=(const PipelineThread&) = delete;

private:
    std::thread m_thread;
};

// The line that counts the rows written, on a terminal, once the run has lasted a second.
class ProgressLine {
public:
    ProgressLine(std::ostream& err, bool enabled) : m_err(err), m_enabled(enabled) {}

    void update(long long rows)
    {
        if (!m_enabled)
            return;
        const auto now = std::chrono::steady_clock::now();
        if (now - m_start < std::chrono::seconds(1) || now - m_shown < std::chrono::milliseconds(200))
            return;
        m_shown = now;
        const std::string text = "verdalix: " + std::to_string(rows) + " righe";
        m_err << '\r' << text << std::flush;
        m_width = text.size();
    }

    void clear()
    {
        if (m_width > 0)
            m_err << '\r' << std::string(m_width, ' ') << '\r' << std::flush;
        m_width = 0;
    }

private:
    std::ostream& m_err;
    bool m_enabled;
    std::chrono::steady_clock::time_point m_start = std::chrono::steady_clock::now();
    std::chrono::steady_clock::time_point m_shown{};
    std::size_t m_width = 0;
};

ScheduleCounts checkSchedule(const ScheduleOptions& options, std::ostream& err, bool progress)
{
    for (const std::optional<std::string>& output : {std::optional(options.resultsFile), options.workbookFile}) {
        if (output && sameFile(options.inputFile, *output))
            throw RunError("è lo stesso file della tabella " + options.inputFile, *output);
    }
    if (options.workbookFile && sameFile(options.resultsFile, *options.workbookFile))
        throw RunError("è lo stesso file dei risultati " + options.resultsFile, *options.workbookFile);

    FileReader input(options.inputFile);
    if (!input.isOpen())
        throw RunError(texts::kFileMissing, options.inputFile);
    // Errors of the reading itself say only where in the file they are.
    const auto placed = [&options](const RunError& error) {
        return error.file().empty() ? error.inFile(options.inputFile) : error;
    };
    std::unique_ptr<ScheduleRows> reader;
    try {
        const auto source = [&input](char* dest, std::size_t capacity) { return input.read(dest, capacity); };
        if (isSpreadsheetFile(options.inputFile))
            reader = readSpreadsheetSchedule(options.inputFile, source, options.sheet);
        else
            reader = std::make_unique<ScheduleReader>(source);
    } catch (const RunError& error) {
        throw placed(error);
    }
    const ScheduleHeader& header = reader->header();

    FileWriter results(options.resultsFile);
    results.write(scheduleResultsHeader(header, options.exact));
    std::optional<ScheduleWorkbook> workbook;
    std::vector<std::string> workbookHeader = header.names;
    for (std::string& column : scheduleResultColumns(options.exact))
        workbookHeader.push_back(std::move(column));
    const std::size_t cellsPerRow = workbookHeader.size();
    if (options.workbookFile)
        workbook.emplace(*options.workbookFile, std::move(workbookHeader));

    ScheduleCounts total;
    ProgressLine progressLine(err, progress);
    BlockPipeline pipeline;
    {
        const auto compute = [&pipeline, &header, &workbook, cellsPerRow, exact = options.exact] {
            std::vector<WorkbookCell> rowCells;
            ScheduleRowChecker checker(exact);
            while (Block* block = pipeline.blockToCompute()) {
                block->text.clear();
                block->cells.clear();
                block->counts = {};
                for (std::size_t i = 0; i < block->count; ++i) {
                    ScheduleRowResult& row = block->results[i];
                    checker.check(header, block->records[i], row);
                    block->counts.add(row.outcome);
                    appendScheduleResultsLine(block->text, header, block->records[i], row);
                    if (workbook) {
                        scheduleWorkbookCells(header, block->records[i], row, rowCells);
                        rowCells.resize(cellsPerRow);
                        block->cells.insert(block->cells.end(), rowCells.begin(), rowCells.end());
                    }
                }
                pipeline.computed(block);
            }
        };
        const auto write = [&pipeline, &results, &workbook, &total, &progressLine, cellsPerRow] {
            while (Block* block = pipeline.blockToWrite()) {
                results.write(block->text);
                if (workbook) {
                    for (std::size_t i = 0; i < block->count; ++i)
                        workbook->addRow(std::span(block->cells).subspan(i * cellsPerRow, cellsPerRow));
                }
                total.add(block->counts);
                progressLine.update(total.rows);
                pipeline.written(block);
            }
        };
        std::vector<std::unique_ptr<PipelineThread>> threads;
        try {
            threads.push_back(std::make_unique<PipelineThread>(pipeline, write));
            for (std::size_t i = 0; i < kWorkers; ++i)
                threads.push_back(std::make_unique<PipelineThread>(pipeline, compute));
            while (Block* block = pipeline.freeBlock()) {
                block->count = 0;
                try {
                    while (block->count < kBlockRows && reader->next(block->records[block->count]))
                        ++block->count;
                } catch (const RunError& error) {
                    throw placed(error);
                }
                if (block->count == 0) {
                    pipeline.inputDone(block);
                    break;
                }
                pipeline.submit(block);
                if (block->count < kBlockRows) {
                    pipeline.inputDone(nullptr);
                    break;
                }
            }
        } catch (...) {
            pipeline.fail(std::current_exception());
        }
        threads.clear();  // joins them; a failure above has stopped them first
    }
    progressLine.clear();
    pipeline.rethrowFailure();

    results.close();
    if (workbook)
        workbook->close();
    try {
        input.close();
    } catch (const RunError& error) {
        throw placed(error);
    }
    return total;
}

}  // namespace

// Every value the domain and the warnings depend on, bit for bit: -0 is not 0 here.
bool ScheduleRowChecker::sameSection(const SectionData& s) const
{
    const auto same = [](long double a, long double b) { return std::memcmp(&a, &b, 10) == 0; };
    const SectionData& m = m_analysis.section;
    return m_valid && same(s.b, m.b) && same(s.H, m.H) && same(s.c1, m.c1) && same(s.c2, m.c2) && same(s.As1, m.As1) &&
           same(s.As2, m.As2) && same(s.fyk, m.fyk) && same(s.Rck, m.Rck) && same(s.eps_cu, m.eps_cu) &&
           same(s.eps_su, m.eps_su) && same(s.alpha_c, m.alpha_c);
}

void ScheduleRowChecker::check(const ScheduleHeader& header, const ScheduleRecord& record, ScheduleRowResult& row)
{
    row.outcome = RowOutcome::Failed;
    row.check = {};
    row.exactChecked = m_exact;
    row.nodes = {};
    row.nodesText.clear();
    row.warnings.clear();
    SectionData section;
    row.error = readScheduleSection(header, record, section);
    if (!row.error.empty())
        return;
    if (sameSection(section)) {
        row.check = checkLoad(m_analysis, {{}, section.Nsd, section.Msd});
    } else {
        m_valid = false;
        m_analysis = analyseSection(section, {}, m_exact);
        if (m_analysis.failure) {
            row.error = m_analysis.failure->what();
            return;
        }
        m_nodesText.clear();
        appendScheduleNodes(m_nodesText, m_analysis.nodes);
        m_warnings.clear();
        for (const Warning& warning : m_analysis.warnings) {
            if (!m_warnings.empty())
                m_warnings += " | ";
            m_warnings += warning.text;
        }
        m_valid = true;
        row.check = std::move(m_analysis.points.front());
        row.check.load.label.clear();
    }
    row.nodes = m_analysis.nodes;
    row.nodesText = m_nodesText;
    row.warnings = m_warnings;
    const PointCheck& check = row.check;
    if (check.outline == OutlineVerdict::NotDeterminable ||
        (m_exact && check.exactOutline == OutlineVerdict::NotDeterminable))
        row.outcome = RowOutcome::NotDeterminable;
    else
        row.outcome = check.accepted(m_exact) ? RowOutcome::Inside : RowOutcome::Outside;
}

ScheduleRowResult checkScheduleRow(const ScheduleHeader& header, const ScheduleRecord& record, bool exact)
{
    ScheduleRowResult row;
    ScheduleRowChecker(exact).check(header, record, row);
    return row;
}

void appendScheduleNodes(std::string& out, const std::array<OutlinePoint, kNodeCount>& nodes)
{
    for (const OutlinePoint& node : nodes) {
        out.push_back(';');
        appendFixedThreeDecimals(out, node.N);
        out.push_back(';');
        appendFixedThreeDecimals(out, node.M);
    }
}

std::vector<std::string> scheduleResultColumns(bool exact)
{
    std::vector<std::string> columns{"LIMITI", "CONTORNO", "UTILIZZO"};
    if (exact) {
        columns.emplace_back("CONTORNO ESATTO");
        columns.emplace_back("UTILIZZO ESATTO");
    }
    // Chars, not "N": GCC 12 -O3 gives a false -Wrestrict on "literal" + string.
    for (int k = 1; k <= kNodeCount; ++k) {
        columns.push_back('N' + std::to_string(k));
        columns.push_back('M' + std::to_string(k));
    }
    columns.emplace_back("AVVISI");
    columns.emplace_back("ERRORE");
    return columns;
}

std::string scheduleResultsHeader(const ScheduleHeader& header, bool exact)
{
    std::string line;
    for (const std::string& name : header.names) {
        appendCsvField(line, name);
        line.push_back(';');
    }
    const std::vector<std::string> columns = scheduleResultColumns(exact);
    for (std::size_t i = 0; i < columns.size(); ++i) {
        line += columns[i];
        line.push_back(i + 1 < columns.size() ? ';' : '\n');
    }
    return line;
}

void appendScheduleResultsLine(std::string& out, const ScheduleHeader& header, const ScheduleRecord& record,
                               const ScheduleRowResult& row)
{
    for (std::size_t i = 0; i < header.names.size(); ++i) {
        if (i < record.fields.size())
            appendCsvField(out, record.fields[i]);
        out.push_back(';');
    }
    if (row.outcome == RowOutcome::Failed) {
        // LIMITI, CONTORNO, UTILIZZO (and the exact two), 24 node values and AVVISI stay empty.
        out.append(3 + (row.exactChecked ? 2 : 0) + 2 * kNodeCount + 1, ';');
        appendCsvField(out, row.error);
        out.push_back('\n');
        return;
    }
    const PointCheck& check = row.check;
    out += verdictText(check.withinLimits);
    out.push_back(';');
    out += verdictText(check.outline);
    out.push_back(';');
    if (check.utilisation)
        appendUtilisationText(out, *check.utilisation);
    else
        out += kNotDeterminable;
    if (row.exactChecked) {
        out.push_back(';');
        out += verdictText(check.exactOutline.value_or(OutlineVerdict::NotDeterminable));
        out.push_back(';');
        if (check.exactUtilisation)
            appendUtilisationText(out, *check.exactUtilisation);
        else
            out += kNotDeterminable;
    }
    out += row.nodesText;
    out.push_back(';');
    appendCsvField(out, row.warnings);
    out += ";\n";
}

void scheduleWorkbookCells(const ScheduleHeader& header, const ScheduleRecord& record, const ScheduleRowResult& row,
                           std::vector<WorkbookCell>& cells)
{
    cells.clear();
    for (std::size_t i = 0; i < header.names.size(); ++i) {
        const std::string_view field = i < record.fields.size() ? std::string_view(record.fields[i]) : "";
        const bool numeric = header.columnAt[i] && *header.columnAt[i] != ScheduleColumn::title;
        const std::optional<long double> value = numeric ? scheduleCellNumber(record, i) : std::optional<long double>();
        if (value && std::isfinite(*value))
            cells.push_back(WorkbookCell::numberCell(static_cast<double>(*value)));
        else
            cells.push_back(WorkbookCell::textCell(field));
    }
    if (row.outcome == RowOutcome::Failed) {
        cells.resize(cells.size() + 3 + (row.exactChecked ? 2 : 0) + 2 * kNodeCount + 1);
        cells.push_back(WorkbookCell::textCell(row.error));
        return;
    }
    const PointCheck& check = row.check;
    cells.push_back(WorkbookCell::textCell(verdictText(check.withinLimits)));
    cells.push_back(WorkbookCell::textCell(verdictText(check.outline)));
    cells.push_back(check.utilisation ? WorkbookCell::numberCell(static_cast<double>(*check.utilisation))
                                      : WorkbookCell::textCell(kNotDeterminable));
    if (row.exactChecked) {
        cells.push_back(
            WorkbookCell::textCell(verdictText(check.exactOutline.value_or(OutlineVerdict::NotDeterminable))));
        cells.push_back(check.exactUtilisation ? WorkbookCell::numberCell(static_cast<double>(*check.exactUtilisation))
                                               : WorkbookCell::textCell(kNotDeterminable));
    }
    for (const OutlinePoint& node : row.nodes) {
        cells.push_back(WorkbookCell::numberCell(static_cast<double>(node.N), WorkbookCell::Kind::ThreeDecimals));
        cells.push_back(WorkbookCell::numberCell(static_cast<double>(node.M), WorkbookCell::Kind::ThreeDecimals));
    }
    cells.push_back(WorkbookCell::textCell(row.warnings));
    cells.push_back(WorkbookCell::textCell({}));
}

void ScheduleCounts::add(RowOutcome outcome)
{
    ++rows;
    switch (outcome) {
    case RowOutcome::Inside:
        ++inside;
        break;
    case RowOutcome::Outside:
        ++outside;
        break;
    case RowOutcome::NotDeterminable:
        ++notDeterminable;
        break;
    case RowOutcome::Failed:
        ++failed;
        break;
    }
}

void ScheduleCounts::add(const ScheduleCounts& other)
{
    rows += other.rows;
    inside += other.inside;
    outside += other.outside;
    notDeterminable += other.notDeterminable;
    failed += other.failed;
}

std::string scheduleSummary(const ScheduleCounts& counts)
{
    return std::to_string(counts.rows) + (counts.rows == 1 ? " riga: " : " righe: ") + std::to_string(counts.inside) +
           " dentro, " + std::to_string(counts.outside) + " fuori, " + std::to_string(counts.notDeterminable) +
           " n.d., " + std::to_string(counts.failed) + (counts.failed == 1 ? " errore" : " errori");
}

int scheduleStatus(const ScheduleCounts& counts)
{
    if (counts.failed > 0)
        return kBatchFailed;
    return counts.outside > 0 || counts.notDeterminable > 0 ? kBatchOutside : kBatchInside;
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
    return kBatchFailed;
}

}  // namespace verdalix
