#pragma once
// The keyboard shortcuts of the main window's commands: the platform's standard keys where
// one exists, shown in the menus and after the commands' tooltips.

#include <QKeySequence>
#include <QList>
#include <QString>

#include <vector>

class QWidget;

// Where a command's keys work.
enum class TShortcutScope {
    Window, // anywhere in the window
    Tree,   // while the channel tree has the focus: keys a page or a text box needs (Delete, letters)
    Menu,   // only in the menus that hold the command: the key is shown there, another command
            // of the window has it elsewhere
};

struct TShortcutDef {
    const char* Action;       // the command's object name
    QList<QKeySequence> Keys; // the first is the one shown
    TShortcutScope Scope = TShortcutScope::Window;
};

// The shortcut of every command that has one.
const std::vector<TShortcutDef>& MainShortcutDefs();

// A tooltip followed by the command's first key: "Aktaulizuj (F5)".
QString TooltipWithShortcut(const QString& tooltip, const QList<QKeySequence>& keys);

// Gives each command of window named in the table its keys and its tooltip with the key.
// The commands work as their scope says.
void ApplyShortcuts(QWidget* window, QWidget* tree);
