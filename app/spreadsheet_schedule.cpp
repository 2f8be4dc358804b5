#include "app/spreadsheet_schedule.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <deque>
#include <exception>
#include <unordered_map>
#include <vector>

#include <orcus/orcus_ods.hpp>
#include <orcus/orcus_xlsx.hpp>
#include <orcus/spreadsheet/import_interface.hpp>

#include "runtime/number_syntax.h"
#include "runtime/run_error.h"

namespace verdalix {
namespace {

// The interfaces' own types (row_t, color_elem_t, border_style_t, ...).
using namespace orcus::spreadsheet;

// One cell of the wanted sheet in 16 bytes: a sheet of a million rows is held whole,
// since the formulas' results come only after every sheet's cells.
struct StoredCell {
    std::uint32_t row = 0;
    std::uint16_t column = 0;
    CellType type = CellType::Text;
    std::uint8_t format = 0;  // an .xlsx number's cell format; kFormatElsewhere: in a map
    double number = 0;        // Number and Boolean; Text: index of the string; Date: packed y m d h min s
};

constexpr std::uint8_t kFormatElsewhere = 255;

// A spreadsheet has at most 16384 columns.
constexpr col_t kMaxColumns = 65536;

bool before(const StoredCell& a, const StoredCell& b) { return a.row != b.row ? a.row < b.row : a.column < b.column; }

struct DateTime {
    int year = 0;
    int month = 0;
    int day = 0;
    int hour = 0;
    int minute = 0;
    int second = 0;
};

// The date's text is made only when its row is read; until then it is packed in a double.
double packDate(const DateTime& d)
{
    return ((((d.year * 100.0 + d.month) * 100 + d.day) * 100 + d.hour) * 100 + d.minute) * 100 + d.second;
}

// The day and time of an .xlsx serial date: days since 30 December 1899.
DateTime serialDate(double serial)
{
    const double days = std::floor(serial);
    const long long seconds = std::min(std::llround((serial - days) * 86400.0), 86399LL);
    // Days since 1 March 0000, then the civil date of the proleptic Gregorian calendar.
    const long long z = static_cast<long long>(days) + 693899;
    const long long era = (z >= 0 ? z : z - 146096) / 146097;
    const long long doe = z - era * 146097;
    const long long yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
    const long long doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
    const long long mp = (5 * doy + 2) / 153;
    DateTime date;
    date.day = static_cast<int>(doy - (153 * mp + 2) / 5 + 1);
    date.month = static_cast<int>(mp < 10 ? mp + 3 : mp - 9);
    date.year = static_cast<int>(yoe + era * 400 + (date.month <= 2 ? 1 : 0));
    date.hour = static_cast<int>(seconds / 3600);
    date.minute = static_cast<int>(seconds / 60 % 60);
    date.second = static_cast<int>(seconds % 60);
    return date;
}

// The strings of the file: the shared table of .xlsx, each cell's own in .ods.
class Strings : public iface::import_shared_strings {
public:
    std::size_t append(std::string_view s) override
    {
        m_strings.emplace_back(s);
        return m_strings.size() - 1;
    }
    // Equal strings need not share an index here, so no lookup is kept.
    std::size_t add(std::string_view s) override { return append(s); }
    void set_segment_font(std::size_t) override {}
    void set_segment_bold(bool) override {}
    void set_segment_italic(bool) override {}
    void set_segment_font_name(std::string_view) override {}
    void set_segment_font_size(double) override {}
    void set_segment_font_color(color_elem_t, color_elem_t, color_elem_t, color_elem_t) override {}
    void append_segment(std::string_view s) override { m_segments += s; }
    std::size_t commit_segments() override
    {
        m_strings.push_back(std::move(m_segments));
        m_segments.clear();
        return m_strings.size() - 1;
    }

