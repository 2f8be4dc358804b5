#include "runtime/text_reader.h"

#include <optional>

#include "runtime/ascii_text.h"
#include "runtime/number_syntax.h"
#include "runtime/run_error.h"

namespace verdalix {
namespace {
constexpr char kCtrlZ = 26;
constexpr std::size_t kBufferBytes = 64 * 1024;

}  // namespace

TextReader::TextReader(std::string_view bytes) : m_window(bytes), m_fileEnded(true) {}

TextReader::TextReader(Source source) : m_buffer(kBufferBytes), m_source(std::move(source)) {}

bool TextReader::refill()
{
    if (m_fileEnded)
        return false;
    const std::size_t got = m_source(m_buffer.data(), m_buffer.size());
    if (got == 0) {
        m_fileEnded = true;
        return false;
    }
    m_window = std::string_view(m_buffer.data(), got);
    m_pos = 0;
    return true;
}

int TextReader::peek()
{
    if (m_ctrlZ)
        return -1;
    if (m_pos >= m_window.size() && !refill())
        return -1;
    // A Ctrl-Z ends the text for good, even when bytes follow it.
    if (m_window[m_pos] == kCtrlZ) {
        m_ctrlZ = true;
        return -1;
    }
    return static_cast<unsigned char>(m_window[m_pos]);
}

void TextReader::advance()
{
    const char c = m_window[m_pos++];
    if (c == '\n') {
        if (!m_afterCr)
            ++m_line;
        m_afterCr = false;
    } else if (c == '\r') {
        ++m_line;
        m_afterCr = true;
    } else {
        m_afterCr = false;
    }
}

std::string TextReader::readLinePrefix(std::size_t maxBytes)
{
    std::string prefix;
    while (prefix.size() < maxBytes) {
        const int c = peek();
        if (c < 0 || c == '\n' || c == '\r')
            break;
        prefix += static_cast<char>(c);
        advance();
    }
    return prefix;
}

void TextReader::skipLine()
{
    int c = peek();
    while (c >= 0 && c != '\n' && c != '\r') {
        advance();
        c = peek();
    }
    if (c < 0)
        return;
    advance();
    if (c == '\r' && peek() == '\n')
        advance();
}

long double TextReader::readNumber()
{
    if (peek() < 0)
        throw RunError(messages::kInvalidInput, {}, m_line);
    int c = peek();
    while (isBlank(c)) {
        advance();
        c = peek();
    }
    // Blanks up to the end of the file read as 0; a Ctrl-Z is not the end of the file,
    // so blanks up to one leave an empty number, which is invalid.
    if (c < 0 && !m_ctrlZ)
        return 0.0L;
    const long long startLine = m_line;
    // One byte more than the longest number, so that a longer text fails as too long.
    std::string text;
    while (c >= 0 && !isBlank(c)) {
        if (text.size() > kMaxNumberText)
            throw RunError(messages::kInvalidInput, {}, startLine);
        text += static_cast<char>(c);
        advance();
        c = peek();
    }
    const std::optional<long double> value = parseNumber(text);
    if (!value)
        throw RunError(messages::kInvalidInput, {}, startLine);
    return *value;
}

}  // namespace verdalix
