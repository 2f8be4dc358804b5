// Any bytes as an input data file: a complete record or "Invalid input", nothing else.
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string_view>

#include "app/input_file.h"
#include "runtime/run_error.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    // A copy of exactly size bytes, so that a read past the data is caught.
    char* bytes = static_cast<char*>(std::malloc(size == 0 ? 1 : size));
    std::memcpy(bytes, data, size);
    try {
        const verdalix::SectionData record = verdalix::parseInputData(std::string_view(bytes, size));
        if (record.title.size() > verdalix::kTitleBytes || record.csvFlag.size() > verdalix::kCsvFlagBytes)
            std::abort();
    } catch (const verdalix::RunError& error) {
        if (std::strcmp(error.what(), "Invalid input") != 0)
            std::abort();
    }
    std::free(bytes);
    return 0;
}
