#include "settings/dm.h"

#include "TempConfig.h"

#include <QDir>

#include <cstdlib>

namespace {

const char* const SettingNames[] = {"AutoActualize", "FontSize", "UseProxy", "ProxyHost",        "ProxyPort",
                                    "ProxyUser",     "ProxyPwd", "CatchWin", "NotifyNewArticles",
                                    "DefaultAutoLoad", "KeepInTray", "LoadWebImages", "RestorePages",
                                    "KeptArticles", "Language", "OpenArticlesAs"};

using DataTest = TempConfigTest;

std::vector<std::string> texts(const TData& data)
{
    std::vector<std::string> result;
    for (const char* name : SettingNames)
        result.push_back(data.GetStoredValue(name).AsText());
    return result;
}

} // namespace

TEST(StoredSettings, InTableOrderWithDefaultsOfTheirKinds)
{
    std::vector<std::string> names;
    for (const auto& def : StoredSettingDefs())
        names.push_back(def.Name);
    EXPECT_EQ(names, std::vector<std::string>(std::begin(SettingNames), std::end(SettingNames)));

    const TData data;
    EXPECT_EQ(data.GetStoredValue("AutoActualize"), TStoredValue(true));
    EXPECT_EQ(data.GetStoredValue("FontSize"), TStoredValue(1));
    EXPECT_EQ(data.GetStoredValue("UseProxy"), TStoredValue(false));
    EXPECT_EQ(data.GetStoredValue("CatchWin"), TStoredValue(false));
    EXPECT_EQ(data.GetStoredValue("NotifyNewArticles"), TStoredValue(true));
    EXPECT_EQ(data.GetStoredValue("DefaultAutoLoad"), TStoredValue(0));
    EXPECT_EQ(data.GetStoredValue("KeepInTray"), TStoredValue(false));
    EXPECT_EQ(data.GetStoredValue("LoadWebImages"), TStoredValue(true));
    EXPECT_EQ(data.GetStoredValue("RestorePages"), TStoredValue(true));
    EXPECT_EQ(data.GetStoredValue("KeptArticles"), TStoredValue(51));
    for (const char* name : {"ProxyHost", "ProxyPort", "ProxyUser", "ProxyPwd"})
        EXPECT_EQ(data.GetStoredValue(name), TStoredValue("")) << name;
    EXPECT_TRUE(data.Links.empty());
}

TEST(StoredSettings, NamesIgnoreLetterCaseAndOthersAreRejected)
{
    TData data;
    data.SetStoredValue("PROXYHOST", std::string("proxy.cz"));
    EXPECT_EQ(data.GetStoredValue("proxyhost").AsText(), "proxy.cz");
    EXPECT_EQ(data.GetStoredValue("fontSIZE").AsInteger(), 1);

    EXPECT_THROW(data.GetStoredValue("Proxy"), EUnknownSetting);
    try {
        data.SetStoredValue("ProxyPassword", "x");
        FAIL() << "an unknown name was accepted";
    } catch (const EUnknownSetting& e) {
        EXPECT_NE(std::string(e.what()).find("'ProxyPassword'"), std::string::npos) << e.what();
    }
}

TEST(StoredSettings, FreeFunctionsUseTheModuleCreatedLast)
{
    {
        TData data;
        SetStoredValue("CatchWin", true);
        EXPECT_EQ(data.GetStoredValue("CatchWin"), TStoredValue(true));
        EXPECT_EQ(GetStoredValue("catchwin"), TStoredValue(true));
    }
    EXPECT_THROW(GetStoredValue("CatchWin"), std::logic_error);
}

