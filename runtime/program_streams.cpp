#include "runtime/program_streams.h"

#if defined(_WIN32)
#include <windows.h>
// After windows.h, which it needs.
#include <fcntl.h>
#include <io.h>
#include <shellapi.h>

#include "runtime/system_calls.h"
#endif

#include <cerrno>
#include <cstdio>
#include <iostream>
#include <streambuf>

namespace verdalix {
namespace {

int g_standardOutputError = 0;

// std::cout's bytes to stdout's own buffer, as with the C library's streams, with the
// errno of the first write that failed kept.
class RecordingBuffer : public std::streambuf {
protected:
    int_type overflow(int_type c) override
    {
        if (c == traits_type::eof())
            return traits_type::not_eof(c);
        const char byte = static_cast<char>(c);
        return put(&byte, 1) ? c : traits_type::eof();
    }

    std::streamsize xsputn(const char* text, std::streamsize count) override
    {
        return put(text, static_cast<std::size_t>(count)) ? count : 0;
    }

    int sync() override { return check(std::fflush(stdout) == 0) ? 0 : -1; }

private:
    static bool check(bool done)
    {
        if (!done && g_standardOutputError == 0)
            g_standardOutputError = errno != 0 ? errno : EIO;
        return done;
    }

    static bool put(const char* text, std::size_t count)
    {
        errno = 0;
        return check(std::fwrite(text, 1, count, stdout) == count);
    }
};

void recordStandardOutput()
{
    // Never destroyed: the library flushes std::cout after every static object has gone.
    static auto* buffer = new RecordingBuffer;
    std::cout.rdbuf(buffer);
}

}  // namespace

int standardOutputError() { return g_standardOutputError; }

#if defined(_WIN32)
namespace {

// Bytes written to a console, shown as UTF-16 by WriteConsoleW; a character cut
// between two writes waits for its other bytes.
class ConsoleBuffer : public std::streambuf {
public:
    explicit ConsoleBuffer(HANDLE console) : m_console(console) {}

protected:
    int_type overflow(int_type c) override
    {
        if (c != traits_type::eof()) {
            m_pending += static_cast<char>(c);
            if (c == '\n')
                return sync() == 0 ? c : traits_type::eof();
        }
        return traits_type::not_eof(c);
    }

    std::streamsize xsputn(const char* text, std::streamsize count) override
    {
        m_pending.append(text, static_cast<std::size_t>(count));
        return sync() == 0 ? count : 0;
    }

    int sync() override
    {
        std::size_t whole = m_pending.size();
        // Back to the start of a last character whose bytes are not all here.
        std::size_t start = whole;
        while (start > 0 && whole - start < 4 && (static_cast<unsigned char>(m_pending[start - 1]) & 0xC0) == 0x80)
            --start;
        if (start > 0) {
            const auto lead = static_cast<unsigned char>(m_pending[start - 1]);
            const std::size_t length = lead >= 0xF0 ? 4 : lead >= 0xE0 ? 3 : lead >= 0xC0 ? 2 : 1;
            if (length > whole - (start - 1))
                whole = start - 1;
        }
        const std::wstring wide = sys::wideName(m_pending.substr(0, whole).c_str());
        m_pending.erase(0, whole);
        DWORD written = 0;
        return wide.empty() ||
                       ::WriteConsoleW(m_console, wide.data(), static_cast<DWORD>(wide.size()), &written, nullptr)
                   ? 0
                   : -1;
    }

private:
    HANDLE m_console;
    std::string m_pending;
};

void showOnConsole(std::ostream& stream, DWORD which)
{
    const HANDLE handle = ::GetStdHandle(which);
    DWORD mode = 0;
    if (handle == INVALID_HANDLE_VALUE || handle == nullptr || ::GetConsoleMode(handle, &mode) == 0)
        return;
    static ConsoleBuffer* buffers[2] = {};
    ConsoleBuffer*& buffer = buffers[which == STD_OUTPUT_HANDLE ? 0 : 1];
    buffer = new ConsoleBuffer(handle);  // lives as long as the program
    stream.rdbuf(buffer);
}

}  // namespace

void prepareStandardStreams()
{
    ::_setmode(::_fileno(stdin), _O_BINARY);
    ::_setmode(::_fileno(stdout), _O_BINARY);
    ::_setmode(::_fileno(stderr), _O_BINARY);
    recordStandardOutput();
    showOnConsole(std::cout, STD_OUTPUT_HANDLE);
    showOnConsole(std::cerr, STD_ERROR_HANDLE);
}

std::vector<std::string> programArguments(int argc, char** argv)
{
    int count = 0;
    wchar_t** wide = ::CommandLineToArgvW(::GetCommandLineW(), &count);
    if (wide == nullptr)
        return std::vector<std::string>(argv + (argc > 0 ? 1 : 0), argv + argc);
    std::vector<std::string> args;
    for (int i = 1; i < count; ++i)
        args.push_back(sys::utf8Name(wide[i]));
    ::LocalFree(wide);
    return args;
}
#else
void prepareStandardStreams() { recordStandardOutput(); }

std::vector<std::string> programArguments(int argc, char** argv)
{
    return std::vector<std::string>(argv + (argc > 0 ? 1 : 0), argv + argc);
}
#endif

}  // namespace verdalix
