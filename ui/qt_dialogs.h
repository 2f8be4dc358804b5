#pragma once

#include "runtime/dialogs.h"

namespace verdalix {

// Modal QMessageBox for every box; the end of the process leaves the event loop.
class QtDialogs : public Dialogs {
public:
    void warning(const std::string& text) override;
    void information(const std::string& text) override;
    void plain(const std::string& text) override;
    DialogAnswer warningAbortIgnore(const std::string& text) override;
    DialogAnswer errorBox(const std::string& text) override;
    void endProcess(int code) override;
    std::optional<std::string> saveFileName(const std::string& caption, const std::string& suggested,
                                            const std::string& filter) override;
};

}  // namespace verdalix
