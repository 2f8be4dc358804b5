#pragma once

#include <array>
#include <string>
#include <string_view>

#include "analysis/domain.h"
#include "runtime/text_reader.h"

namespace verdalix {

// The 28 values of the exchange file in file order.
struct ExchangeValues {
    long double Nsd = 0.0L;
    long double Msd = 0.0L;
    std::array<long double, kNodeCount> Nrd{};  // node k at index k - 1
    std::array<long double, kNodeCount> Mrd{};
    long double scaleN = 0.0L;
    long double scaleM = 0.0L;
};

// Two numbers per line for 14 lines, the rest of each line skipped; throws
// RunError("Invalid input") for a bad or missing number.
ExchangeValues parseExchangeData(std::string_view bytes);

// The same from a stream; nothing after line 14 is read.
ExchangeValues parseExchangeData(TextReader& reader);

// Reads the file; a missing file is "File not found".
ExchangeValues readExchangeFile(const std::string& path);

}  // namespace verdalix
