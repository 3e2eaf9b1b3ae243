// zorvane-cli account URL USER   stores the sync account as the settings dialog does; the
//                                password is the first line of standard input. Nothing
//                                is checked with the server.
#include "CliCommands.h"

#include "sync/uSyncAccountData.h"

#include "CliQtApp.h"

#include <iostream>
#include <memory>

namespace {

int runAccount(const cli::Args& args)
{
    if (args.size() != 2 || args[0].empty() || args[1].empty()) {
        std::cerr << "usage: zorvane-cli account URL USER  (the password on standard input)\n";
        return 2;
    }
    std::string password;
    std::getline(std::cin, password);
    if (!password.empty() && password.back() == '\r')
        password.pop_back();
    const auto app = cli::QtApplicationIfNone();
    try {
        StoreSyncAccount({TtRssService, args[0], args[1], password});
    } catch (const std::exception& error) {
        std::cerr << "zorvane-cli account: " << error.what() << '\n';
        return 1;
    }
    return 0;
}

const cli::CliRegistration registration("account", "account URL USER   (the password: one line on standard input)", runAccount);

} // namespace
