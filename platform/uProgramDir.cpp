/*
 * Finds the program's folders: the executable's, the one for its read-only files, and the writable
 * one for its data. ExecutableDir asks Qt when an application object exists, else reads
 * /proc/self/exe on Linux, else takes the working directory. ChooseProgramDir and
 * ChooseProgramFilesDir apply the rules to explicit strings, and ProgramDir and ProgramFilesDir
 * feed them from the environment and the running executable. InstalledFilesDir is the test for an
 * installed layout that both rules use, and every folder returned passes through withSlash, so
 * callers can append file names directly.
 */
#include "platform/uProgramDir.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QStandardPaths>

#include <cstdlib>
#include <filesystem>

namespace platform {
namespace {

// Native separators become '/' and one trailing '/' is added only when missing, so "/a" gives
// "/a/" and "/a/" stays as it is.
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
    // applicationDirPath needs an application object, so before one is constructed the folder
    // comes from /proc or the working directory.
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

std::string InstalledFilesDir(const std::string& executableDir)
{
    // executableDir already ends in '/', and cleanPath removes the doubled slash and the "..":
    // "/usr/bin/" gives "/usr/share/zorvane".
    const QString files = QDir::cleanPath(QString::fromStdString(executableDir) + "/../share/zorvane");
    return QFileInfo(files).isDir() ? withSlash(files) : std::string();
}

std::string ChooseProgramFilesDir(const std::string& executableDir)
{
    const std::string installed = InstalledFilesDir(executableDir);
    return installed.empty() ? withSlash(QString::fromStdString(executableDir)) : installed;
}

std::string ChooseProgramDir(const std::string& zorvaneHome, const std::string& executableDir,
                             const std::string& dataHome)
{
    if (!zorvaneHome.empty())
        return withSlash(QString::fromStdString(zorvaneHome));
    // An installed program never writes into its prefix, even where it could (as root).
    if (InstalledFilesDir(executableDir).empty() && isWritableDir(QString::fromStdString(executableDir)))
        return withSlash(QString::fromStdString(executableDir));
    return withSlash(QString::fromStdString(dataHome) + "/Zorvane");
}

std::string ProgramDir()
{
    QString dataHome = qEnvironmentVariable("XDG_DATA_HOME");
    if (dataHome.isEmpty())
        dataHome = QDir::homePath() + "/.local/share";
    const std::string dir = ChooseProgramDir(qEnvironmentVariable("ZORVANE_HOME").toStdString(), ExecutableDir(),
                                             dataHome.toStdString());
    // Only the folder under the data home is created; a ZORVANE_HOME folder or the executable's
    // folder is returned as it is.
    if (dir == withSlash(dataHome + "/Zorvane"))
        QDir().mkpath(QString::fromStdString(dir));
    return dir;
}

std::string ProgramFilesDir()
{
    return ChooseProgramFilesDir(ExecutableDir());
}

} // namespace platform
