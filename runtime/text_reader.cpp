#include "runtime/text_reader.h"

#include <optional>

#include "runtime/number_syntax.h"
#include "runtime/run_error.h"

namespace verdalix {
namespace {
constexpr char kCtrlZ = 26;

bool isBlankOrControl(char c) { return static_cast<unsigned char>(c) <= 32; }
}  // namespace

TextReader::TextReader(std::string_view bytes) : m_bytes(bytes)
{
    const std::size_t ctrlZ = bytes.find(kCtrlZ);
    m_end = ctrlZ == std::string_view::npos ? bytes.size() : ctrlZ;
}

std::string TextReader::readLinePrefix(std::size_t maxBytes)
{
    const std::size_t start = m_pos;
    while (!atTextEnd() && m_pos - start < maxBytes && m_bytes[m_pos] != '\n' && m_bytes[m_pos] != '\r')
        ++m_pos;
    return std::string(m_bytes.substr(start, m_pos - start));
}

void TextReader::skipLine()
{
    while (!atTextEnd() && m_bytes[m_pos] != '\n' && m_bytes[m_pos] != '\r')
        ++m_pos;
    if (atTextEnd())
        return;
    if (m_bytes[m_pos] == '\r') {
        ++m_pos;
        if (!atTextEnd() && m_bytes[m_pos] == '\n')
            ++m_pos;
    } else {
        ++m_pos;
    }
}

long double TextReader::readNumber()
{
    if (atTextEnd())
        throw RunError(messages::kInvalidInput);
    while (!atTextEnd() && isBlankOrControl(m_bytes[m_pos]))
        ++m_pos;
    // Blanks up to the end of the file read as 0; a Ctrl-Z is not the end of the file,
    // so blanks up to one leave an empty number, which is invalid.
    if (m_pos >= m_bytes.size())
        return 0.0L;
    const std::size_t start = m_pos;
    while (!atTextEnd() && !isBlankOrControl(m_bytes[m_pos]))
        ++m_pos;
    const std::optional<long double> value = parseNumber(m_bytes.substr(start, m_pos - start));
    if (!value)
        throw RunError(messages::kInvalidInput);
    return *value;
}

}  // namespace verdalix