    const std::string& at(std::size_t index) const
    {
        static const std::string kNone;
        return index < m_strings.size() ? m_strings[index] : kNone;
    }
    double addIndex(std::string_view s) { return static_cast<double>(append(s)); }

private:
    std::vector<std::string> m_strings;
    std::string m_segments;
};

// A formula's saved result: orcus gives them after every sheet's cells.
class Formulas : public iface::import_formula {
public:
    Formulas(Strings& strings, std::deque<StoredCell>& results, bool keep)
        : m_strings(strings), m_results(results), m_keep(keep)
    {
    }

    void set_position(row_t row, col_t column) override
    {
        m_cell = {};
        m_cell.row = static_cast<std::uint32_t>(row);
        m_cell.column = static_cast<std::uint16_t>(column);
        m_cell.type = CellType::NoResult;
    }
    void set_formula(formula_grammar_t, std::string_view) override {}
    void set_shared_formula_index(std::size_t) override {}
    void set_result_string(std::string_view value) override
    {
        m_cell.type = CellType::Text;
        m_cell.number = m_keep ? m_strings.addIndex(value) : 0;
    }
    // A formula saved without a result comes as NaN.
    void set_result_value(double value) override
    {
        m_cell.type = std::isfinite(value) ? CellType::Number : CellType::NoResult;
        m_cell.number = value;
    }
    void set_result_bool(bool value) override
    {
        m_cell.type = CellType::Boolean;
        m_cell.number = value ? 1 : 0;
    }
    void set_result_empty() override { m_cell.type = CellType::NoResult; }
    void commit() override
    {
        if (m_keep)
            m_results.push_back(m_cell);
    }

private:
    Strings& m_strings;
    std::deque<StoredCell>& m_results;
    bool m_keep;
    StoredCell m_cell;
};

// The cell formats of an .xlsx file, for one thing only: whether a number is shown as a
// date. Everything else about the look is let pass.
class Styles : public iface::import_styles {
public:
    void set_number_format_identifier(std::size_t id) override { m_formatId = id; }
    void set_number_format_code(std::string_view code) override { m_formatCode = code; }
    std::size_t commit_number_format() override
    {
        if (isDateCode(m_formatCode))
            m_dateFormats.push_back(m_formatId);
        m_formatCode.clear();
        return 0;
    }
    void set_xf_number_format(std::size_t id) override { m_xfFormat = id; }
    std::size_t commit_cell_xf() override
    {
        m_xfIsDate.push_back(isDateFormat(m_xfFormat));
        m_xfFormat = 0;
        return m_xfIsDate.size() - 1;
    }

    bool isDate(std::size_t xf) const { return xf < m_xfIsDate.size() && m_xfIsDate[xf]; }

