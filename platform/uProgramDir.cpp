#include "platform/uProgramDir.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QStandardPaths>

#include <cstdlib>
#include <filesystem>

namespace platform {
namespace {

std::string withSlash(QString path)
{
    path = QDir::fromNativeSeparators(path);
    if (!path.endsWith(u'/'))
        path += u'/';
    return path.toStdString();
}

bool isWritableDir(const QString& path)
{
    QFileInfo info(path);
    return info.isDir() && info.isWritable();
}

} // namespace

std::string ExecutableDir()
{
    if (QCoreApplication::instance())
        return withSlash(QCoreApplication::applicationDirPath());
#ifdef __linux__
    std::error_code error;
    auto exe = std::filesystem::read_symlink("/proc/self/exe", error);
    if (!error)
        return withSlash(QString::fromStdString(exe.parent_path().string()));
#endif
    return withSlash(QDir::currentPath());
}

std::string ProgramDir()
{
    const QString home = qEnvironmentVariable("ZORVANE_HOME");
    if (!home.isEmpty())
        return withSlash(home);
    const QString exeDir = QString::fromStdString(ExecutableDir());
    if (isWritableDir(exeDir))
        return withSlash(exeDir);
    QString dataHome = qEnvironmentVariable("XDG_DATA_HOME");
    if (dataHome.isEmpty())
        dataHome = QDir::homePath() + "/.local/share";
    const QString dir = dataHome + "/Zorvane";
    QDir().mkpath(dir);
    return withSlash(dir);
}

} // namespace platform
