#pragma once
// The menu of the program's icon in the notification area: show the window, refresh
// every channel, work offline, end the program. The window connects the commands.

#include <QMenu>

class TTrayMenu : public QMenu {
    Q_OBJECT

public:
    explicit TTrayMenu(QWidget* parent = nullptr);

    QAction* AcShow = nullptr;       // "Zobrazit": the window restored and brought forward
    QAction* AcRefreshAll = nullptr; // "Aktualizovat vše"
    QAction* AcOffline = nullptr;    // "Pracovat offline", checked while the page in view is offline
    QAction* AcQuit = nullptr;       // "Ukončit": the program ends, as when its window closes
};
