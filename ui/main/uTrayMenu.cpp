#include "ui/main/uTrayMenu.h"

TTrayMenu::TTrayMenu(QWidget* parent) : QMenu(parent)
{
    setObjectName("TrayMenu");
    AcShow = addAction(tr("Show"));
    AcShow->setObjectName("AcTrayShow");
    setDefaultAction(AcShow);
    AcRefreshAll = addAction(tr("Refresh all"));
    AcRefreshAll->setObjectName("AcTrayRefreshAll");
    AcOffline = addAction(tr("Work offline"));
    AcOffline->setObjectName("AcTrayOffline");
    AcOffline->setCheckable(true);
    addSeparator();
    AcQuit = addAction(tr("Quit"));
    AcQuit->setObjectName("AcTrayQuit");
}
