#include "CliInput.h"

#include <cerrno>
#include <cstring>
#include <iostream>
#include <utility>

#include <fcntl.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

namespace cli {
namespace {

class TFileDescriptor {
public:
    explicit TFileDescriptor(int fd) : FFd(fd) {}
    ~TFileDescriptor()
    {
        if (FFd > STDERR_FILENO)
            ::close(FFd);
    }
    TFileDescriptor(const TFileDescriptor&) = delete;
    TFileDescriptor& operator=(const TFileDescriptor&) = delete;
    int Get() const { return FFd; }

private:
    int FFd;
};

} // namespace

TInputBytes::TInputBytes(TInputBytes&& other) noexcept
    : FMapped(std::exchange(other.FMapped, nullptr)), FBytes(std::move(other.FBytes)), FSize(std::exchange(other.FSize, 0))
{
}

TInputBytes& TInputBytes::operator=(TInputBytes&& other) noexcept
{
    if (this != &other) {
        this->~TInputBytes();
        new (this) TInputBytes(std::move(other));
    }
    return *this;
}

TInputBytes::~TInputBytes()
{
    if (FMapped)
        ::munmap(const_cast<char*>(FMapped), FSize);
}

// Reads until the end of the input, into a buffer of `expectedSize` bytes to begin with
// that grows as needed; false on an error.
bool TInputBytes::readAll(int fd, size_t expectedSize)
{
    size_t capacity = expectedSize + 1; // the byte more tells that the end was reached
    FBytes = std::make_unique_for_overwrite<char[]>(capacity);
    for (;;) {
        if (FSize == capacity) {
            const size_t larger = capacity * 2;
            auto grown = std::make_unique_for_overwrite<char[]>(larger);
            std::memcpy(grown.get(), FBytes.get(), FSize);
            FBytes = std::move(grown);
            capacity = larger;
        }
        const ssize_t count = ::read(fd, FBytes.get() + FSize, capacity - FSize);
        if (count == 0)
            return true;
        if (count < 0 && errno != EINTR)
            return false;
        if (count > 0)
            FSize += static_cast<size_t>(count);
    }
}

std::optional<TInputBytes> TInputBytes::Read(const std::string& file)
{
    const TFileDescriptor fd(file == "-" ? STDIN_FILENO : ::open(file.c_str(), O_RDONLY | O_CLOEXEC));
    struct stat status {};
    if (fd.Get() < 0 || ::fstat(fd.Get(), &status) != 0 || S_ISDIR(status.st_mode))
        return std::nullopt;
    TInputBytes input;
    if (S_ISREG(status.st_mode) && status.st_size > 0) {
        const auto size = static_cast<size_t>(status.st_size);
        void* mapped = ::mmap(nullptr, size, PROT_READ, MAP_PRIVATE | MAP_POPULATE, fd.Get(), 0);
        if (mapped != MAP_FAILED) {
            input.FMapped = static_cast<const char*>(mapped);
            input.FSize = size;
            return input;
        }
    }
    if (!input.readAll(fd.Get(), S_ISREG(status.st_mode) ? static_cast<size_t>(status.st_size) : 65536))
        return std::nullopt;
    return input;
}

std::optional<TInputBytes> ReadInput(const std::string& file)
{
    auto input = TInputBytes::Read(file);
    if (!input)
        std::cerr << "zorvane-cli: cannot read " << file << '\n';
    return input;
}

} // namespace cli