TEST_F(DataTest, FirstRunGivesDefaultTextsAndTheFirstSaveWritesAll)
{
    TData data;
    data.RestoreStoredValues();
    EXPECT_EQ(texts(data), (std::vector<std::string>{"True", "1", "False", "", "", "", "", "False", "True", "0", "False", "True", "True", "51", "0", "0"}));
    EXPECT_EQ(data.GetStoredValue("AutoActualize").Kind(), TStoredValue::TKind::Text);
    EXPECT_TRUE(data.GetStoredValue("AutoActualize").AsBoolean());
    EXPECT_EQ(data.GetStoredValue("FontSize").AsInteger(), 1);
    EXPECT_FALSE(data.GetStoredValue("UseProxy").AsBoolean());
    EXPECT_FALSE(data.GetStoredValue("CatchWin").AsBoolean());
    EXPECT_TRUE(data.Links.empty());

    data.SaveStoredValues();
    const auto disk = ReadCopyFromDisk();
    EXPECT_EQ(disk->childGroups(), QStringList{"DataModul"});
    disk->beginGroup("DataModul");
    QStringList expectedNames{"FormVersion"};
    for (const char* name : SettingNames)
        expectedNames << name;
    QStringList names = disk->childKeys();
    names.sort();
    expectedNames.sort();
    EXPECT_EQ(names, expectedNames);
    EXPECT_EQ(disk->value("FormVersion").toString(), "0");
    EXPECT_EQ(disk->value("AutoActualize").toString(), "16001c16");
    EXPECT_EQ(disk->value("FontSize").toString(), "73");
    EXPECT_EQ(disk->value("UseProxy").toString(), "041305000a");
    EXPECT_EQ(disk->value("CatchWin").toString(), "041305000a");
    for (const char* name : {"ProxyHost", "ProxyPort", "ProxyUser", "ProxyPwd"}) {
        EXPECT_TRUE(disk->value(name).isValid()) << name;
        EXPECT_EQ(disk->value(name).toString(), "") << name;
    }
}

TEST_F(DataTest, BooleanRestoredAsTextIsSavedAsBooleanAfterTheDialog)
{
    {
        TData data;
        data.SetStoredValue("UseProxy", true);
        data.SaveStoredValues();
    }
    TData data;
    data.RestoreStoredValues();
    EXPECT_EQ(data.GetStoredValue("UseProxy"), TStoredValue("True"));
    EXPECT_TRUE(data.GetStoredValue("UseProxy").AsBoolean());

    data.SetStoredValue("UseProxy", false); // the setup dialog's OK
    EXPECT_EQ(data.GetStoredValue("UseProxy").Kind(), TStoredValue::TKind::Boolean);
    EXPECT_EQ(Get("DataModul", "UseProxy"), "16001c16"); // not in the store before saving
    data.SaveStoredValues();
    EXPECT_EQ(Get("DataModul", "UseProxy"), "041305000a");
}

TEST_F(DataTest, EverySettingSurvivesSaveAndRestore)
{
    const std::vector<std::string> saved{"False", "2", "True", "proxy.firma.cz", "3128", "Šárka",
                                         "Příliš žluťoučký kůň ;=, \"'\\ Ωmega", "True", "False", "5", "True", "False", "False", "1000", "2", "1"};
    {
        TData data;
        data.SetStoredValue("AutoActualize", false);
        data.SetStoredValue("FontSize", 2);
        data.SetStoredValue("UseProxy", true);
        for (int i = 3; i < 7; ++i)
            data.SetStoredValue(SettingNames[i], saved[i]);
        data.SetStoredValue("CatchWin", true);
        data.SetStoredValue("NotifyNewArticles", false);
        data.SetStoredValue("DefaultAutoLoad", 5);
        data.SetStoredValue("KeepInTray", true);
        data.SetStoredValue("LoadWebImages", false);
        data.SetStoredValue("RestorePages", false);
        data.SetStoredValue("KeptArticles", 1000);
        data.SetStoredValue("Language", 2);
        data.SetStoredValue("OpenArticlesAs", 1);
        data.SaveStoredValues();
    }
    TData data;
    data.RestoreStoredValues();
    EXPECT_EQ(texts(data), saved);
    EXPECT_EQ(UnscrambleValue(Get("DataModul", "ProxyUser").value()), "Šárka");
}

// The language is read at start, before the configuration module exists.
TEST_F(DataTest, OneSettingIsReadFromTheStoreAsTheModuleReadsIt)
{
    EXPECT_EQ(ReadStoredSetting("Language").AsText(), "0") << "absent: the default";
    {
        TData data;
        data.SetStoredValue("Language", 2);
        data.SaveStoredValues();
    }
    EXPECT_EQ(ReadStoredSetting("language").AsInteger(), 2);
    Put("DataModul", "Language", ScrambleValue("3"));
    EXPECT_EQ(ReadStoredSetting("Language").AsText(), "0") << "out of its range: the default";
    EXPECT_THROW(ReadStoredSetting("Jazyk"), EUnknownSetting);
}

