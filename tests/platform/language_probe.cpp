// Starts as the program does and tells which language it speaks: the language's code, the
// default locale, and one text of Qt's own and one of the program's, each as translated.
//   language_probe CHOICE TRANSLATIONS_DIR     (CHOICE: the stored "Language" value)

#include "platform/uLanguage.h"

#include <QCoreApplication>
#include <QTextStream>

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    if (argc != 3)
        return 2;
    const TLanguage language = ResolveLanguage(LanguageChoiceFromStored(QString::fromLocal8Bit(argv[1]).toInt()));
    const bool ours = InstallLanguage(app, language, QString::fromLocal8Bit(argv[2]) + u'/');
    QTextStream(stdout) << LanguageCode(language) << ' ' << QLocale().name() << ' '
                        << QCoreApplication::translate("QPlatformTheme", "Cancel") << ' '
                        << QCoreApplication::translate("ArticleDate", "yesterday") << ' '
                        << (ours ? "loaded" : "missing") << Qt::endl;
    return 0;
}
