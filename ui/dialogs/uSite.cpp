#include "ui/dialogs/uSite.h"

#include "zorvane_version.h"

QString SiteBase()
{
    QString base = qEnvironmentVariable("ZORVANE_SITE_BASE").trimmed();
    if (base.isEmpty())
        base = QStringLiteral(ZORVANE_SITE_BASE);
    while (base.endsWith(u'/'))
        base.chop(1);
    return base;
}

QString SiteUrl(const QString& path)
{
    return SiteBase() + path;
}
