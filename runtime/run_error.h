#pragma once

#include <stdexcept>
#include <string>
#include <utility>

namespace verdalix {

// A failure that ends the running handler; its text is the run-time message
// shown in the error box ("Invalid input", "Access denied", ...). The file and line
// say where, for the command line; the windows show the message alone.
class RunError : public std::runtime_error {
public:
    explicit RunError(const std::string& message, std::string file = {}, long long line = 0)
        : std::runtime_error(message), m_file(std::move(file)), m_line(line)
    {
    }

    const std::string& file() const { return m_file; }
    long long line() const { return m_line; }  // 0 when no line applies

    // The same failure, placed in file (the line is kept).
    RunError inFile(std::string file) const { return RunError(what(), std::move(file), m_line); }

private:
    std::string m_file;
    long long m_line = 0;
};

// Asks for the end of the process. Thrown so that nothing after the request runs;
// the handler guard turns it into the real exit.
struct ExitRequest {
    int code = 0;
};

[[noreturn]] inline void requestExit(int code) { throw ExitRequest{code}; }

namespace messages {
inline constexpr const char* kFileNotFound = "File not found";
inline constexpr const char* kPathNotFound = "Path not found";
inline constexpr const char* kTooManyOpenFiles = "Too many open files";
inline constexpr const char* kAccessDenied = "Access denied";
inline constexpr const char* kDiskRead = "Disk read error";
inline constexpr const char* kDiskWrite = "Disk write error";
inline constexpr const char* kDiskFull = "Disk Full";
inline constexpr const char* kInvalidInput = "Invalid input";
inline constexpr const char* kDivisionByZero = "Division by zero";
inline constexpr const char* kInvalidFloatOp = "Invalid floating point operation";
inline constexpr const char* kFloatOverflow = "Floating point overflow";
inline constexpr const char* kArithmeticOverflow = "Arithmetic overflow";
inline constexpr const char* kRangeCheck = "Range check error";
inline constexpr const char* kOutOfMemory = "Out of memory";
}  // namespace messages

}  // namespace verdalix
