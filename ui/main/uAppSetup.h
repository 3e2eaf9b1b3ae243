#pragma once
// Application-wide settings of the program: its title and its language, Qt's own dialogs
// and buttons included.

#include "platform/uLanguage.h"

class QApplication;

inline constexpr const char* ApplicationTitle = "Zorvane";

// Titles the application, keeps it running while the main window is hidden and makes it
// speak the chosen language.
void SetUpApplication(QApplication& app);

// The language of this start: the stored "Language" setting, the system's when it says so
// or cannot be read.
TLanguage ChosenLanguage();

