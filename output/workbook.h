#pragma once

#include <string>
#include <string_view>
#include <vector>

struct lxw_worksheet;

#include "output/calculation_results.h"

namespace verdalix {

inline constexpr const char* kDomainSheet = "Dominio N-M";
inline constexpr const char* kDataSheet = "Dati";
inline constexpr const char* kChecksSheet = "Verifiche";

// Writes the workbook of one calculation at path: the nodes, the input and design
// values, the checked points and the warnings, numbers as typed cells ("Nan", "+Inf",
// "-Inf" as texts) shown with 3 decimals for forces, stresses and lengths, 4 for the
// utilisation, 6 for strains, the input values as they are; columns as wide as their
// texts; every sheet landscape, one page wide. Numbers carry "." whatever the process's locale. The file is written
// whole or not at all (WorkbookFile). A text over a cell's 32,767 characters is cut
// between two characters; the notes returned say which. A failure, a text with a NUL
// byte among them, throws RunError with the run-time message ("Access denied", "Disk
// Full", ...) or the cell's place, naming path.
std::vector<std::string> writeWorkbook(const CalculationResults& results, const std::string& path);

// For both workbook writers: the width of a column that shows text whole, in the
// library's units (characters of the default font), at most 100.
double columnWidth(std::string_view text, bool bold);
// Landscape A4, one page wide.
void printSetup(lxw_worksheet* sheet);

// For both workbook writers: a libxlsxwriter error code other than LXW_NO_ERROR throws
// RunError with the library's message, naming file.
void checkWorkbookCall(int error, const std::string& file);

}  // namespace verdalix
