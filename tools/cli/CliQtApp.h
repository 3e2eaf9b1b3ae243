#pragma once
// A Qt application object for the commands that need Qt's event loop (the system keyring
// is reached through it); none when one exists already.

#include <QCoreApplication>

#include <memory>

namespace cli {

inline std::unique_ptr<QCoreApplication> QtApplicationIfNone()
{
    if (QCoreApplication::instance())
        return nullptr;
    static int argc = 1;
    static char name[] = "zorvane-cli";
    static char* argv[] = {name, nullptr};
    return std::make_unique<QCoreApplication>(argc, argv);
}

} // namespace cli
