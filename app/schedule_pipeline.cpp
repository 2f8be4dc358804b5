#include "app/schedule_pipeline.h"

#include <condition_variable>
#include <deque>
#include <exception>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <ostream>
#include <string>
#include <thread>
#include <vector>

#include "app/schedule_row.h"
#include "runtime/process_signals.h"
#include "runtime/thread_precision.h"

namespace verdalix {
namespace {

constexpr std::size_t kBlockSlots = 8;
constexpr std::size_t kWorkers = 2;
// Wide records make a block stop short of kScheduleBlockRows past kBlockBytes, and the
// reader waits while kInFlightBytes are read and not yet written: a run's memory stays
// within some tens of MB however wide its rows (one record may be 1 MiB of separators).
constexpr std::size_t kBlockBytes = std::size_t{2} << 20;
constexpr std::size_t kInFlightBytes = std::size_t{16} << 20;

// About what a record takes in memory while its block goes through, with its results
// line (the fields again and some 500 bytes) and, when made, its cells.
std::size_t recordBytes(const ScheduleRecord& record, bool cells)
{
    const std::size_t perField = sizeof(std::string) + (cells ? sizeof(WorkbookCell) : 0);
    std::size_t bytes = sizeof(ScheduleRecord) + 512 + record.fields.capacity() * perField +
                        record.typed.capacity() * sizeof(TypedCell);
    for (const std::string& field : record.fields)
        bytes += 2 * field.size();
    return bytes;
}

struct Block {
    std::size_t sequence = 0;
    std::size_t count = 0;
    std::size_t bytes = 0;  // recordBytes of its records
    std::vector<ScheduleRecord> records = std::vector<ScheduleRecord>(kScheduleBlockRows);
    std::vector<ScheduleRowResult> results = std::vector<ScheduleRowResult>(kScheduleBlockRows);
    std::string text;
    std::vector<WorkbookCell> cells;  // count rows of cellsPerRow, when cells are made
    ScheduleCounts counts;
};

// Hands blocks from the reader to the workers and, in the order they were read, to the
// writer; the first failure anywhere stops every thread.
class BlockPipeline {
public:
    explicit BlockPipeline(std::function<void()> onStop) : m_onStop(std::move(onStop))
    {
        for (std::size_t i = 0; i < kBlockSlots; ++i) {
            m_storage.push_back(std::make_unique<Block>());
            m_free.push_back(m_storage.back().get());
        }
    }

    // A free block once the blocks in flight hold little enough; nullptr when the run stopped.
    Block* freeBlock()
    {
        std::unique_lock lock(m_mutex);
        if (!waitUntil(lock, [this] { return !m_free.empty() && m_inFlight < kInFlightBytes; }))
            return nullptr;
        Block* block = m_free.back();
        m_free.pop_back();
        return block;
    }

    void submit(Block* block)
    {
        const std::lock_guard lock(m_mutex);
        block->sequence = m_submitted++;
        m_inFlight += block->bytes;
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
        if (!waitUntil(lock, [this] { return !m_pending.empty() || m_inputDone; }) || m_pending.empty())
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
        const bool going = waitUntil(
            lock, [this] { return m_computed.count(m_written) != 0 || (m_inputDone && m_written == m_submitted); });
        const auto found = m_computed.find(m_written);
        if (!going || found == m_computed.end())
            return nullptr;
        Block* block = found->second;
        m_computed.erase(found);
        ++m_written;
        return block;
    }

    void written(Block* block)
    {
        // What a block of wide records took is given back, not kept for the next one.
        const std::size_t bytes = block->bytes;
        if (bytes > kBlockBytes) {
            block->records = std::vector<ScheduleRecord>(kScheduleBlockRows);
            block->text = std::string();
            block->cells = std::vector<WorkbookCell>();
        }
        const std::lock_guard lock(m_mutex);
        m_inFlight -= bytes;
        m_free.push_back(block);
        m_changed.notify_all();
    }

    void fail(std::exception_ptr failure)
    {
        {
            const std::lock_guard lock(m_mutex);
            if (!m_failure)
                m_failure = std::move(failure);
            m_stopped = true;
            m_changed.notify_all();
        }
        if (m_onStop)
            m_onStop();
    }

    void rethrowFailure()
    {
        const std::lock_guard lock(m_mutex);
        if (m_failure)
            std::rethrow_exception(m_failure);
    }

private:
    // Waits for ready or the end of the run; false when the run stopped.
    template <typename Ready>
    bool waitUntil(std::unique_lock<std::mutex>& lock, Ready ready)
    {
        m_changed.wait(lock, [&] { return m_stopped || ready(); });
        return !m_stopped;
    }

