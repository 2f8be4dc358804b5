#pragma once

#include <functional>
#include <iosfwd>
#include <optional>
#include <string>
#include <vector>

namespace verdalix {

struct BatchOptions {
    std::string inputFile;
    std::optional<std::string> pngFile;
    int width = 1920;
    int height = 1080;
};

enum class CommandKind { Gui, Batch, Help, Version, UsageError };

struct CommandLine {
    CommandKind kind = CommandKind::Gui;
    BatchOptions batch;
    std::string error;  // for UsageError
};

// args without the program name.
CommandLine parseCommandLine(const std::vector<std::string>& args);

std::string usageText();

inline constexpr int kBatchInside = 0;
inline constexpr int kBatchOutside = 1;
inline constexpr int kBatchFailed = 2;

// Runs the three steps on options.inputFile in the working directory: the texts of
// information and plain boxes go to out, warnings and errors to err; an outside point
// is handled as Ignore. exportPng draws the picture when one is asked for.
int runBatch(const BatchOptions& options, std::ostream& out, std::ostream& err,
             const std::function<void(const BatchOptions&)>& exportPng);

}  // namespace verdalix
