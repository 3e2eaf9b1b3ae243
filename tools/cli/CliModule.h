#pragma once
// The command module: the subcommands over the stored channels, the settings and the
// network, built as a shared module so that the feed commands start without loading Qt
// and libcurl. The program loads it only when a command it does not hold itself is asked
// for (or the usage is printed).

#include "CliCommands.h"

// The one symbol the module exports: its registry, filled by its static registrations.
extern "C" const cli::CommandRegistry* ZorvaneCliModuleCommands();

namespace cli {

// The module's file name, searched beside the program and in the installed library folder.
inline constexpr const char* kCommandModuleName = "zorvane-cli-commands.so";

// Loads the module once and adds its commands to registry(); on failure tells why on
// standard error and returns false.
bool LoadCommandModule();

} // namespace cli
