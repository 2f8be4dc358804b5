#include "app/batch.h"

#include <charconv>
#include <new>
#include <ostream>

#include "app/workflow.h"
#include "runtime/dialogs.h"
#include "runtime/handler_guard.h"
#include "runtime/run_error.h"

namespace verdalix {
namespace {

class StreamDialogs : public Dialogs {
public:
    StreamDialogs(std::ostream& out, std::ostream& err) : m_out(out), m_err(err) {}

    void warning(const std::string& text) override { m_err << text << '\n'; }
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

private:
    std::ostream& m_out;
    std::ostream& m_err;
};

bool parseSize(const std::string& text, int& width, int& height)
{
    const std::size_t x = text.find('x');
    if (x == std::string::npos)
        return false;
    const auto number = [](const char* first, const char* last, int& value) {
        auto [end, ec] = std::from_chars(first, last, value);
        return ec == std::errc() && end == last && first != last && value > 0 && value <= 32767;
    };
    const char* begin = text.data();
    return number(begin, begin + x, width) && number(begin + x + 1, begin + text.size(), height);
}

CommandLine usageError(std::string message)
{
    CommandLine line;
    line.kind = CommandKind::UsageError;
    line.error = std::move(message);
    return line;
}

}  // namespace

std::string usageText()
{
    return "Uso: verdalix                       apre la finestra principale\n"
           "     verdalix --batch FILE [--png IMMAGINE [--size LARGHEZZAxALTEZZA]]\n"
           "                                    esegue i tre passi su FILE senza finestre\n"
           "     verdalix --help | --version\n"
           "Stato di uscita del modo batch: 0 punto interno al dominio, 1 punto esterno,\n"
           "2 errore.\n";
}

CommandLine parseCommandLine(const std::vector<std::string>& args)
{
    CommandLine line;
    if (args.empty())
        return line;
    if (args.size() == 1 && (args[0] == "--help" || args[0] == "-h")) {
        line.kind = CommandKind::Help;
        return line;
    }
    if (args.size() == 1 && args[0] == "--version") {
        line.kind = CommandKind::Version;
        return line;
    }
    if (args[0] != "--batch")
        return usageError("unknown argument: " + args[0]);
    if (args.size() < 2)
        return usageError("--batch needs an input file");
    line.kind = CommandKind::Batch;
    line.batch.inputFile = args[1];
    bool sizeGiven = false;
    for (std::size_t i = 2; i < args.size(); i += 2) {
        if (i + 1 >= args.size())
            return usageError(args[i] + " needs a value");
        if (args[i] == "--png" && !line.batch.pngFile) {
            line.batch.pngFile = args[i + 1];
        } else if (args[i] == "--size" && !sizeGiven) {
            if (!parseSize(args[i + 1], line.batch.width, line.batch.height))
                return usageError("--size wants WIDTHxHEIGHT, for example 1920x1080");
            sizeGiven = true;
        } else {
            return usageError("unexpected argument: " + args[i]);
        }
    }
    if (sizeGiven && !line.batch.pngFile)
        return usageError("--size goes with --png");
    return line;
}

int runBatch(const BatchOptions& options, std::ostream& out, std::ostream& err,
             const std::function<void(const BatchOptions&)>& exportPng)
{
    StreamDialogs dialogs(out, err);
    Unit1Values values;
    try {
        if (!loadInputStep(options.inputFile, values, dialogs))
            return kBatchFailed;
        const bool inside = preCheckStep(values, dialogs);
        exportStep(values, [] {});
        if (options.pngFile)
            exportPng(options);
        return inside ? kBatchInside : kBatchOutside;
    } catch (const std::bad_alloc&) {
        err << withFullStop(messages::kOutOfMemory) << '\n';
    } catch (const std::exception& error) {
        err << withFullStop(error.what()) << '\n';
    }
    return kBatchFailed;
}

}  // namespace verdalix