TEST_F(DataTest, StoreWrittenBeforeASettingExistedGivesItsDefault)
{
    // The eight values an earlier version wrote, the newer ones absent.
    for (int i = 0; i < 8; ++i)
        Put("DataModul", SettingNames[i], ScrambleValue(i == 2 ? "True" : ""));
    TData data;
    data.RestoreStoredValues();
    EXPECT_TRUE(data.GetStoredValue("UseProxy").AsBoolean());
    EXPECT_EQ(data.GetStoredValue("NotifyNewArticles").AsText(), "True");
    EXPECT_EQ(data.GetStoredValue("DefaultAutoLoad").AsInteger(), 0) << "no default interval, as before";
    EXPECT_FALSE(data.GetStoredValue("KeepInTray").AsBoolean()) << "a close ends the program, as before";
    EXPECT_EQ(data.GetStoredValue("LoadWebImages").AsText(), "True");
    EXPECT_EQ(data.GetStoredValue("RestorePages").AsText(), "True") << "pages come back unless turned off";
    EXPECT_EQ(data.GetStoredValue("KeptArticles").AsInteger(), 51) << "51 articles kept, as before";
    EXPECT_TRUE(data.OpenPages.Pages.empty());
}

TEST_F(DataTest, StoredTextThatDoesNotReadAsItsKindGivesTheDefault)
{
    Put("DataModul", "AutoActualize", ScrambleValue("maybe"));
    Put("DataModul", "UseProxy", ScrambleValue("1"));
    Put("DataModul", "FontSize", ScrambleValue("7"));
    Put("DataModul", "CatchWin", "zzzz"); // non-hexadecimal pairs: "bR"
    Put("DataModul", "DefaultAutoLoad", ScrambleValue("10")); // beyond the interval codes
    Put("DataModul", "KeptArticles", ScrambleValue("1001"));
    TData data;
    data.RestoreStoredValues();
    EXPECT_EQ(data.GetStoredValue("AutoActualize").AsText(), "True");
    EXPECT_EQ(data.GetStoredValue("UseProxy").AsText(), "1");
    EXPECT_TRUE(data.GetStoredValue("UseProxy").AsBoolean());
    EXPECT_EQ(data.GetStoredValue("FontSize").AsText(), "1");
    EXPECT_EQ(data.GetStoredValue("CatchWin").AsText(), "False");
    EXPECT_EQ(data.GetStoredValue("DefaultAutoLoad").AsText(), "0");
    EXPECT_EQ(data.GetStoredValue("KeptArticles").AsText(), "51");
}

TEST_F(DataTest, UpperCaseAndOddLengthStoredValuesRead)
{
    Put("DataModul", "ProxyHost", "2E1D0A1203040A07367"); // "localhost" scrambled, upper case, one more
    TData data;
    data.RestoreStoredValues();
    EXPECT_EQ(ScrambleValue("localhost"), "2e1d0a1203040a0736");
    EXPECT_EQ(data.GetStoredValue("ProxyHost").AsText(), "localhost");
}

namespace {

struct LinksCase {
    const char* Name;
    std::optional<std::string> Count;
    std::vector<std::pair<int, std::string>> Items;
    std::vector<std::string> Expected;
};

const std::vector<std::string> Kept{"kept"};

const LinksCase LinksCases[] = {
    {"three", "3", {{0, "http://a.cz/rss"}, {1, "http://b.cz/rss"}, {2, "http://c.cz/rss"}},
     {"http://a.cz/rss", "http://b.cz/rss", "http://c.cz/rss"}},
    {"blanks around the count", " 2 ", {{0, "a"}, {1, "b"}}, {"a", "b"}},
    {"absent item is an empty line", "3", {{0, "a"}, {2, "c"}}, {"a", "", "c"}},
    {"count below the items", "1", {{0, "a"}, {1, "b"}}, {"a"}},
    {"zero", "0", {{0, "a"}}, Kept},
    {"not a number", "x", {{0, "a"}}, Kept},
    {"negative", "-2", {{0, "a"}}, Kept},
    {"no count", std::nullopt, {{0, "a"}}, Kept},
    // A huge count yields no more lines than the subkey has values.
    {"huge count", "1000000000", {{0, "a"}}, {"a", ""}},
};

} // namespace

