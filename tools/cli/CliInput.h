#pragma once
// The whole input of a subcommand: a file, or standard input for "-", read into memory.

#include <cstddef>
#include <string>

namespace cli {

// The most bytes a subcommand reads; a larger input is refused rather than read.
constexpr size_t MaxInputBytes = size_t{32} << 20;

struct TInput {
    std::string Bytes;
    // 0 when the input was read; else the exit code of the subcommand: 2 when it cannot
    // be read, 1 when it is larger than MaxInputBytes.
    int FailureExitCode = 0;

    explicit operator bool() const { return FailureExitCode == 0; }
};

// Reads `file` ("-" = standard input) with read(2), so that a file changed or cut short
// while it is read gives what was read rather than a fault; tells on standard error why
// when the input cannot be used.
TInput ReadInput(const std::string& file);

} // namespace cli
