#include "output/workbook.h"

#include <xlsxwriter.h>

#include <cmath>
#include <string_view>

#include "output/number_field.h"
#include "output/warning_text.h"
#include "output/windows1252_text.h"
#include "output/workbook_file.h"
#include "runtime/c_locale.h"
#include "runtime/number_text.h"
#include "runtime/run_error.h"

namespace verdalix {
namespace {

class Sheet {
public:
    Sheet(const char* name, lxw_worksheet* sheet, lxw_format* heading, lxw_format* threeDecimals,
          const std::string& file, std::vector<std::string>& notes)
        : m_name(name), m_sheet(sheet), m_heading(heading), m_threeDecimals(threeDecimals), m_file(file), m_notes(notes)
    {
    }

    // Text as UTF-8, cut to what a cell holds with a note naming what was cut.
    void text(lxw_row_t row, lxw_col_t col, std::string_view value, bool heading = false, const std::string& what = {})
    {
        if (value.find('\0') != std::string_view::npos)
            throw RunError(nulCellError(m_name, row, col), m_file);
        const std::string_view cut = cutToCellLimit(value);
        if (cut.size() < value.size())
            m_notes.push_back((what.empty() ? "un testo" : what) + " supera i " + std::to_string(kMaxCellCharacters) +
                              " caratteri di una cella: nella cartella di lavoro ne restano i primi " +
                              std::to_string(kMaxCellCharacters));
        const std::string copy(cut);
        check(worksheet_write_string(m_sheet, row, col, copy.c_str(), heading ? m_heading : nullptr));
    }
    void headings(lxw_row_t row, std::initializer_list<const char*> titles)
    {
        lxw_col_t col = 0;
        for (const char* title : titles)
            text(row, col++, title, true);
    }
    // A finite value as a typed number, shown with three decimals unless asked for as
    // it is; any other as the number field's text.
    void number(lxw_row_t row, lxw_col_t col, long double value, bool threeDecimals = true)
    {
        if (!std::isfinite(value))
            return text(row, col, fixedThreeDecimals(value));
        check(worksheet_write_number(m_sheet, row, col, static_cast<double>(value),
                                     threeDecimals ? m_threeDecimals : nullptr));
    }
    void width(lxw_col_t first, lxw_col_t last, double characters)
    {
        check(worksheet_set_column(m_sheet, first, last, characters, nullptr));
    }

private:
    void check(lxw_error error) const { checkWorkbookCall(error, m_file); }