    void set_font_count(std::size_t) override {}
    void set_font_bold(bool) override {}
    void set_font_italic(bool) override {}
    void set_font_name(std::string_view) override {}
    void set_font_size(double) override {}
    void set_font_underline(underline_t) override {}
    void set_font_underline_width(underline_width_t) override {}
    void set_font_underline_mode(underline_mode_t) override {}
    void set_font_underline_type(underline_type_t) override {}
    void set_font_underline_color(color_elem_t, color_elem_t, color_elem_t, color_elem_t) override {}
    void set_font_color(color_elem_t, color_elem_t, color_elem_t, color_elem_t) override {}
    void set_strikethrough_style(strikethrough_style_t) override {}
    void set_strikethrough_type(strikethrough_type_t) override {}
    void set_strikethrough_width(strikethrough_width_t) override {}
    void set_strikethrough_text(strikethrough_text_t) override {}
    std::size_t commit_font() override { return 0; }
    void set_fill_count(std::size_t) override {}
    void set_fill_pattern_type(fill_pattern_t) override {}
    void set_fill_fg_color(color_elem_t, color_elem_t, color_elem_t, color_elem_t) override {}
    void set_fill_bg_color(color_elem_t, color_elem_t, color_elem_t, color_elem_t) override {}
    std::size_t commit_fill() override { return 0; }
    void set_border_count(std::size_t) override {}
    void set_border_style(border_direction_t, border_style_t) override {}
    void set_border_color(border_direction_t, color_elem_t, color_elem_t, color_elem_t, color_elem_t) override {}
    void set_border_width(border_direction_t, double, orcus::length_unit_t) override {}
    std::size_t commit_border() override { return 0; }
    void set_cell_hidden(bool) override {}
    void set_cell_locked(bool) override {}
    void set_cell_print_content(bool) override {}
    void set_cell_formula_hidden(bool) override {}
    std::size_t commit_cell_protection() override { return 0; }
    void set_number_format_count(std::size_t) override {}
    void set_cell_xf_count(std::size_t) override {}
    void set_cell_style_xf_count(std::size_t) override {}
    void set_dxf_count(std::size_t) override {}
    void set_xf_font(std::size_t) override {}
    void set_xf_fill(std::size_t) override {}
    void set_xf_border(std::size_t) override {}
    void set_xf_protection(std::size_t) override {}
    void set_xf_style_xf(std::size_t) override {}
    void set_xf_apply_alignment(bool) override {}
    void set_xf_horizontal_alignment(hor_alignment_t) override {}
    void set_xf_vertical_alignment(ver_alignment_t) override {}
    std::size_t commit_cell_style_xf() override
    {
        m_xfFormat = 0;
        return 0;
    }
    std::size_t commit_dxf() override
    {
        m_xfFormat = 0;
        return 0;
    }
    void set_cell_style_count(std::size_t) override {}
    void set_cell_style_name(std::string_view) override {}
    void set_cell_style_xf(std::size_t) override {}
    void set_cell_style_builtin(std::size_t) override {}
    void set_cell_style_parent_name(std::string_view) override {}
    std::size_t commit_cell_style() override { return 0; }

private:
    // The built-in formats of dates and times, then the codes that show a date part.
    bool isDateFormat(std::size_t id) const
    {
        return (id >= 14 && id <= 22) || (id >= 27 && id <= 36) || (id >= 45 && id <= 47) || (id >= 50 && id <= 58) ||
               std::find(m_dateFormats.begin(), m_dateFormats.end(), id) != m_dateFormats.end();
    }
    static bool isDateCode(std::string_view code)
    {
        bool quoted = false;
        bool bracket = false;
        for (std::size_t i = 0; i < code.size(); ++i) {
            const char c = code[i];
            if (c == '"')
                quoted = !quoted;
            else if (quoted)
                continue;
            else if (c == '\\' || c == '_' || c == '*')
                ++i;  // the next character is shown as it stands
            else if (c == '[')
                bracket = true;
            else if (c == ']')
                bracket = false;
            else if (!bracket && std::strchr("dDmMyYhHsS", c) != nullptr)
                return true;
        }
        return false;
    }

    std::size_t m_formatId = 0;
    std::string m_formatCode;
    std::vector<std::size_t> m_dateFormats;
    std::size_t m_xfFormat = 0;
    std::vector<bool> m_xfIsDate;
};

// Receives the cells of one sheet; with keep false, it lets them pass.
class Sheet : public iface::import_sheet {
public:
    Sheet(Strings& strings, const Styles& styles, std::deque<StoredCell>& cells, std::deque<StoredCell>& results,
          bool keep)
        : m_strings(strings), m_styles(styles), m_cells(cells), m_formulas(strings, results, keep), m_keep(keep)
    {
    }

