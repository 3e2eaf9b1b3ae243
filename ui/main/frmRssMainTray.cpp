// The main window in the notification area: the icon's menu, a click that shows or hides
// the window, the window kept there when it is closed (KeepInTray), and the unread count
// on the icon.

#include "ui/main/frmRssMain.h"

#include "settings/dm.h"
#include "ui/browser/frIEBrowser.h"
#include "ui/main/uImageLists.h"
#include "ui/main/uTrayMenu.h"

#include <QAction>
#include <QCloseEvent>
#include <QSystemTrayIcon>

bool (*TfRssMain::SystemTrayAvailable)() = &QSystemTrayIcon::isSystemTrayAvailable;

void TfRssMain::CreateTrayMenu()
{
    TrayMenu = new TTrayMenu(this);
    TrayIcon->setContextMenu(TrayMenu);
    connect(TrayMenu->AcShow, &QAction::triggered, this, &TfRssMain::TrayIconDblClick);
    connect(TrayMenu->AcRefreshAll, &QAction::triggered, AcRefresh, &QAction::trigger);
    connect(TrayMenu, &QMenu::aboutToShow, this, [this] {
        TrayMenu->AcOffline->setChecked(!Pages.isEmpty() && CurrentPage()->Offline());
    });
    connect(TrayMenu->AcOffline, &QAction::triggered, this, [this](bool offline) { CurrentPage()->SetOffline(offline); });
    connect(TrayMenu->AcQuit, &QAction::triggered, this, &TfRssMain::QuitFromTray);
    connect(TrayIcon, &QSystemTrayIcon::activated, this, &TfRssMain::TrayIconActivated);
}

void TfRssMain::TrayIconActivated(int reason)
{
    switch (reason) {
    case QSystemTrayIcon::Trigger:
        // A click shows a window that is away (hidden or minimized) and puts a shown one away.
        if (isVisible() && !isMinimized())
            PutIntoTray();
        else
            TrayIconDblClick();
        break;
    case QSystemTrayIcon::DoubleClick:
        TrayIconDblClick();
        break;
    default:
        break;
    }
}

void TfRssMain::PutIntoTray()
{
    // Without a notification area the window could not come back: it is minimized instead.
    if (!SystemTrayAvailable()) {
        showMinimized();
        return;
    }
    TrayIcon->show();
    hide();
}

bool TfRssMain::KeepsRunningInTray() const
{
    return FData.GetStoredValue("KeepInTray").AsBoolean() && SystemTrayAvailable();
}

void TfRssMain::ApplyTraySetting()
{
    // Kept in the tray, the icon is always there; otherwise only while the window is away.
    if (KeepsRunningInTray())
        TrayIcon->show();
    else if (isVisible())
        TrayIcon->hide();
}

bool TfRssMain::CloseIntoTray(QCloseEvent* event)
{
    // Only the user's close (the close box, Alt+F4) puts the window away; the program's
    // own ends (Ukončit, the end of the session, a signal) close it.
    if (FQuitRequested || !event->spontaneous() || !KeepsRunningInTray())
        return false;
    event->ignore();
    PutIntoTray();
    return true;
}

void TfRssMain::QuitFromTray()
{
    FQuitRequested = true;
    if (!close())
        FQuitRequested = false; // the close was refused (data.xml could not be saved)
}

void TfRssMain::ShowUnreadCountOnTray(int total)
{
    if (total == FTrayCount)
        return;
    FTrayCount = total;
    TrayIcon->setIcon(TImageLists::AppIcon(total));
}
