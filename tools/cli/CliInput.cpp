#include "CliInput.h"

#include <cerrno>
#include <cstring>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace cli {
namespace {

class TFileDescriptor {
public:
    explicit TFileDescriptor(int fd) : FFd(fd) {}
    ~TFileDescriptor()
    {
        if (FFd > 2)
            ::close(FFd);
    }
    TFileDescriptor(const TFileDescriptor&) = delete;
    TFileDescriptor& operator=(const TFileDescriptor&) = delete;
    int Get() const { return FFd; }

private:
    int FFd;
};

// Reads until the end of the input into `buffer`, growing it as needed; false on an error.
bool readToEnd(int fd, std::unique_ptr<char[]>& buffer, size_t& capacity, size_t& size)
{
    for (;;) {
        if (size == capacity) {
            const size_t larger = capacity < 65536 ? 65536 : capacity * 2;
            auto grown = std::make_unique_for_overwrite<char[]>(larger);
            if (size)
                std::memcpy(grown.get(), buffer.get(), size);
            buffer = std::move(grown);
            capacity = larger;
        }
        const ssize_t count = ::read(fd, buffer.get() + size, capacity - size);
        if (count == 0)
            return true;
        if (count < 0) {
            if (errno == EINTR)
                continue;
            return false;
        }
        size += static_cast<size_t>(count);
    }
}

} // namespace

std::optional<TInputBytes> TInputBytes::Read(const std::string& file)
{
    const TFileDescriptor fd(file == "-" ? STDIN_FILENO : ::open(file.c_str(), O_RDONLY | O_CLOEXEC));
    struct stat status {};
    if (fd.Get() < 0 || ::fstat(fd.Get(), &status) != 0 || S_ISDIR(status.st_mode))
        return std::nullopt;
    TInputBytes input;
    // A regular file is read into a buffer of its size (one more byte tells that it did not grow).
    size_t capacity = S_ISREG(status.st_mode) ? static_cast<size_t>(status.st_size) + 1 : 0;
    if (capacity)
        input.FBytes = std::make_unique_for_overwrite<char[]>(capacity);
    if (!readToEnd(fd.Get(), input.FBytes, capacity, input.FSize))
        return std::nullopt;
    return input;
}

} // namespace cli