    iface::import_formula* get_formula() override { return &m_formulas; }
    void set_auto(row_t row, col_t column, std::string_view s) override
    {
        store(row, column, CellType::Text, m_keep ? m_strings.addIndex(s) : 0);
    }
    void set_string(row_t row, col_t column, string_id_t index) override
    {
        store(row, column, CellType::Text, static_cast<double>(index));
    }
    void set_value(row_t row, col_t column, double value) override { store(row, column, CellType::Number, value); }
    void set_bool(row_t row, col_t column, bool value) override
    {
        store(row, column, CellType::Boolean, value ? 1 : 0);
    }
    void set_date_time(row_t row, col_t column, int year, int month, int day, int hour, int minute,
                       double second) override
    {
        store(row, column, CellType::Date, packDate({year, month, day, hour, minute, static_cast<int>(second)}));
    }
    // An .xlsx date is a number of days in a date format. The formats are read after the
    // sheets, so a number keeps its format's index until the end.
    void set_format(row_t row, col_t column, std::size_t xf) override
    {
        if (!m_keep || m_cells.empty() || xf == 0)
            return;
        StoredCell& cell = m_cells.back();
        if (static_cast<row_t>(cell.row) != row || static_cast<col_t>(cell.column) != column ||
            cell.type != CellType::Number)
            return;
        cell.format = xf < kFormatElsewhere ? static_cast<std::uint8_t>(xf) : kFormatElsewhere;
        if (xf >= kFormatElsewhere)
            m_formats[m_cells.size() - 1] = xf;
    }

    // Turns the numbers in a date format into dates, once the formats are known.
    void markDates()
    {
        if (!m_keep)
            return;
        for (std::size_t i = 0; i < m_cells.size(); ++i) {
            StoredCell& cell = m_cells[i];
            if (cell.type != CellType::Number || cell.format == 0)
                continue;
            const std::size_t xf = cell.format == kFormatElsewhere ? m_formats[i] : cell.format;
            if (m_styles.isDate(xf)) {
                cell.type = CellType::Date;
                cell.number = packDate(serialDate(cell.number));
            }
        }
    }
    void set_format(row_t, col_t, row_t, col_t, std::size_t) override {}
    void fill_down_cells(row_t, col_t, row_t) override {}
    range_size_t get_sheet_size() const override { return {1048576, 16384}; }

private:
    void store(row_t row, col_t column, CellType type, double number)
    {
        if (!m_keep || row < 0 || column < 0)
            return;
        if (column >= kMaxColumns)
            throw RunError("il foglio ha più di 65536 colonne");
        StoredCell cell;
        cell.row = static_cast<std::uint32_t>(row);
        cell.column = static_cast<std::uint16_t>(column);
        cell.type = type;
        cell.number = number;
        m_cells.push_back(cell);
    }

    Strings& m_strings;
    const Styles& m_styles;
    std::deque<StoredCell>& m_cells;
    std::unordered_map<std::size_t, std::size_t> m_formats;
    Formulas m_formulas;
    bool m_keep;
};

// "B12" or "$B$12" as .xlsx names its cells; "A1:L7" for a range.
class References : public iface::import_reference_resolver {
public:
    src_address_t resolve_address(std::string_view text) override
    {
        src_address_t address{0, 0, 0};
        std::size_t i = 0;
        long column = 0;
        long row = 0;
        if (i < text.size() && text[i] == '$')
            ++i;
        for (; i < text.size() && text[i] >= 'A' && text[i] <= 'Z' && column < 1000000; ++i)
            column = column * 26 + (text[i] - 'A' + 1);
        if (i < text.size() && text[i] == '$')
            ++i;
        for (; i < text.size() && text[i] >= '0' && text[i] <= '9' && row < 100000000; ++i)
            row = row * 10 + (text[i] - '0');
        if (i != text.size() || column == 0 || row == 0)
            throw RunError("riferimento di cella non valido: " + std::string(text));
        address.row = static_cast<row_t>(row - 1);
        address.column = static_cast<col_t>(column - 1);
        return address;
    }
    src_range_t resolve_range(std::string_view text) override
    {
        const std::size_t colon = text.find(':');
        const auto first = resolve_address(text.substr(0, colon));
        return {first, colon == std::string_view::npos ? first : resolve_address(text.substr(colon + 1))};
    }
};

// Collects the cells of the wanted sheet; every other sheet goes by.
class Factory : public iface::import_factory {
public:
    explicit Factory(const std::optional<std::string>& wanted) : m_wanted(wanted) {}

