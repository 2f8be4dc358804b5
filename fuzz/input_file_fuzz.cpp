// Any bytes as an input data file: a complete record or "Invalid input", nothing else.
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "app/input_file.h"
#include "fuzz_support.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    verdalix::fuzz::expectRecordOrInvalidInput(data, size, [](std::string_view text) {
        const verdalix::SectionData record = verdalix::parseInputData(text);
        if (record.title.size() > verdalix::kTitleBytes || record.csvFlag.size() > verdalix::kCsvFlagBytes)
            std::abort();
    });
    return 0;
}
