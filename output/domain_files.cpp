#include "output/domain_files.h"

#include "output/csv_field.h"
#include "output/number_field.h"
#include "runtime/file_io.h"

namespace verdalix {
namespace {
constexpr const char* kLineEnd = "\r\n";
}

std::string domainCsvText(const std::string& title, const DomainTable& table)
{
    std::string text;
    text.reserve(64 + title.size() + kNodeCount * 48);
    const std::string heading = "Dominio N-M per il progetto: " + title;
    // A spreadsheet would split the heading at a ";" and run what follows as a
    // formula: such a heading is written as one quoted field.
    // The title is one line, so only ";" and '"' can make it quoted.
    appendCsvField(text, heading);
    text += kLineEnd;
    text += kLineEnd;
    text += "NODO;Nrd [KN];Mrd [KN*m]";
    text += kLineEnd;
    for (int k = 1; k <= kNodeCount; ++k) {
        text += std::to_string(k);
        text += ';';
        text += numberField(table.node(k).Nrd);
        text += ';';
        text += numberField(table.node(k).Mrd);
        text += kLineEnd;
    }
    return text;
}

std::string exchangeFileText(const SectionData& section, const DomainTable& table)
{
    std::string text;
    text.reserve(14 * 42);
    const auto line = [&text](long double first, long double second) {
        text += numberField(first);
        text += numberField(second);
        text += kLineEnd;
    };
    line(section.Nsd, section.Msd);
    for (int k = 1; k <= kNodeCount; ++k)
        line(table.node(k).Nrd, table.node(k).Mrd);
    line(section.scaleN, section.scaleM);
    return text;
}

void WriteDomainCsv(const SectionData& section, const DomainTable& table, const std::string& path)
{
    writeWholeFile(path, domainCsvText(section.title, table));
}

void WriteExchangeFile(const SectionData& section, const DomainTable& table, const std::string& path)
{
    writeWholeFile(path, exchangeFileText(section, table));
}

}  // namespace verdalix
