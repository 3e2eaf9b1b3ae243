/*
 * Tests how the interface language is chosen. For each case the language probe is started in a
 * freshly built environment, and its one output line is compared with an expected line: language
 * code, default locale, Qt's "Cancel", the program's "yesterday" and whether the program's
 * translation loaded. LanguageOfPreferences is also tested directly on lists of language names.
 */
#include "platform/uLanguage.h"

#include "TestLanguage.h"

#include <QProcess>

#include <gtest/gtest.h>

namespace {

struct TLanguageCase {
    const char* Name;
    QStringList Environment; // besides PATH; LANGUAGE, LC_ALL, LC_MESSAGES and LANG only as given
    int Choice;              // the stored "Language" value
    const char* Expected;    // code, default locale, Qt's "Cancel", the program's "yesterday"
};

// The probe is started afresh for every case: Qt reads the system's languages once.
std::string probe(const TLanguageCase& c)
{
    QProcess process;
    QProcessEnvironment environment;
    // The environment starts empty and only PATH is copied, so the runner's own locale variables
    // cannot leak into a case.
    environment.insert(QStringLiteral("PATH"), qEnvironmentVariable("PATH"));
    for (const QString& variable : c.Environment)
        environment.insert(variable.section(u'=', 0, 0), variable.section(u'=', 1));
    process.setProcessEnvironment(environment);
    // The probe gets the stored choice and the test translations folder as its two arguments.
    process.start(QStringLiteral(ZORVANE_LANGUAGE_PROBE), {QString::number(c.Choice), TestTranslationsDir()});
    // A failure returns text that matches no expected line, so the EXPECT_EQ output shows the
    // probe's stderr.
    if (!process.waitForFinished(30000) || process.exitCode() != 0)
        return "probe failed: " + process.readAllStandardError().toStdString();
    // trimmed() removes the newline the probe writes with Qt::endl.
    return process.readAllStandardOutput().trimmed().toStdString();
}

constexpr char Czech[] = "cs cs_CZ Zrušit včera loaded";
constexpr char English[] = "en en_US Cancel yesterday loaded";

} // namespace

TEST(Language, FollowsTheSystemUnlessTheSettingChoosesOne)
{
    // Choice 0 follows the system, 1 forces Czech, 2 forces English, and 7, which is unknown,
    // falls back to the system.
    const TLanguageCase cases[] = {
        {"nothing set", {}, 0, English},
        {"Czech LANG", {"LANG=cs_CZ.UTF-8"}, 0, Czech},
        {"Czech LANG without code set", {"LANG=cs_CZ"}, 0, Czech},
        {"English LANG", {"LANG=en_GB.UTF-8"}, 0, English},
        {"a language the program does not speak", {"LANG=de_DE.UTF-8"}, 0, English},
        {"C locale", {"LANG=C"}, 0, English},
        {"LC_ALL over LANG", {"LC_ALL=cs_CZ.UTF-8", "LANG=en_US.UTF-8"}, 0, Czech},
        {"LC_ALL over LC_MESSAGES", {"LC_ALL=en_US.UTF-8", "LC_MESSAGES=cs_CZ.UTF-8"}, 0, English},
        {"LC_MESSAGES over LANG", {"LC_MESSAGES=cs_CZ.UTF-8", "LANG=en_US.UTF-8"}, 0, Czech},
        {"LANGUAGE first, its first spoken language wins", {"LANGUAGE=de:cs:en", "LANG=en_US.UTF-8"}, 0, Czech},
        {"LANGUAGE with English before Czech", {"LANGUAGE=en_GB:cs", "LC_ALL=cs_CZ.UTF-8"}, 0, English},
        {"setting Czech on an English system", {"LANG=en_US.UTF-8"}, 1, Czech},
        {"setting English on a Czech system", {"LANGUAGE=cs", "LANG=cs_CZ.UTF-8"}, 2, English},
        {"an unknown stored value is the system's", {"LANG=cs_CZ.UTF-8"}, 7, Czech},
    };
    for (const auto& c : cases)
        EXPECT_EQ(probe(c), c.Expected) << c.Name;
}

TEST(Language, PreferencesNameTheLanguageInAnyForm)
{
    EXPECT_EQ(LanguageOfPreferences({"cs-CZ"}), TLanguage::Czech);
    EXPECT_EQ(LanguageOfPreferences({"CS_cz.utf8"}), TLanguage::Czech);
    EXPECT_EQ(LanguageOfPreferences({"cs@euro"}), TLanguage::Czech);
    // "csb" begins with "cs" but is another language; only the whole first part counts, so the
    // list's "en" wins.
    EXPECT_EQ(LanguageOfPreferences({"csb-PL", "en"}), TLanguage::English) << "Kashubian is not Czech";
    // With no preferences at all, English is chosen.
    EXPECT_EQ(LanguageOfPreferences({}), TLanguage::English);
}
