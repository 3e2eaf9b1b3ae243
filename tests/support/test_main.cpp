#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <cstdlib>

// The in-process tests get their own runtime and configuration folders, so they neither
// meet a viewer that runs on this machine nor touch the user's store.
int main(int argc, char** argv)
{
    QTemporaryDir home;
    const QByteArray run = (home.path() + "/run").toLocal8Bit();
    const QByteArray config = (home.path() + "/config").toLocal8Bit();
    QDir().mkpath(QString::fromLocal8Bit(run));
    QFile::setPermissions(QString::fromLocal8Bit(run),
                          QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    ::setenv("XDG_RUNTIME_DIR", run.constData(), 1);
    ::setenv("XDG_CONFIG_HOME", config.constData(), 1);

    QCoreApplication app(argc, argv);
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
