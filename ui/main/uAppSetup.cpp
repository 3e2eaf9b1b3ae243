#include "ui/main/uAppSetup.h"

#include "platform/uLanguage.h"
#include "settings/dm.h"
#include "zorvane_version.h"

#include <QApplication>
#include <QLocale>

void SetUpApplication(QApplication& app)
{
    QApplication::setApplicationName(QString::fromLatin1(ApplicationTitle));
    QApplication::setApplicationDisplayName(QString::fromLatin1(ApplicationTitle));
    QApplication::setApplicationVersion(QStringLiteral(ZORVANE_VERSION));
    // Ties the windows to the installed desktop entry (its icon and name in the task bar).
    QGuiApplication::setDesktopFileName(QStringLiteral("cz.zorvane.Zorvane"));
    // The program ends when the main window has closed and saved, not when the last
    // visible window goes (the main window may be hidden in the notification area).
    QApplication::setQuitOnLastWindowClosed(false);
    // The whole interface speaks one language, Qt's dialogs, the dates and the web engine's
    // own pages and Accept-Language included.
    InstallLanguage(app, ChosenLanguage());
}

TLanguage ChosenLanguage()
{
    try {
        return ResolveLanguage(LanguageChoiceFromStored(ReadStoredSetting("Language").AsInteger()));
    } catch (const std::exception&) {
        return SystemLanguage();
    }
}