    std::string m_name;
    lxw_worksheet* m_sheet;
    lxw_format* m_heading;
    lxw_format* m_threeDecimals;
    const std::string& m_file;
    std::vector<std::string>& m_notes;
};

void writeDomainSheet(Sheet& sheet, const CalculationResults& r)
{
    sheet.width(0, 3, 16);
    sheet.text(0, 0, "Dominio N-M per il progetto: " + windows1252Title(r.section.title), true);
    sheet.headings(2, {"NODO", "Nrd [KN]", "Mrd [KN*m]", "x [mm]"});
    for (int k = 1; k <= kNodeCount; ++k) {
        const DomainNode& node = r.domain.table.node(k);
        const auto row = static_cast<lxw_row_t>(2 + k);
        sheet.number(row, 0, k, false);
        sheet.number(row, 1, node.Nrd);
        sheet.number(row, 2, node.Mrd);
        sheet.number(row, 3, node.x);
    }
}

void writeDataSheet(Sheet& sheet, const CalculationResults& r)
{
    sheet.width(0, 0, 10);
    sheet.width(1, 2, 14);
    sheet.width(3, 3, 70);
    // The input values as read: their digits matter more than a common format.
    sheet.headings(0, {"Dato", "Valore", "Unità", "Significato"});
    lxw_row_t row = 1;
    for (const auto& value : kInputFields) {
        sheet.text(row, 0, value.name);
        sheet.number(row, 1, r.section.*value.field, false);
        sheet.text(row, 2, value.unit);
        sheet.text(row, 3, value.meaning);
        ++row;
    }
    ++row;
    sheet.headings(row++, {"Valore di progetto", "Valore", "Unità", "Significato"});
    for (const auto& value : kDesignValues) {
        sheet.text(row, 0, value.name);
        sheet.number(row, 1, r.domain.design.*value.field, false);
        sheet.text(row, 2, value.unit);
        sheet.text(row, 3, value.meaning);
        ++row;
    }
}

void writeChecksSheet(Sheet& sheet, const CalculationResults& r)
{
    sheet.width(0, 0, 16);
    sheet.width(1, 7, 14);
    bool exact = false;
    for (const PointCheck& point : r.points)
        exact = exact || point.exactOutline.has_value();
    if (exact)
        sheet.headings(
            0, {"Punto", "N [KN]", "M [KN*m]", "Limiti", "Contorno", "Utilizzo", "Contorno esatto", "Utilizzo esatto"});
    else
        sheet.headings(0, {"Punto", "N [KN]", "M [KN*m]", "Limiti", "Contorno", "Utilizzo"});
    const auto factor = [&sheet](lxw_row_t row, lxw_col_t col, const std::optional<long double>& value) {
        if (value)
            sheet.number(row, col, *value);
        else
            sheet.text(row, col, kNotDeterminableText);
    };
    lxw_row_t row = 1;
    for (const PointCheck& point : r.points) {
        // Numbered as batch numbers the points on standard output.
        sheet.text(row, 0, windows1252Text(point.load.label), false, "l'etichetta del punto " + std::to_string(row));
        sheet.number(row, 1, point.load.N);
        sheet.number(row, 2, point.load.M);
        sheet.text(row, 3, verdictText(point.withinLimits));
        sheet.text(row, 4, verdictText(point.outline));
        factor(row, 5, point.utilisation);
        if (point.exactOutline) {
            sheet.text(row, 6, verdictText(*point.exactOutline));
            factor(row, 7, point.exactUtilisation);
        }
        ++row;
    }
    ++row;
    sheet.text(row++, 0, "Avvertenze", true);
    if (r.warnings.empty())
        sheet.text(row, 0, "nessuna");
    for (const Warning& warning : r.warnings)
        sheet.text(row++, 0, windows1252Text(warningText(warning)));
}

// Writes the library's file; the errors name file, the workbook asked for.
void writeTo(const CalculationResults& results, WorkbookFile& target, const std::string& file,
             std::vector<std::string>& notes)
{
    lxw_workbook_options options{};
    options.tmpdir = target.temporaryFolder();
    lxw_workbook* workbook = workbook_new_opt(target.libraryPath(), &options);
    if (workbook == nullptr)
        throw RunError(messages::kOutOfMemory, file);
    lxw_error closed = LXW_NO_ERROR;
    try {
        lxw_format* heading = workbook_add_format(workbook);
        lxw_format* threeDecimals = workbook_add_format(workbook);
        if (heading == nullptr || threeDecimals == nullptr)
            throw RunError(messages::kOutOfMemory, file);
        format_set_bold(heading);
        format_set_num_format(threeDecimals, "0.000");
        for (const auto& [name, write] :
             {std::pair{kDomainSheet, &writeDomainSheet}, std::pair{kDataSheet, &writeDataSheet},
              std::pair{kChecksSheet, &writeChecksSheet}}) {
            lxw_worksheet* worksheet = workbook_add_worksheet(workbook, name);
            if (worksheet == nullptr)
                throw RunError(messages::kOutOfMemory, file);
            Sheet sheet(name, worksheet, heading, threeDecimals, file, notes);
            write(sheet, results);
        }
    } catch (...) {
        workbook_close(workbook);  // frees it
        throw;
    }
    closed = workbook_close(workbook);
    if (closed != LXW_NO_ERROR)
        target.fail(messages::kDiskWrite);
}

}  // namespace

void checkWorkbookCall(int error, const std::string& file)
{
    if (error != LXW_NO_ERROR)
        throw RunError(lxw_strerror(static_cast<lxw_error>(error)), file);
}

std::vector<std::string> writeWorkbook(const CalculationResults& results, const std::string& path)
{
    std::vector<std::string> notes;
    try {
        WorkbookFile target(path);
        {
            const CLocaleScope cLocale;
            writeTo(results, target, path, notes);
        }
        target.finish(3);
        target.commit();
    } catch (const RunError& error) {
        throw error.file().empty() ? error.inFile(path) : error;
    }
    return notes;
}

}  // namespace verdalix