    iface::import_shared_strings* get_shared_strings() override { return &m_strings; }
    iface::import_styles* get_styles() override { return &m_styles; }
    iface::import_reference_resolver* get_reference_resolver(formula_ref_context_t) override { return &m_references; }
    iface::import_sheet* append_sheet(sheet_t index, std::string_view name) override
    {
        const bool keep = m_wanted ? name == *m_wanted : index == 0;
        m_found = m_found || keep;
        m_names.emplace_back(name);
        m_sheets.push_back(std::make_unique<Sheet>(m_strings, m_styles, m_cells, m_results, keep));
        return m_sheets.back().get();
    }
    iface::import_sheet* get_sheet(std::string_view name) override
    {
        for (std::size_t i = 0; i < m_names.size(); ++i) {
            if (m_names[i] == name)
                return m_sheets[i].get();
        }
        return nullptr;
    }
    iface::import_sheet* get_sheet(sheet_t index) override
    {
        return index >= 0 && static_cast<std::size_t>(index) < m_sheets.size()
                   ? m_sheets[static_cast<std::size_t>(index)].get()
                   : nullptr;
    }
    void finalize() override {}

    void markDates()
    {
        for (const auto& sheet : m_sheets)
            sheet->markDates();
    }
    bool found() const { return m_found; }
    const std::vector<std::string>& names() const { return m_names; }
    Strings& strings() { return m_strings; }
    std::deque<StoredCell>& cells() { return m_cells; }
    std::deque<StoredCell>& results() { return m_results; }

private:
    std::optional<std::string> m_wanted;
    bool m_found = false;
    Strings m_strings;
    Styles m_styles;
    References m_references;
    std::vector<std::string> m_names;
    std::vector<std::unique_ptr<Sheet>> m_sheets;
    std::deque<StoredCell> m_cells;
    std::deque<StoredCell> m_results;
};

// The shortest text that reads back to the same double, with "." as the decimal mark.
std::string shortestText(double value)
{
    char buffer[64];
    const auto [end, error] = std::to_chars(buffer, buffer + sizeof buffer, value);
    return error == std::errc{} ? std::string(buffer, end) : std::string();
}

// The rows of the kept cells, the formulas' results merged in by their place.
class SheetRows : public ScheduleRows {
public:
    explicit SheetRows(std::unique_ptr<Factory> factory) : m_factory(std::move(factory))
    {
        for (std::deque<StoredCell>* cells : {&m_factory->cells(), &m_factory->results()}) {
            if (!std::is_sorted(cells->begin(), cells->end(), before))
                std::stable_sort(cells->begin(), cells->end(), before);
        }
        ScheduleRecord record;
        if (peekRow() == 0)
            readRow(record);
        m_header.names = std::move(record.fields);
        nameScheduleColumns(m_header);
    }

    const ScheduleHeader& header() const override { return m_header; }

    bool next(ScheduleRecord& record) override
    {
        while (peekRow() != kNoRow) {
            readRow(record);
            for (std::size_t i = 0; i < record.fields.size(); ++i) {
                if (!record.fields[i].empty() || record.typed[i].type != CellType::Text)
                    return true;
            }
        }
        return false;
    }

private:
    static constexpr std::uint64_t kNoRow = UINT64_MAX;

    std::uint64_t peekRow() const
    {
        const auto& cells = m_factory->cells();
        const auto& results = m_factory->results();
        std::uint64_t row = kNoRow;
        if (m_cell < cells.size())
            row = cells[m_cell].row;
        if (m_result < results.size())
            row = std::min<std::uint64_t>(row, results[m_result].row);
        return row;
    }

