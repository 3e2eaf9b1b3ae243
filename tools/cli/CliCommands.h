#pragma once
// Subcommands of zorvane-cli. Each one lives in its own cmd*.cpp and registers
// itself with a static CliRegistration, so adding a command touches no other file.
// The feed commands are part of the program; the others come with the command module
// (CliModule.h), which registers them in a registry of its own when it is loaded.

#include <functional>
#include <map>
#include <string>
#include <vector>

namespace cli {

using Args = std::vector<std::string>;
using Command = std::function<int(const Args&)>;

struct CommandInfo {
    std::string usage;
    Command run;
};

using CommandRegistry = std::map<std::string, CommandInfo>;

CommandRegistry& registry();

struct CliRegistration {
    CliRegistration(const std::string& name, const std::string& usage, Command run)
    {
        registry()[name] = CommandInfo{usage, std::move(run)};
    }
};

} // namespace cli
