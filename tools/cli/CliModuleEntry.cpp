// Built into the command module only: hands the module's registry to the program.

#include "CliModule.h"

extern "C" __attribute__((visibility("default"))) const cli::CommandRegistry* ZorvaneCliModuleCommands()
{
    return &cli::registry();
}
