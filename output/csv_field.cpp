#include "output/csv_field.h"

#include <cstdint>

namespace verdalix {

void appendCsvField(std::string& out, std::string_view field)
{
    // One bit a byte below 64 for LF, CR, '"' and ';'.
    constexpr std::uint64_t kSpecial = (1ull << '\n') | (1ull << '\r') | (1ull << '"') | (1ull << ';');
    bool plain = true;
    for (const char c : field) {
        const auto byte = static_cast<unsigned char>(c);
        plain = plain && (byte >= 64 || ((kSpecial >> byte) & 1) == 0);
    }
    if (plain) {
        out.append(field);
        return;
    }
    out.push_back('"');
    for (const char c : field) {
        if (c == '"')
            out.push_back('"');
        out.push_back(c);
    }
    out.push_back('"');
}

std::string csvField(std::string_view text)
{
    std::string field;
    appendCsvField(field, text);
    return field;
}

}  // namespace verdalix
