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

    TInputBytes() = default;
    TInputBytes(TInputBytes&& other) noexcept;
    TInputBytes& operator=(TInputBytes&& other) noexcept;
    ~TInputBytes();

    std::string_view Bytes() const { return FMapped ? std::string_view(FMapped, FSize) : std::string_view(FBytes.get(), FSize); }

private:
    bool readAll(int fd, size_t expectedSize);

    // A regular file is mapped (its pages are those of the page cache, nothing is copied);
    // anything else is read into a buffer.
    const char* FMapped = nullptr;
    std::unique_ptr<char[]> FBytes;
    size_t FSize = 0;
};

// TInputBytes::Read, telling on standard error when `file` cannot be read.
std::optional<TInputBytes> ReadInput(const std::string& file);

} // namespace cli
