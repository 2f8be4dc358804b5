#pragma once

#include <string>

#include "analysis/domain.h"
#include "analysis/section_data.h"

namespace verdalix {

inline constexpr const char* kCsvFileName = "Dati Dominio N-M.csv";
inline constexpr const char* kExchangeFileName = "outtemp.tmp";

// The bytes of the spreadsheet export: heading with the title (one quoted field when
// the title holds ";" or a quote), an empty line, the column titles and one row per
// node; ";" separated, CR LF after every line.
std::string domainCsvText(const std::string& title, const DomainTable& table);

// The bytes of the exchange file: design point, nodes 1..12, plot scales; two
// number fields per line, CR LF after every line.
std::string exchangeFileText(const SectionData& section, const DomainTable& table);

// Write the files named above in the working directory (or at path); failures throw
// RunError with the run-time message.
void WriteDomainCsv(const SectionData& section, const DomainTable& table, const std::string& path = kCsvFileName);
void WriteExchangeFile(const SectionData& section, const DomainTable& table,
                       const std::string& path = kExchangeFileName);

}  // namespace verdalix
