#include "ui/browser/uWebEngineEnv.h"

#include "ui/browser/uOwnPages.h"

#include <QCoreApplication>

#include <unistd.h>

namespace browser {

QStringList WebEngineFlags(TWebEngineUse use, bool runningAsRoot)
{
    QStringList flags;
    if (runningAsRoot)
        flags << QStringLiteral("--no-sandbox");
    if (use == TWebEngineUse::Test) {
        flags << QStringLiteral("--disable-background-networking")
              << QStringLiteral("--disable-component-update")
              << QStringLiteral("--disable-domain-reliability")
              << QStringLiteral("--disable-sync")
              << QStringLiteral("--no-pings")
              << QStringLiteral("--no-proxy-server")
              << QStringLiteral("--disable-gpu");
    }
    return flags;
}

QString MergeChromiumFlags(const QString& existing, const QStringList& flags)
{
    QStringList merged = existing.split(QLatin1Char(' '), Qt::SkipEmptyParts);
    for (const QString& flag : flags) {
        if (!merged.contains(flag))
            merged << flag;
    }
    return merged.join(QLatin1Char(' '));
}

void PrepareWebEngineEnvironment(TWebEngineUse use)
{
    const bool runningAsRoot = ::geteuid() == 0;
    if (runningAsRoot)
        qputenv("QTWEBENGINE_DISABLE_SANDBOX", "1");
    const QStringList flags = WebEngineFlags(use, runningAsRoot);
    if (!flags.isEmpty()) {
        const QString existing = qEnvironmentVariable("QTWEBENGINE_CHROMIUM_FLAGS");
        qputenv("QTWEBENGINE_CHROMIUM_FLAGS", MergeChromiumFlags(existing, flags).toUtf8());
    }
    // The program's own pages have a scheme of their own, known before the engine starts.
    RegisterOwnScheme();
    // The engine shares its OpenGL context with the widgets' one.
    QCoreApplication::setAttribute(Qt::AA_ShareOpenGLContexts);
}

} // namespace browser