    void readRow(ScheduleRecord& record)
    {
        const std::uint64_t row = peekRow();
        const auto& cells = m_factory->cells();
        const auto& results = m_factory->results();
        record.line = static_cast<long long>(row) + 1;
        record.fields.clear();
        record.typed.clear();
        const auto put = [&](const StoredCell& cell) {
            if (cell.column >= record.fields.size()) {
                record.fields.resize(cell.column + std::size_t{1});
                record.typed.resize(cell.column + std::size_t{1});
            }
            std::string& text = record.fields[cell.column];
            TypedCell& typed = record.typed[cell.column];
            typed = {};
            typed.type = cell.type;
            switch (cell.type) {
            case CellType::Text:
                text = m_factory->strings().at(static_cast<std::size_t>(cell.number));
                break;
            case CellType::Number:
                // The decimal the user typed, as the CSV reader reads it, rather than the
                // double nearest to it: both forms of a table give the same results.
                text = shortestText(cell.number);
                typed.number = parseNumber(text).value_or(static_cast<long double>(cell.number));
                break;
            case CellType::Boolean:
                text = cell.number != 0 ? "VERO" : "FALSO";
                break;
            case CellType::Date:
                text = dateText(cell.number);
                break;
            case CellType::NoResult:
                text.clear();
                break;
            }
        };
        while (m_cell < cells.size() && cells[m_cell].row == row)
            put(cells[m_cell++]);
        // A formula's result replaces whatever the cell pass gave at its place.
        while (m_result < results.size() && results[m_result].row == row)
            put(results[m_result++]);
    }

    static std::string dateText(double packed)
    {
        auto rest = static_cast<long long>(packed);
        const auto part = [&rest](int digits) {
            long long base = 1;
            for (int i = 0; i < digits; ++i)
                base *= 10;
            const long long value = rest % base;
            rest /= base;
            return static_cast<int>(value);
        };
        const int second = part(2);
        const int minute = part(2);
        const int hour = part(2);
        const int day = part(2);
        const int month = part(2);
        const auto year = static_cast<int>(rest);
        char buffer[48];
        if (hour == 0 && minute == 0 && second == 0)
            std::snprintf(buffer, sizeof buffer, "%04d-%02d-%02d", year, month, day);
        else
            std::snprintf(buffer, sizeof buffer, "%04d-%02d-%02dT%02d:%02d:%02d", year, month, day, hour, minute,
                          second);
        return buffer;
    }

    std::unique_ptr<Factory> m_factory;
    ScheduleHeader m_header;
    std::size_t m_cell = 0;
    std::size_t m_result = 0;
};

bool endsWithOds(const std::string& path)
{
    return path.size() >= 4 && (path[path.size() - 3] | 0x20) == 'o' && (path[path.size() - 2] | 0x20) == 'd' &&
           (path[path.size() - 1] | 0x20) == 's' && path[path.size() - 4] == '.';
}

}  // namespace

std::unique_ptr<ScheduleRows> readSpreadsheetSchedule(const std::string& path, const ScheduleReader::Source& source,
                                                      const std::optional<std::string>& sheet)
{
    std::string bytes;
    for (;;) {
        const std::size_t at = bytes.size();
        bytes.resize(at + (std::size_t{1} << 20));
        const std::size_t got = source(bytes.data() + at, bytes.size() - at);
        bytes.resize(at + got);
        if (got == 0)
            break;
    }
    const bool ods = endsWithOds(path);
    auto factory = std::make_unique<Factory>(sheet);
    try {
        if (ods)
            orcus::orcus_ods(factory.get()).read_stream(bytes);
        else
            orcus::orcus_xlsx(factory.get()).read_stream(bytes);
    } catch (const RunError&) {
        throw;
    } catch (const std::bad_alloc&) {
        throw;
    } catch (const std::exception& error) {
        throw RunError(std::string("non si legge come file ") + (ods ? ".ods" : ".xlsx") + " (" + error.what() + ")");
    }
    bytes = {};
    if (!ods)
        factory->markDates();
    if (!factory->found()) {
        if (!sheet)
            throw RunError("il file non ha fogli");
        std::string names;
        for (const std::string& name : factory->names())
            names += (names.empty() ? "\"" : ", \"") + name + "\"";
        throw RunError("manca il foglio \"" + *sheet + "\"; il file ha " + (names.empty() ? "nessun foglio" : names));
    }
    return std::make_unique<SheetRows>(std::move(factory));
}

}  // namespace verdalix
