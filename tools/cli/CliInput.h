#pragma once
// The whole input of a subcommand: a file, or standard input for "-".

#include <cstddef>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

namespace cli {

class TInputBytes {
public:
    // Reads `file` ("-" = standard input); nullopt when it cannot be read.
    static std::optional<TInputBytes> Read(const std::string& file);

    std::string_view Bytes() const { return {FBytes.get(), FSize}; }

private:
    // Filled by read() straight from the file: no zero-filled buffer, no second copy.
    std::unique_ptr<char[]> FBytes;
    size_t FSize = 0;
};

} // namespace cli