    std::function<void()> m_onStop;
    std::mutex m_mutex;
    std::condition_variable m_changed;
    std::vector<std::unique_ptr<Block>> m_storage;
    std::vector<Block*> m_free;
    std::deque<Block*> m_pending;
    std::map<std::size_t, Block*> m_computed;
    std::size_t m_submitted = 0;
    std::size_t m_written = 0;
    std::size_t m_inFlight = 0;  // bytes of the blocks submitted and not yet written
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
              useExtendedPrecision();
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

}  // namespace

void ProgressLine::update(long long rows, Clock::time_point now)
{
    if (!m_enabled)
        return;
    if (now - m_start < std::chrono::seconds(1) || now - m_shown < std::chrono::milliseconds(200))
        return;
    m_shown = now;
    const std::string text = "verdalix: " + std::to_string(rows) + " righe";
    m_err << '\r' << text << std::flush;
    m_width = text.size();
    noteStatusLine(m_width);
}

void ProgressLine::clear()
{
    if (m_width > 0)
        m_err << '\r' << std::string(m_width, ' ') << '\r' << std::flush;
    m_width = 0;
    noteStatusLine(0);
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

ScheduleCounts runSchedulePipeline(const ScheduleStreams& streams, bool exact, ProgressLine& progress,
                                   const std::function<void()>& onFailure, const ScheduleRules& rules)
{
    const ScheduleHeader& header = streams.header;
    const bool makeCells = static_cast<bool>(streams.addRow);
    const std::size_t cellsPerRow = header.names.size() + scheduleResultColumns(exact, rules.named).size();
    ScheduleCounts total;
    BlockPipeline pipeline(onFailure);
    {
        const char mark = streams.decimalMark;
        const auto compute = [&pipeline, &header, makeCells, exact, mark, &rules] {
            std::vector<WorkbookCell> rowCells;
            std::vector<std::string> texts;
            std::vector<std::optional<long double>> numbers;
            ScheduleRowChecker checker(exact, mark, rules);
            while (Block* block = pipeline.blockToCompute()) {
                block->text.clear();
                block->cells.clear();
                block->counts = {};
                for (std::size_t i = 0; i < block->count; ++i) {
                    const ScheduleRecord& record = block->records[i];
                    ScheduleRowResult& row = block->results[i];
                    checker.check(header, record, row);
                    block->counts.add(row.outcome);
                    scheduleEchoCells(header, record, mark, texts, numbers);
                    appendScheduleResultsLine(block->text, header.names.size(), texts, row, mark);
                    if (makeCells) {
                        scheduleWorkbookCells(record.fields, numbers, row, rowCells);
                        block->cells.insert(block->cells.end(), rowCells.begin(), rowCells.end());
                    }
                }
                pipeline.computed(block);
            }
        };
        const auto write = [&pipeline, &streams, &total, &progress, makeCells, cellsPerRow] {
            while (Block* block = pipeline.blockToWrite()) {
                streams.writeText(block->text);
                if (makeCells) {
                    for (std::size_t i = 0; i < block->count; ++i)
                        streams.addRow(std::span(block->cells).subspan(i * cellsPerRow, cellsPerRow));
                }
                total.add(block->counts);
                progress.update(total.rows);
                pipeline.written(block);
            }
        };
        std::vector<std::unique_ptr<PipelineThread>> threads;
        try {
            threads.push_back(std::make_unique<PipelineThread>(pipeline, write));
            for (std::size_t i = 0; i < kWorkers; ++i)
                threads.push_back(std::make_unique<PipelineThread>(pipeline, compute));
            bool more = true;
            while (Block* block = pipeline.freeBlock()) {
                block->count = 0;
                block->bytes = 0;
                while (block->count < kScheduleBlockRows && block->bytes < kBlockBytes &&
                       (more = streams.next(block->records[block->count])))
                    block->bytes += recordBytes(block->records[block->count++], makeCells);
                if (block->count == 0) {
                    pipeline.inputDone(block);
                    break;
                }
                pipeline.submit(block);
                if (!more) {
                    pipeline.inputDone(nullptr);
                    break;
                }
            }
        } catch (...) {
            pipeline.fail(std::current_exception());
        }
        threads.clear();  // joins them; a failure above has stopped them first
    }
    progress.clear();
    pipeline.rethrowFailure();
    return total;
}

}  // namespace verdalix
