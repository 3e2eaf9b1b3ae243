#include "ui/main/uTrayMenu.h"

TTrayMenu::TTrayMenu(QWidget* parent) : QMenu(parent)
{
    setObjectName("TrayMenu");
    AcShow = addAction(QStringLiteral("Zobrazit"));
    AcShow->setObjectName("AcTrayShow");
    setDefaultAction(AcShow);
    AcRefreshAll = addAction(QStringLiteral("Aktualizovat vše"));
    AcRefreshAll->setObjectName("AcTrayRefreshAll");
    AcOffline = addAction(QStringLiteral("Pracovat offline"));
    AcOffline->setObjectName("AcTrayOffline");
    AcOffline->setCheckable(true);
    addSeparator();
    AcQuit = addAction(QStringLiteral("Ukončit"));
    AcQuit->setObjectName("AcTrayQuit");
}
