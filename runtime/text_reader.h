#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace verdalix {

// Reads a text file's bytes as the run-time's text files do: lines end with LF, CR or
// CR LF, and a byte 26 (Ctrl-Z) ends the readable text wherever it stands.
class TextReader {
public:
    explicit TextReader(std::string_view bytes);

    // At most maxBytes of the current line, stopping before its line end.
    std::string readLinePrefix(std::size_t maxBytes);

    // Skips the rest of the current line and its line end; nothing at the end.
    void skipLine();

    // Skips bytes 0..32 and reads one number; throws RunError("Invalid input") when
    // the number is missing or malformed. A file whose remaining bytes are all blanks
    // or line ends reads as 0 without error.
    long double readNumber();

private:
    bool atTextEnd() const { return m_pos >= m_end; }

    std::string_view m_bytes;
    std::size_t m_pos = 0;
    std::size_t m_end = 0;  // the first Ctrl-Z, or the size
};

}  // namespace verdalix
