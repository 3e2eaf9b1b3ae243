#include "CliCommands.h"

#include <iostream>

namespace cli {
std::map<std::string, CommandInfo>& registry()
{
    static std::map<std::string, CommandInfo> commands;
    return commands;
}
} // namespace cli

static int printUsage()
{
    std::cerr << "usage:\n";
    for (const auto& [name, info] : cli::registry())
        std::cerr << "  zorvane-cli " << info.usage << '\n';
    return 2;
}

int main(int argc, char** argv)
{
    if (argc < 2)
        return printUsage();
    auto it = cli::registry().find(argv[1]);
    if (it == cli::registry().end()) {
        std::cerr << "zorvane-cli: unknown command '" << argv[1] << "'\n";
        return printUsage();
    }
    cli::Args args(argv + 2, argv + argc);
    try {
        return it->second.run(args);
    } catch (const std::exception& e) {
        std::cerr << "zorvane-cli: " << e.what() << '\n';
        return 1;
    }
}
