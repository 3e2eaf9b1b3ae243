#include "CliInput.h"

#include <algorithm>
#include <cerrno>
#include <iostream>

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
        if (FFd > STDERR_FILENO)
            ::close(FFd);
    }
    TFileDescriptor(const TFileDescriptor&) = delete;
    TFileDescriptor& operator=(const TFileDescriptor&) = delete;
    int Get() const { return FFd; }

private:
    int FFd;
};

enum class TReadResult { Read, Failed, TooLarge };

// Reads until the end of the input, but never more than one byte over MaxInputBytes: that
// byte tells that the input is too large.
TReadResult readAll(int fd, std::string& bytes)
{
    constexpr size_t Piece = size_t{1} << 16;
    size_t size = 0;
    for (;;) {
        if (size > MaxInputBytes)
            return TReadResult::TooLarge;
        if (bytes.size() < size + Piece)
            bytes.resize(std::min(std::max(size + Piece, bytes.size() * 2), MaxInputBytes + 1));
        const ssize_t count = ::read(fd, bytes.data() + size, bytes.size() - size);
        if (count == 0)
            break;
        if (count < 0 && errno != EINTR)
            return TReadResult::Failed;
        if (count > 0)
            size += static_cast<size_t>(count);
    }
    bytes.resize(size);
    return TReadResult::Read;
}

TReadResult readInput(const std::string& file, std::string& bytes)
{
    const TFileDescriptor fd(file == "-" ? STDIN_FILENO : ::open(file.c_str(), O_RDONLY | O_CLOEXEC));
    struct stat status {};
    if (fd.Get() < 0 || ::fstat(fd.Get(), &status) != 0 || S_ISDIR(status.st_mode))
        return TReadResult::Failed;
    if (S_ISREG(status.st_mode)) {
        if (static_cast<unsigned long long>(status.st_size) > MaxInputBytes)
            return TReadResult::TooLarge; // told by its size, without reading it
        bytes.reserve(static_cast<size_t>(status.st_size) + 1);
    }
    return readAll(fd.Get(), bytes);
}

} // namespace

TInput ReadInput(const std::string& file)
{
    TInput input;
    switch (readInput(file, input.Bytes)) {
    case TReadResult::Read:
        break;
    case TReadResult::Failed:
        std::cerr << "zorvane-cli: cannot read " << file << '\n';
        input.FailureExitCode = 2;
        break;
    case TReadResult::TooLarge:
        std::cerr << "zorvane-cli: " << (file == "-" ? std::string("standard input") : file)
                  << " is larger than " << (MaxInputBytes >> 20) << " MiB, the most a command reads\n";
        input.FailureExitCode = 1;
        break;
    }
    if (!input)
        input.Bytes = std::string();
    return input;
}

} // namespace cli
