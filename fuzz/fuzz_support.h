#pragma once

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string_view>

#include "runtime/run_error.h"

namespace verdalix::fuzz {

// A heap copy of exactly the fuzzer's bytes, so that a read past the data is caught.
class ExactCopy {
public:
    ExactCopy(const std::uint8_t* data, std::size_t size)
        : m_bytes(static_cast<char*>(std::malloc(size == 0 ? 1 : size))), m_size(size)
    {
        std::memcpy(m_bytes, data, size);
    }
    ~ExactCopy() { std::free(m_bytes); }
    ExactCopy(const ExactCopy&) = delete;
    ExactCopy& operator=(const ExactCopy&) = delete;

    std::string_view text() const { return std::string_view(m_bytes, m_size); }

private:
    char* m_bytes;
    std::size_t m_size;
};

// A reader's source that hands out the bytes at most chunk at a time, so that a reader
// met with short reads must give what it gives for the whole input at once.
class ChunkedSource {
public:
    ChunkedSource(std::string_view bytes, std::size_t chunk) : m_bytes(bytes), m_chunk(chunk) {}

    std::size_t operator()(char* dest, std::size_t capacity)
    {
        const std::size_t n = std::min({capacity, m_chunk, m_bytes.size() - m_at});
        std::memcpy(dest, m_bytes.data() + m_at, n);
        m_at += n;
        return n;
    }

private:
    std::string_view m_bytes;
    std::size_t m_chunk;
    std::size_t m_at = 0;
};

// Runs a reader on the bytes: it may succeed or fail with "Invalid input", nothing else.
template <typename Read>
void expectRecordOrInvalidInput(const std::uint8_t* data, std::size_t size, Read read)
{
    const ExactCopy copy(data, size);
    try {
        read(copy.text());
    } catch (const RunError& error) {
        if (std::strcmp(error.what(), "Invalid input") != 0)
            std::abort();
    }
}

}  // namespace verdalix::fuzz
