#pragma once
// The language of the user interface: the "Language" setting (System, Czech, English), the
// system's languages as Qt reads them (LANGUAGE, LC_ALL, LC_MESSAGES, LANG), and the
// translations that make a program speak it (the program's own and Qt's).

#include <QLocale>
#include <QString>
#include <QStringList>

class QCoreApplication;

enum class TLanguage { Czech, English };

// The stored values of the "Language" setting.
enum class TLanguageChoice { System = 0, Czech = 1, English = 2 };

// The first of the languages, in order of preference, that the program speaks; English when
// none is Czech or English ("cs", "cs-CZ", "cs_CZ.UTF-8", "en-GB" and so on).
TLanguage LanguageOfPreferences(const QStringList& uiLanguages);

// The language the system asks for: QLocale::system().uiLanguages().
TLanguage SystemLanguage();

// The language a choice stands for: the system's for System.
TLanguage ResolveLanguage(TLanguageChoice choice);

// A stored value of the setting: a number outside the choices counts as System.
TLanguageChoice LanguageChoiceFromStored(int stored);

// cs_CZ or en_US: dates, numbers and the web engine's Accept-Language follow it.
QLocale LanguageLocale(TLanguage language);

// "cs" or "en".
QString LanguageCode(TLanguage language);

// The folder of the program's translations (zorvane_cs.qm, zorvane_en.qm), ending in '/':
// translations/ among the program's read-only files.
QString TranslationsDir();

// Makes the application speak the language: the default locale, the program's translation
// from folder and Qt's own (qtbase) from Qt's translations folder. Returns false when the
// program's translation could not be loaded (its texts then stay as in the source, English).
bool InstallLanguage(QCoreApplication& app, TLanguage language, const QString& folder = TranslationsDir());
