#include "ui/main/uUnreadCounts.h"

#include <QCoreApplication>

QString WindowTitleWithTotal(int total)
{
    // The count comes first and the title ends with the program's name: window systems
    // add the name to a title that does not end with it ("Zorvane (3) — Zorvane").
    return total > 0 ? QStringLiteral("(%1) Zorvane").arg(total) : QStringLiteral(" Zorvane");
}

QString TrayTooltipWithTotal(int total)
{
    return total > 0 ? QCoreApplication::translate("UnreadCounts", "Zorvane - unread articles: %1").arg(total)
                     : QStringLiteral("Zorvane");
}
