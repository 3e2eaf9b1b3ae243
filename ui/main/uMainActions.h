#pragma once
// The commands of the main window: their names, captions, hints and toolbar
// pictures. A hint holds a tooltip and a status text separated by a vertical bar; a hint
// without the bar serves as both.

#include "ui/main/uImageLists.h"

#include <QAction>
#include <QString>

#include <optional>
#include <vector>

struct TActionDef {
    const char* Name;
    QString Caption;
    QString Hint; // "tooltip|status text"; empty: none
    std::optional<TToolImage> Image;
};

// Every command of the window, in the order of the table of commands.
const std::vector<TActionDef>& MainActionDefs();

// Sets the action's tooltip and status text from a hint.
void ApplyHint(QAction* action, const QString& hint);

// A new action owned by owner, named, captioned, hinted and pictured as def says.
QAction* CreateAction(const TActionDef& def, QObject* owner);
