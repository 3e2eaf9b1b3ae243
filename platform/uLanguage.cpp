#include "platform/uLanguage.h"

#include "platform/uProgramDir.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <QLibraryInfo>
#include <QRegularExpression>
#include <QTranslator>

namespace {

// The translators InstallLanguage put in, found again when the language changes.
constexpr char LanguageTranslatorName[] = "zorvane-language";

// "cs", "cs-CZ", "cs_CZ.UTF-8" and "cs@euro" all name Czech.
QString primaryLanguage(const QString& name)
{
    const qsizetype end = name.indexOf(QRegularExpression(QStringLiteral("[-_.@]")));
    return name.left(end).toLower();
}

void removeLanguageTranslators(QCoreApplication& app)
{
    for (QTranslator* translator : app.findChildren<QTranslator*>(QLatin1String(LanguageTranslatorName),
                                                                  Qt::FindDirectChildrenOnly)) {
        QCoreApplication::removeTranslator(translator);
        delete translator;
    }
}

bool installTranslator(QCoreApplication& app, const QString& name, const QString& folder)
{
    auto* translator = new QTranslator(&app);
    translator->setObjectName(QLatin1String(LanguageTranslatorName));
    if (!translator->load(name, folder) || !QCoreApplication::installTranslator(translator)) {
        delete translator;
        return false;
    }
    return true;
}

} // namespace

TLanguage LanguageOfPreferences(const QStringList& uiLanguages)
{
    for (const QString& name : uiLanguages) {
        const QString language = primaryLanguage(name);
        if (language == QLatin1String("cs"))
            return TLanguage::Czech;
        if (language == QLatin1String("en"))
            return TLanguage::English;
    }
    return TLanguage::English;
}

TLanguage SystemLanguage()
{
    return LanguageOfPreferences(QLocale::system().uiLanguages());
}

TLanguage ResolveLanguage(TLanguageChoice choice)
{
    switch (choice) {
    case TLanguageChoice::Czech:
        return TLanguage::Czech;
    case TLanguageChoice::English:
        return TLanguage::English;
    case TLanguageChoice::System:
        break;
    }
    return SystemLanguage();
}

TLanguageChoice LanguageChoiceFromStored(int stored)
{
    switch (stored) {
    case static_cast<int>(TLanguageChoice::Czech):
        return TLanguageChoice::Czech;
    case static_cast<int>(TLanguageChoice::English):
        return TLanguageChoice::English;
    default:
        return TLanguageChoice::System;
    }
}

QLocale LanguageLocale(TLanguage language)
{
    return language == TLanguage::Czech ? QLocale(QLocale::Czech, QLocale::Czechia)
                                        : QLocale(QLocale::English, QLocale::UnitedStates);
}

QString LanguageCode(TLanguage language)
{
    return language == TLanguage::Czech ? QStringLiteral("cs") : QStringLiteral("en");
}

QString TranslationsDir()
{
    return QString::fromStdString(platform::ProgramFilesDir()) + QStringLiteral("translations/");
}

bool InstallLanguage(QCoreApplication& app, TLanguage language, const QString& folder)
{
    removeLanguageTranslators(app);
    QLocale::setDefault(LanguageLocale(language));
    const QString code = LanguageCode(language);
    // Qt has no English translation of its own: its texts are English already.
    if (language != TLanguage::English)
        installTranslator(app, QStringLiteral("qtbase_") + code, QLibraryInfo::path(QLibraryInfo::TranslationsPath));
    const QString name = QStringLiteral("zorvane_") + code;
    if (installTranslator(app, name, folder))
        return true;
    // The English file holds plural forms only; one that holds none yet does not load,
    // and nothing is missing.
    return language == TLanguage::English && QFileInfo::exists(folder + name + QStringLiteral(".qm"));
}
