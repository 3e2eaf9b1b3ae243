#include "support/uRuntimeDir.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QStandardPaths>

#ifndef Q_OS_WIN
#include <cerrno>
#include <cstring>

#include <sys/stat.h>
#include <unistd.h>
#endif

namespace support {
namespace {

QString withoutTrailingSlash(QString folder)
{
    while (folder.size() > 1 && folder.endsWith(u'/'))
        folder.chop(1);
    return folder;
}

#ifndef Q_OS_WIN
[[noreturn]] void refuse(const QString& folder, const QString& reason)
{
    //: %1 is a folder, %2 the reason.
    throw ERuntimeFolder(QCoreApplication::translate("RuntimeDir",
                                                     "The folder %1 cannot be used for the program's lock and local "
                                                     "connections: %2.")
                             .arg(folder, reason)
                             .toStdString());
}

// Creates the folder for this user alone, or checks the one that is there: a real folder
// (not a link), owned by this user, with no access for anyone else.
QString privateFolder(const QString& folder)
{
    const QByteArray path = QFile::encodeName(folder);
    if (::mkdir(path.constData(), S_IRWXU) == 0)
        ::chmod(path.constData(), S_IRWXU); // whatever the umask left
    else if (errno != EEXIST)
        refuse(folder, QString::fromLocal8Bit(std::strerror(errno)));
    struct stat status {};
    if (::lstat(path.constData(), &status) != 0)
        refuse(folder, QString::fromLocal8Bit(std::strerror(errno)));
    if (!S_ISDIR(status.st_mode))
        refuse(folder, QCoreApplication::translate("RuntimeDir", "it is not a folder"));
    if (status.st_uid != ::geteuid())
        refuse(folder, QCoreApplication::translate("RuntimeDir", "it belongs to another user"));
    if ((status.st_mode & 07777) != S_IRWXU)
        refuse(folder, QCoreApplication::translate("RuntimeDir", "other users have access to it"));
    return folder;
}
#endif

} // namespace

QString RuntimeFolder()
{
    const QString folder = QStandardPaths::writableLocation(QStandardPaths::RuntimeLocation);
    if (!folder.isEmpty())
        return withoutTrailingSlash(folder);
#ifdef Q_OS_WIN
    return withoutTrailingSlash(QDir::tempPath()); // a folder of the user's own there
#else
    return privateFolder(withoutTrailingSlash(QDir::tempPath()) + QStringLiteral("/zorvane-") +
                         QString::number(::geteuid()));
#endif
}

QString LocalEndpointName(const QString& name)
{
#ifdef Q_OS_WIN
    return name;
#else
    return RuntimeFolder() + u'/' + name;
#endif
}

} // namespace support
