// Any bytes as an exchange file: 28 values or "Invalid input". When the file is a clean
// grid of 14 lines of two tokens, the values must be those tokens in file order.
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "fuzz_support.h"
#include "plot/exchange_reader.h"
#include "runtime/number_syntax.h"

namespace {

bool same(long double a, long double b) { return (std::isnan(a) && std::isnan(b)) || a == b; }

// The tokens of a file made only of printable tokens, single blanks and LF line ends.
std::optional<std::vector<std::string>> gridTokens(std::string_view text)
{
    std::vector<std::string> tokens;
    std::size_t lines = 0;
    std::size_t start = 0;
    while (start < text.size()) {
        const std::size_t end = text.find('\n', start);
        if (end == std::string_view::npos)
            return std::nullopt;
        std::string_view line = text.substr(start, end - start);
        const std::size_t blank = line.find(' ');
        if (blank == std::string_view::npos || blank == 0 || blank + 1 >= line.size())
            return std::nullopt;
        std::string_view first = line.substr(0, blank), second = line.substr(blank + 1);
        for (std::string_view token : {first, second})
            for (char c : token)
                if (static_cast<unsigned char>(c) <= 32 || c == 26)
                    return std::nullopt;
        tokens.emplace_back(first);
        tokens.emplace_back(second);
        ++lines;
        start = end + 1;
    }
    if (lines != 14)
        return std::nullopt;
    return tokens;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    verdalix::fuzz::expectRecordOrInvalidInput(data, size, [](std::string_view text) {
        const verdalix::ExchangeValues v = verdalix::parseExchangeData(text);
        if (const auto tokens = gridTokens(text)) {
            std::vector<long double> values = {v.Nsd, v.Msd};
            for (std::size_t i = 0; i < v.Nrd.size(); ++i) {
                values.push_back(v.Nrd[i]);
                values.push_back(v.Mrd[i]);
            }
            values.push_back(v.scaleN);
            values.push_back(v.scaleM);
            for (std::size_t i = 0; i < values.size(); ++i) {
                const auto expected = verdalix::parseNumber((*tokens)[i]);
                if (!expected || !same(*expected, values[i]))
                    std::abort();
            }
        }
    });
    return 0;
}
