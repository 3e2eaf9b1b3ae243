#include "support/uRuntimeDir.h"

#include <QDir>
#include <QStandardPaths>

namespace support {

QString RuntimeFolder()
{
    QString folder = QStandardPaths::writableLocation(QStandardPaths::RuntimeLocation);
    if (folder.isEmpty())
        folder = QDir::tempPath();
    while (folder.size() > 1 && folder.endsWith(u'/'))
        folder.chop(1);
    return folder;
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
