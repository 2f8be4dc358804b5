#pragma once

#include <cstddef>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace verdalix {

// Reads a text file's bytes as the run-time's text files do: lines end with LF, CR or
// CR LF, and a byte 26 (Ctrl-Z) ends the readable text wherever it stands. The bytes
// come as a stream, so a reader keeps a small buffer whatever the file's size.
class TextReader {
public:
    // Fills dest with up to capacity bytes; 0 at the end of the file. May throw.
    using Source = std::function<std::size_t(char* dest, std::size_t capacity)>;

    explicit TextReader(std::string_view bytes);
    explicit TextReader(Source source);

    // At most maxBytes of the current line, stopping before its line end.
    std::string readLinePrefix(std::size_t maxBytes);

    // Skips the rest of the current line and its line end; nothing at the end.
    void skipLine();

    // Skips bytes 0..32 and reads one number; throws RunError("Invalid input"), with
    // the line where the number's text starts (or the text ends), when the number is
    // missing or malformed. A file whose remaining bytes are all blanks or line ends
    // reads as 0 without error; a Ctrl-Z after the blanks does not count as that end.
    long double readNumber();

    // True when no readable byte is left (the end of the file or a Ctrl-Z).
    bool atEnd() { return peek() < 0; }

    // The physical line (from 1) of the next byte to read.
    long long line() const { return m_line; }

private:
    // The next byte, or -1 at the end of the readable text.
    int peek();
    void advance();
    bool refill();

    std::string_view m_window;  // the bytes at hand
    std::size_t m_pos = 0;
    std::vector<char> m_buffer;
    Source m_source;
    bool m_fileEnded = false;  // no bytes after the window
    bool m_ctrlZ = false;      // the text ended at a Ctrl-Z
    bool m_afterCr = false;
    long long m_line = 1;
};

}  // namespace verdalix
