#include "runtime/handler_guard.h"

#include <exception>
#include <new>

#include "runtime/run_error.h"

namespace verdalix {

std::string withFullStop(const std::string& message)
{
    if (!message.empty() && message.back() == '.')
        return message;
    // A sentence and a note after it: "... riprovare. (è una cartella)".
    const std::size_t note = message.rfind(" (");
    if (message.back() == ')' && note != std::string::npos && note > 0 && message[note - 1] == '.')
        return message;
    return message + ".";
}

std::string errorBoxText(const std::string& message)
{
    return withFullStop(message) + "\n\nPress OK to ignore and risk data corruption.\nPress Abort to kill the program.";
}

namespace {
void showError(Dialogs& dialogs, const std::string& message)
{
    if (dialogs.errorBox(errorBoxText(message)) == DialogAnswer::Abort)
        dialogs.endProcess(0);
}
}  // namespace

void runGuarded(Dialogs& dialogs, const std::function<void()>& handler)
{
    try {
        handler();
    } catch (const ExitRequest& request) {
        dialogs.endProcess(request.code);
    } catch (const std::bad_alloc&) {
        showError(dialogs, messages::kOutOfMemory);
    } catch (const std::exception& error) {
        showError(dialogs, error.what());
    }
}

}  // namespace verdalix
