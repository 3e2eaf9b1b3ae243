// Gives every process of a GUI test binary a runtime folder (XDG_RUNTIME_DIR) of its own,
// before main() runs. The main window's single-instance guard keeps its lock and socket
// there, named after the executable: test processes of one binary that ctest runs side by
// side must not take each other for a running first instance.

#include <cstdlib>
#include <filesystem>
#include <string>

#include <unistd.h>

namespace {

class TPrivateRuntimeDir {
public:
    TPrivateRuntimeDir()
    {
        const char* tmp = std::getenv("TMPDIR");
        std::string pattern = std::string(tmp && *tmp ? tmp : "/tmp") + "/zorvane-test-run-XXXXXX";
        if (::mkdtemp(pattern.data())) { // mode 0700, as a runtime folder must be
            FPath = pattern;
            ::setenv("XDG_RUNTIME_DIR", FPath.c_str(), 1);
        }
    }
    ~TPrivateRuntimeDir()
    {
        if (!FPath.empty()) {
            std::error_code ignored;
            std::filesystem::remove_all(FPath, ignored);
        }
    }

private:
    std::string FPath;
};

const TPrivateRuntimeDir privateRuntimeDir;

} // namespace