TEST_F(DataTest, LinksAreReadFromTheirSubkey)
{
    for (const auto& c : LinksCases) {
        {
            auto store = OpenStore();
            store.DeleteSubkey("DataModul.Links_Strings");
            if (c.Count)
                store.WriteString("DataModul.Links_Strings", "Count", *c.Count);
            for (const auto& [index, line] : c.Items)
                store.WriteString("DataModul.Links_Strings", "Item" + std::to_string(index), line);
            store.Flush();
        }
        TData data;
        data.Links = Kept;
        data.RestoreStoredValues();
        EXPECT_EQ(data.Links, c.Expected) << c.Name;
    }
}

TEST_F(DataTest, LinksAreTakenOverOnceAndRewrittenOnSave)
{
    Put("DataModul.Links_Strings", "Count", "2");
    Put("DataModul.Links_Strings", "Item0", "http://a.cz/rss");
    Put("DataModul.Links_Strings", "Item1", "http://b.cz/rss?x=1;y=2");
    Put("DataModul.Links_Strings", "Item7", "stale");
    {
        TData data;
        data.RestoreStoredValues();
        EXPECT_EQ(data.Links, (std::vector<std::string>{"http://a.cz/rss", "http://b.cz/rss?x=1;y=2"}));
        data.SaveStoredValues(); // kept while the list has lines, rewritten without the stale item
        auto names = OpenStore().ValueNames("DataModul.Links_Strings");
        std::sort(names.begin(), names.end());
        EXPECT_EQ(names, (std::vector<std::string>{"Count", "Item0", "Item1"}));
        EXPECT_EQ(Get("DataModul.Links_Strings", "Item1"), "http://b.cz/rss?x=1;y=2");

        data.Links.clear(); // the main window took the lines over
        data.SaveStoredValues();
    }
    EXPECT_FALSE(OpenStore().SubkeyExists("DataModul.Links_Strings"));
    EXPECT_FALSE(ReadCopyFromDisk()->childGroups().contains("DataModul.Links_Strings"));
    TData data;
    data.RestoreStoredValues();
    EXPECT_TRUE(data.Links.empty());
}

TEST_F(DataTest, FormVersionBelowZeroStopsTheRestore)
{
    Put("DataModul", "ProxyHost", ScrambleValue("stored.cz"));
    Put("DataModul.Links_Strings", "Count", "1");
    Put("DataModul.Links_Strings", "Item0", "http://a.cz/rss");

    struct Case {
        const char* FormVersion;
        bool Restores;
    };
    for (const auto& c : {Case{"-1", false}, Case{"abc", true}, Case{"0", true}, Case{"3", true}}) {
        Put("DataModul", "FormVersion", c.FormVersion);
        TData data;
        data.SetStoredValue("ProxyHost", std::string("in memory"));
        data.RestoreStoredValues();
        EXPECT_EQ(data.GetStoredValue("ProxyHost").AsText(), c.Restores ? "stored.cz" : "in memory")
            << c.FormVersion;
        EXPECT_EQ(data.Links.size(), c.Restores ? 1u : 0u) << c.FormVersion;
    }
}

TEST_F(DataTest, SaveReportsAStoreThatCannotBeWritten)
{
    QFile blocker(Dir.path() + "/Quenzel Software");
    ASSERT_TRUE(blocker.open(QIODevice::WriteOnly));
    blocker.close();
    TData data;
    EXPECT_THROW(data.SaveStoredValues(), platform::EKeyStoreError);
}

TEST(StoredSettings, LoadedFolderIsInTheProgramFolder)
{
    ::setenv("ZORVANE_HOME", "/tmp/zorvane-settings-home", 1);
    EXPECT_EQ(TData().GetLoadedDir(), "/tmp/zorvane-settings-home/Loaded/");
    ::unsetenv("ZORVANE_HOME");
}
