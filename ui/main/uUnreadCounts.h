#pragma once
// The total of new and unread articles in the window title and the tray tooltip.

#include <QString>

// The window title and the tray tooltip for a total ("(3) Zorvane").
QString WindowTitleWithTotal(int total);
QString TrayTooltipWithTotal(int total);
