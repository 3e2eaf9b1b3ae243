#pragma once
// Choosing the file of an OPML import or export: the file dialog with the OPML filter,
// starting in the folder chosen last time. The folder is kept in the per-user key store
// (subkey "Opml", value "LastFolder"), so it is remembered between runs.

#include <QString>

#include <functional>

class QWidget;

enum class TOpmlFileAction { Import, Export };

// Shows a file dialog for action starting at startPath (a folder, or a file name in it for
// an export); the chosen file, or an empty text when the user cancelled.
using TOpmlFileDialog = std::function<QString(QWidget* parent, TOpmlFileAction action, const QString& startPath)>;

// Replaces the file dialog (tests answer it); an empty function restores the real one.
// Returns the previous one.
TOpmlFileDialog SetOpmlFileDialog(TOpmlFileDialog dialog);

// The folder the last chosen OPML file was in; the home folder when none was chosen yet.
QString LastOpmlFolder();

// Asks for the file through the dialog and remembers its folder; empty when cancelled.
QString ChooseOpmlFile(QWidget* parent, TOpmlFileAction action);

// The filter of the dialogs and the file name an export suggests.
inline constexpr const char* OpmlFileFilter = "OPML (*.opml *.xml)";
inline constexpr const char* OpmlExportFileName = "zorvane.opml";
