#include "store/uAtomicFile.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>

#ifndef _WIN32
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#endif

namespace fs = std::filesystem;

namespace {

std::string systemMessage(const std::string& what, const std::string& path, int error)
{
    return what + " " + path + ": " + std::strerror(error);
}

#ifndef _WIN32
// The permission bits the file keeps: those of the file it replaces, owner-only for a new one.
mode_t modeToKeep(const std::string& path)
{
    struct stat status {};
    if (::stat(path.c_str(), &status) == 0)
        return status.st_mode & 07777;
    return S_IRUSR | S_IWUSR;
}

// Makes a rename inside the folder of path durable.
void syncFolderOf(const std::string& path)
{
    fs::path folder = fs::path(path).parent_path();
    if (folder.empty())
        folder = ".";
    const int descriptor = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (descriptor < 0)
        return;
    ::fsync(descriptor);
    ::close(descriptor);
}
#endif

std::FILE* createTemporaryFor(const std::string& path, const std::string& temporary)
{
#ifdef _WIN32
    (void)path;
    return std::fopen(temporary.c_str(), "wb");
#else
    const mode_t mode = modeToKeep(path);
    const int descriptor =
        ::open(temporary.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, S_IRUSR | S_IWUSR);
    if (descriptor < 0)
        return nullptr;
    // Set exactly, whatever the umask.
    if (::fchmod(descriptor, mode) != 0) {
        const int error = errno;
        ::close(descriptor);
        errno = error;
        return nullptr;
    }
    std::FILE* file = ::fdopen(descriptor, "wb");
    if (!file)
        ::close(descriptor);
    return file;
#endif
}

// The file a write to path ends up in: path itself, or at the end of a chain of symbolic
// links the file that the last one names (which may not exist yet).
std::string finalTarget(const std::string& path)
{
    constexpr int MaxLinks = 40; // as the system's own path resolution allows
    fs::path target = path;
    for (int links = 0;; ++links) {
        std::error_code error;
        if (!fs::is_symlink(fs::symlink_status(target, error)))
            return target.string();
        if (links == MaxLinks)
            throw EFileWriteError(systemMessage("Cannot follow", path, ELOOP));
        const fs::path named = fs::read_symlink(target, error);
        if (error)
            throw EFileWriteError("Cannot follow " + path + ": " + error.message());
        target = named.is_absolute() ? named : target.parent_path() / named;
    }
}

// The error of a temporary file that could not be created, naming the link when the
// write goes through one.
EFileWriteError creationError(const std::string& path, const std::string& target, const std::string& temporary,
                              int error)
{
    std::string message = systemMessage("Cannot create", temporary, error);
    if (target != path)
        message += " (" + path + " is a link to " + target + ")";
    return EFileWriteError(message);
}

void writeFileAtomically(const std::string& path, const std::string& target,
                         const std::function<void(const TWriteBytes&)>& produce)
{
    const std::string temporary = target + ".tmp";
    std::FILE* file = createTemporaryFor(target, temporary);
    if (!file)
        throw creationError(path, target, temporary, errno);
    bool written = true;
    try {
        produce([&](std::string_view piece) {
            written = written && std::fwrite(piece.data(), 1, piece.size(), file) == piece.size();
        });
    } catch (...) {
        std::fclose(file);
        std::remove(temporary.c_str());
        throw;
    }
    written = std::fflush(file) == 0 && written;
#ifndef _WIN32
    written = ::fsync(fileno(file)) == 0 && written;
#endif
    const int writeError = errno;
    written = std::fclose(file) == 0 && written;
    if (!written) {
        std::remove(temporary.c_str());
        throw EFileWriteError(systemMessage("Cannot write", temporary, writeError));
    }
    std::error_code error;
    fs::rename(temporary, target, error);
    if (error) {
        std::remove(temporary.c_str());
        throw EFileWriteError("Cannot replace " + target + ": " + error.message());
    }
#ifndef _WIN32
    syncFolderOf(target);
#endif
}

} // namespace

void WriteFileAtomically(const std::string& path, const std::function<void(const TWriteBytes&)>& produce)
{
    // Through a link the target is replaced, beside itself: the link stays a link.
    const std::string target = finalTarget(path);
    writeFileAtomically(path, target, produce);
}

void WriteFileAtomically(const std::string& path, const std::string& bytes)
{
    WriteFileAtomically(path, std::vector<std::string_view>{bytes});
}

void WriteFileAtomically(const std::string& path, const std::vector<std::string_view>& pieces)
{
    WriteFileAtomically(path, [&pieces](const TWriteBytes& write) {
        for (const std::string_view piece : pieces)
            write(piece);
    });
}
