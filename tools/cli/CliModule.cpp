#include "CliModule.h"

#include <filesystem>
#include <iostream>
#include <string>
#include <vector>

#include <dlfcn.h>

namespace cli {
namespace {

namespace fs = std::filesystem;

// Beside the program (a build or a portable folder) first, then where the package puts it.
std::vector<fs::path> moduleCandidates()
{
    std::error_code error;
    const fs::path programDir = fs::read_symlink("/proc/self/exe", error).parent_path();
    if (error)
        return {kCommandModuleName};
    return {programDir / kCommandModuleName, programDir / ZORVANE_CLI_INSTALLED_MODULE_DIR / kCommandModuleName};
}

void* openModule()
{
    std::string errors;
    for (const fs::path& candidate : moduleCandidates()) {
        std::error_code error;
        if (!fs::exists(candidate, error))
            continue;
        if (void* handle = ::dlopen(candidate.c_str(), RTLD_LAZY | RTLD_LOCAL))
            return handle;
        errors += ::dlerror();
        errors += '\n';
    }
    std::cerr << "zorvane-cli: cannot load " << kCommandModuleName << '\n' << errors;
    return nullptr;
}

} // namespace

bool LoadCommandModule()
{
    static const bool loaded = [] {
        void* handle = openModule();
        if (!handle)
            return false;
        auto commands = reinterpret_cast<decltype(&ZorvaneCliModuleCommands)>(::dlsym(handle, "ZorvaneCliModuleCommands"));
        if (!commands) {
            std::cerr << "zorvane-cli: " << ::dlerror() << '\n';
            return false;
        }
        for (const auto& [name, info] : *commands())
            registry().emplace(name, info);
        return true;
    }();
    return loaded;
}

} // namespace cli
