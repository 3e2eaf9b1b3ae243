#pragma once
// A Qt application object for the commands that need Qt's event loop (the system keyring
// is reached through it) or print texts of the core libraries; none when one exists already.
// zorvane-cli speaks Czech whatever the system's language: scripts read what it prints.

#include "platform/uLanguage.h"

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
    auto app = std::make_unique<QCoreApplication>(argc, argv);
    InstallLanguage(*app, TLanguage::Czech);
    return app;
}

} // namespace cli
