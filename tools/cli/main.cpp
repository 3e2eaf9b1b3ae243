#include "CliCommands.h"
#include "CliModule.h"

#include <iostream>

static int printUsage()
{
    cli::LoadCommandModule();
    std::cerr << "usage:\n";
    for (const auto& [name, info] : cli::registry())
        std::cerr << "  zorvane-cli " << info.usage << '\n';
    return 2;
}

static const cli::CommandInfo* findCommand(const std::string& name)
{
    auto it = cli::registry().find(name);
    if (it == cli::registry().end() && cli::LoadCommandModule())
        it = cli::registry().find(name);
    return it == cli::registry().end() ? nullptr : &it->second;
}

int main(int argc, char** argv)
{
    if (argc < 2)
        return printUsage();
    const cli::CommandInfo* command = findCommand(argv[1]);
    if (!command) {
        std::cerr << "zorvane-cli: unknown command '" << argv[1] << "'\n";
        return printUsage();
    }
    cli::Args args(argv + 2, argv + argc);
    try {
        return command->run(args);
    } catch (const std::exception& e) {
        std::cerr << "zorvane-cli: " << e.what() << '\n';
        return 1;
    }
}
