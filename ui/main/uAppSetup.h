#pragma once
// Application-wide settings of the program: its title and the Czech texts of Qt's own
// dialogs and buttons.

class QApplication;

inline constexpr const char* ApplicationTitle = "Zorvane";

// Titles the application and keeps it running while the main window is hidden.
void SetUpApplication(QApplication& app);

// Loads Qt's Czech translation (qtbase_cs) from Qt's translations folder; false when it
// is not installed (the dialogs then keep their English texts).
bool InstallCzechTranslation(QApplication& app);
