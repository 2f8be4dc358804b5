#pragma once

#include <functional>
#include <iosfwd>

#include "app/command_line.h"
#include "output/calculation_results.h"

namespace verdalix {

inline constexpr int kBatchInside = 0;
inline constexpr int kBatchOutside = 1;
inline constexpr int kBatchFailed = 2;

// Runs the three steps on options.inputFile in the working directory: the texts of
// information and plain boxes go to out, warnings and errors to err, each error as
// "verdalix: FILE:LINE: message." (the place where one is known); an outside point is
// handled as Ignore. exportPng draws the picture when one is asked for, exportReport
// writes the report from the calculation that the workbook shows too.
int runBatch(const BatchOptions& options, std::ostream& out, std::ostream& err,
             const std::function<void(const BatchOptions&)>& exportPng,
             const std::function<void(const BatchOptions&, const CalculationResults&)>& exportReport = {});

// The command-line text of a failure: "verdalix: FILE:LINE: message.".
std::string batchErrorText(const std::string& message, const std::string& file = {}, int line = 0);

// Flushes and closes standard output; a failed write or close is reported on err and
// gives false, so that a run whose output was lost does not exit 0.
bool closeStandardOutput(std::ostream& err);

}  // namespace verdalix
