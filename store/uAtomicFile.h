#pragma once
// Writing a whole file so that a crash or a full disk never leaves a half-written file in
// its place: the bytes go to a temporary file in the same folder, are flushed to the
// disk, and the temporary file is renamed over the target. A path that is a symbolic link
// (or a chain of them) is written through: the file at the end of the chain is replaced
// that way, beside itself and with its permissions, and the link stays.

#include <functional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

// The file could not be written or put in place; what() says which file and why.
class EFileWriteError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// Replaces path with bytes atomically; throws EFileWriteError and leaves path as it was
// when that fails.
void WriteFileAtomically(const std::string& path, const std::string& bytes);
// The same with the file's bytes given as pieces, written one after another.
void WriteFileAtomically(const std::string& path, const std::vector<std::string_view>& pieces);

// Takes the file's bytes, piece after piece, while they are produced.
using TWriteBytes = std::function<void(std::string_view bytes)>;
// The same with the bytes handed over by `produce` as it makes them, so that they never
// need to be held whole. An exception thrown by `produce` leaves path as it was and is
// passed on.
void WriteFileAtomically(const std::string& path, const std::function<void(const TWriteBytes&)>& produce);
