#pragma once

// The web engine's start-up environment and the own pages' scheme. Call
// PrepareWebEngineEnvironment() once, before the QApplication is created.

#include <QString>
#include <QStringList>

namespace browser {

enum class TWebEngineUse {
    Program, // the reader itself
    Test,    // automated tests: the engine also stays off the network in the background
};

// Running as root (effective uid 0) the engine's sandbox cannot start, so it is switched
// off then, and only then: QTWEBENGINE_DISABLE_SANDBOX=1 and --no-sandbox. For tests the
// engine's own background traffic (updates, pings, reporting, proxy look-up) is switched
// off as well. Flags already in QTWEBENGINE_CHROMIUM_FLAGS are kept.
void PrepareWebEngineEnvironment(TWebEngineUse use = TWebEngineUse::Program);

// The engine flags PrepareWebEngineEnvironment() adds for this use.
QStringList WebEngineFlags(TWebEngineUse use, bool runningAsRoot);

// `existing` (a flag string as in QTWEBENGINE_CHROMIUM_FLAGS) with every flag of `flags`
// that it does not hold yet appended.
QString MergeChromiumFlags(const QString& existing, const QStringList& flags);

} // namespace browser
