// zorvane-cli sync   one sync of the stored account; prints "feeds N, articles M, sent K"
//                    (feeds on the server, articles new in this sync, changes sent). On
//                    failure the reason goes to standard error and the exit code is 1.
#include "CliCommands.h"

#include "settings/uProxySettings.h"
#include "sync/uSyncAccountData.h"

#include "CliQtApp.h"

#include <iostream>
#include <memory>

namespace {

int runSync(const cli::Args& args)
{
    if (!args.empty()) {
        std::cerr << "usage: zorvane-cli sync\n";
        return 2;
    }
    const auto app = cli::QtApplicationIfNone();
    TData settings;
    settings.RestoreStoredValues();
    ApplyProxyValues(settings);
    const TSyncAccount account = LoadSyncAccount();
    if (!account.Configured()) {
        std::cerr << "zorvane-cli sync: Není nastaven žádný účet (zorvane-cli account URL USER).\n";
        return 1;
    }
    try {
        const TSyncSummary summary = SyncAccountNow(account);
        for (const QString& reason : summary.Rejected)
            std::cerr << "zorvane-cli sync: server odmítl změnu: " << reason.toStdString() << '\n';
        std::cout << "feeds " << summary.Feeds << ", articles " << summary.NewArticles << ", sent " << summary.Sent
                  << std::endl;
        return 0;
    } catch (const ESyncError& error) {
        std::cerr << "zorvane-cli sync: " << error.Reason().toStdString() << '\n';
    } catch (const std::exception& error) {
        std::cerr << "zorvane-cli sync: " << error.what() << '\n';
    }
    return 1;
}

const cli::CliRegistration registration("sync", "sync", runSync);

} // namespace
