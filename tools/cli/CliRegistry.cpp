#include "CliCommands.h"

namespace cli {

CommandRegistry& registry()
{
    static CommandRegistry commands;
    return commands;
}

} // namespace cli
