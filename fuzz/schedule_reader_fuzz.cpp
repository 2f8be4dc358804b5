// Any bytes as a schedule: the same records, read whole or a few bytes at a time, or the
// same failure of the run; rows that read give a section or a row error; every number a
// cell reads is the value strtold gives for its text.
#include <locale.h>

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "app/schedule_reader.h"
#include "fuzz_support.h"
#include "runtime/c_locale.h"
#include "runtime/extended_bits.h"
#include "runtime/number_syntax.h"

namespace {

using namespace verdalix;

struct Reading {
    std::vector<ScheduleRecord> records;
    std::string failure;  // "LINE: message", empty when the whole input read
};

bool sameRecords(const std::vector<ScheduleRecord>& a, const std::vector<ScheduleRecord>& b)
{
    if (a.size() != b.size())
        return false;
    for (std::size_t i = 0; i < a.size(); ++i) {
        if (a[i].line != b[i].line || a[i].fields != b[i].fields)
            return false;
    }
    return true;
}

Reading readAll(std::string_view bytes, std::size_t chunk)
{
    Reading reading;
    try {
        ScheduleReader reader(fuzz::ChunkedSource(bytes, chunk));
        ScheduleRecord record;
        long long previous = 1;
        while (reader.next(record)) {
            if (record.line <= previous || record.fields.empty())
                std::abort();
            previous = record.line;
            SectionData section;
            const std::string error = readScheduleSection(reader.header(), record, section);
            if (!error.empty() && error.rfind("riga " + std::to_string(record.line), 0) != 0)
                std::abort();
            reading.records.push_back(record);
        }
    } catch (const RunError& error) {
        reading.failure = std::to_string(error.line()) + ": " + error.what();
        if (reading.failure.empty() || error.line() < 1)
            std::abort();
    }
    return reading;
}

// A decimal text that parseNumber reads must give strtold's value, bit for bit.
void checkNumber(std::string_view text)
{
    const std::optional<long double> value = parseNumber(text);
    if (!value || text.find_first_of("iInN") != std::string_view::npos)
        return;
    const std::string copy(text);
    const long double expected = strtold_l(copy.c_str(), nullptr, cLocale());
    if (!sameBits(*value, expected))
        std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const verdalix::fuzz::ExactCopy copy(data, size);
    const Reading whole = readAll(copy.text(), std::size_t{1} << 16);
    const Reading pieces = readAll(copy.text(), 3);
    if (whole.failure != pieces.failure || !sameRecords(whole.records, pieces.records))
        std::abort();
    for (const ScheduleRecord& record : whole.records) {
        for (const std::string& field : record.fields)
            checkNumber(field);
    }
    return 0;
}
