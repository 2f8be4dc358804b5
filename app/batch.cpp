#include "app/batch.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <iostream>
#include <new>

#include "app/workflow.h"
#include "output/workbook.h"
#include "runtime/dialogs.h"
#include "runtime/handler_guard.h"
#include "runtime/run_error.h"

namespace verdalix {
namespace {

class StreamDialogs : public Dialogs {
public:
    StreamDialogs(std::ostream& out, std::ostream& err) : m_out(out), m_err(err) {}

    // A warning names the file being loaded, if any ("verdalix: FILE: ...").
    void warning(const std::string& text) override
    {
        if (m_file.empty())
            m_err << text << '\n';
        else
            m_err << batchErrorText(text, m_file);
    }
    void information(const std::string& text) override { m_out << text << '\n'; }
    void plain(const std::string& text) override { m_out << text << '\n'; }
    DialogAnswer warningAbortIgnore(const std::string& text) override
    {
        m_err << text << '\n';
        return DialogAnswer::Ignore;
    }
    DialogAnswer errorBox(const std::string& text) override
    {
        m_err << text << '\n';
        return DialogAnswer::Ok;
    }
    void endProcess(int) override {}

    void setFile(std::string file) { m_file = std::move(file); }

private:
    std::ostream& m_out;
    std::ostream& m_err;
    std::string m_file;
};

}  // namespace

std::string batchErrorText(const std::string& message, const std::string& file, int line)
{
    std::string text = "verdalix: ";
    if (!file.empty()) {
        text += file;
        if (line > 0)
            text += ":" + std::to_string(line);
        text += ": ";
    }
    return text + withFullStop(message) + "\n";
}

int runBatch(const BatchOptions& options, std::ostream& out, std::ostream& err,
             const std::function<void(const BatchOptions&)>& exportPng,
             const std::function<void(const BatchOptions&, const CalculationResults&)>& exportReport)
{
    StreamDialogs dialogs(out, err);
    Unit1Values values;
    try {
        dialogs.setFile(options.inputFile);
        if (!loadInputStep(options.inputFile, values, dialogs))
            return kBatchFailed;
        dialogs.setFile({});
        const bool inside = preCheckStep(values, dialogs);
        exportStep(values, [] {});
        if (options.pngFile)
            exportPng(options);
        if (options.xlsxFile || options.reportFile) {
            const CalculationResults results = calculateResults(options.inputFile, values.sectionData);
            if (options.xlsxFile)
                writeWorkbook(results, *options.xlsxFile);
            if (options.reportFile && exportReport)
                exportReport(options, results);
        }
        return inside ? kBatchInside : kBatchOutside;
    } catch (const RunError& error) {
        err << batchErrorText(error.what(), error.file(), error.line());
    } catch (const std::bad_alloc&) {
        err << batchErrorText(messages::kOutOfMemory);
    } catch (const std::exception& error) {
        err << batchErrorText(error.what());
    }
    return kBatchFailed;
}

bool closeStandardOutput(std::ostream& err)
{
    errno = 0;
    std::cout.flush();
    bool written = !std::cout.fail();
    if (std::fflush(stdout) != 0 || std::ferror(stdout) != 0)
        written = false;
    const int flushError = errno;
    if (std::fclose(stdout) != 0)
        written = false;
    if (!written) {
        const int cause = flushError != 0 ? flushError : errno;
        err << "verdalix: errore di scrittura sullo standard output"
            << (cause != 0 ? std::string(": ") + std::strerror(cause) : std::string()) << '\n';
    }
    return written;
}

}  // namespace verdalix
