/*
 * Tests the per-user settings store TKeyStore with QSettings' per-user path pointed at a temporary
 * folder. It checks where the store's file lies and that names and texts come back exactly, both
 * through the store and through a separate INI reader. It also covers deleting values and subkeys,
 * the file's owner-only mode, that reading alone creates no file, and that a flush that cannot
 * write throws EKeyStoreError with a translated message. ReadCopyFromDisk reads a copy of the
 * file, so the store's in-process cache cannot hide what actually reached the disk.
 */
#include "platform/tpKeyStore.h"

#include "TestLanguage.h"

#include <QDir>
#include <QFile>
#include <QSettings>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <sys/stat.h>

#include <algorithm>

using platform::TKeyStore;

namespace {

// Points the per-user store at a fresh temporary folder.
class KeyStoreTest : public ::testing::Test {
protected:
    // Every store made during a test resolves its file under Dir, never under the real home
    // folder, because the native user-scope path is redirected here before any store exists.
    void SetUp() override
    {
        ASSERT_TRUE(Dir.isValid());
        QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, Dir.path());
    }

    // The defaults match the store that most tests open, so FilePath() alone names its file.
    std::string FilePath(const char* organization = "Quenzel Software", const char* application = "Zorvane") const
    {
        return (Dir.path() + '/' + organization + '/' + application + ".conf").toStdString();
    }

    // The settings as a new reader finds them on disk (a copy, so no cached state is seen).
    std::unique_ptr<QSettings> ReadCopyFromDisk()
    {
        // The counter gives each copy a new name, because QFile::copy does not overwrite an
        // existing file and a second copy would otherwise fail.
        const QString copy = CopyDir.path() + QString("/copy%1.conf").arg(++Copies);
        EXPECT_TRUE(QFile::copy(QString::fromStdString(FilePath()), copy));
        return std::make_unique<QSettings>(copy, QSettings::IniFormat);
    }

    static mode_t ModeOf(const std::string& path)
    {
        struct stat info {};
        EXPECT_EQ(::stat(path.c_str(), &info), 0) << path;
        // Masking with 07777 drops the file-type bits from st_mode, so a regular file written with
        // rw for its owner compares equal to 0600.
        return info.st_mode & 07777;
    }

    QTemporaryDir Dir;
    QTemporaryDir CopyDir;
    int Copies = 0;
};

struct StoredValue {
    const char* Subkey;
    const char* Name;
    const char* Value;
};

// Each row tests text that an INI writer could alter: an empty value, ';' and ',' separators,
// parentheses in a name, surrounding blanks, two names differing only in case, quotes, backslash,
// newline, an @Variant( prefix, a percent escape, non-ASCII names and values, and an empty subkey
// meaning the top level.
const StoredValue ValuesOfTheLayout[] = {
    {"DataModul", "FormVersion", "0"},
    {"DataModul", "ProxyHost", ""},
    {"DataModul.Links_Strings", "Item0", "http://example.cz/rss.php?a=1;b=2,c"},
    {"MainWin", "MinMaxPos(1920x1080)", "-1,-1,-1,-1"},
    {"MainWin", "TreePanel_Width", "250"},
    {"TypedURLs", "Url1", "  leading and trailing blanks  "},
    {"TypedURLs", "url1", "a different value: names keep their case"},
    {"TypedURLs", "Url2", "\"quoted\" \\ back\nslash @Variant(0) %41"},
    {"Czech", "Příliš", "žluťoučký kůň"},
    {"", "TopLevel", "in the key itself"},
};

} // namespace

TEST_F(KeyStoreTest, LivesInTheUsersFolderUnderOrganizationAndApplication)
{
    EXPECT_EQ(TKeyStore("Quenzel Software", "Zorvane").Location(), FilePath());
    EXPECT_EQ(TKeyStore("Delphree", "Nexus").Location(), FilePath("Delphree", "Nexus"));
}

TEST_F(KeyStoreTest, ValuesReachTheFileWithNamesAndTextsExactlyAsGiven)
{
    {
        TKeyStore store("Quenzel Software", "Zorvane");
        for (const auto& v : ValuesOfTheLayout)
            store.WriteString(v.Subkey, v.Name, v.Value);
        store.Flush();
    }
    const auto disk = ReadCopyFromDisk();
    TKeyStore store("Quenzel Software", "Zorvane");
    for (const auto& v : ValuesOfTheLayout) {
        // An empty subkey maps to the bare name. Any other maps to QSettings' "group/name" path,
        // e.g. "MainWin/TreePanel_Width".
        const QString key = *v.Subkey ? QString("%1/%2").arg(v.Subkey, v.Name) : QString(v.Name);
        EXPECT_EQ(disk->value(key).toString().toStdString(), v.Value) << v.Subkey << '/' << v.Name;
        EXPECT_EQ(store.ReadString(v.Subkey, v.Name), v.Value) << v.Subkey << '/' << v.Name;
    }
    // Only "Url1" and "url1" were written, so a lookup by "URL1" must find neither; names are
    // matched with their case.
    EXPECT_EQ(store.ReadString("TypedURLs", "URL1"), std::nullopt);
    EXPECT_EQ(store.ReadString("MainWin", "Absent"), std::nullopt);
}

TEST_F(KeyStoreTest, ReadsAFileWrittenByHand)
{
    QDir().mkpath(Dir.path() + "/Delphree");
    QFile file(QString::fromStdString(FilePath("Delphree", "Nexus")));
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write("[Debug]\nViewer=/usr/bin/nx-viewer --listen\n[MainWin]\nNormPos=10,20,300,400\n");
    file.close();

    const TKeyStore store("Delphree", "Nexus");
    EXPECT_EQ(store.ReadString("Debug", "Viewer"), "/usr/bin/nx-viewer --listen");
    EXPECT_EQ(store.ReadString("MainWin", "NormPos"), "10,20,300,400");
}

TEST_F(KeyStoreTest, DeletesValuesAndSubkeys)
{
    TKeyStore store("Quenzel Software", "Zorvane");
    store.WriteString("DataModul.Links_Strings", "Count", "2");
    store.WriteString("DataModul.Links_Strings", "Item0", "a");
    store.WriteString("DataModul.Links_Strings", "Item1", "b");
    store.WriteString("DataModul", "FormVersion", "0");

    store.DeleteValue("DataModul.Links_Strings", "Item1");
    auto names = store.ValueNames("DataModul.Links_Strings");
    // The order of ValueNames is not fixed, so the list is sorted before comparing.
    std::sort(names.begin(), names.end());
    EXPECT_EQ(names, (std::vector<std::string>{"Count", "Item0"}));

    store.DeleteSubkey("DataModul.Links_Strings");
    // Flushed here, so the on-disk copy at the end already reflects the deletion.
    store.Flush();
    EXPECT_FALSE(store.SubkeyExists("DataModul.Links_Strings"));
    EXPECT_TRUE(store.ValueNames("DataModul.Links_Strings").empty());
    // Deleting the dotted subkey must leave "DataModul" itself in place.
    EXPECT_TRUE(store.SubkeyExists("DataModul"));
    EXPECT_FALSE(ReadCopyFromDisk()->childGroups().contains("DataModul.Links_Strings"));
}

TEST_F(KeyStoreTest, FileIsReadableByItsOwnerOnly)
{
    // With the mask at 0, the 0600 mode can come only from the store; a mask such as 077 would
    // give 0600 by itself.
    const mode_t oldMask = ::umask(0);
    {
        TKeyStore store("Quenzel Software", "Zorvane");
        store.WriteString("DataModul", "ProxyPwd", "secret");
        // written by the destructor
    }
    ::umask(oldMask);
    EXPECT_EQ(ModeOf(FilePath()), 0600u);

    // The mode is loosened to 0644, so the later flush must tighten an existing file, not just a
    // new one.
    ASSERT_EQ(::chmod(FilePath().c_str(), 0644), 0);
    TKeyStore store("Quenzel Software", "Zorvane");
    store.WriteString("DataModul", "ProxyPwd", "another secret");
    store.Flush();
    EXPECT_EQ(ModeOf(FilePath()), 0600u);
}

TEST_F(KeyStoreTest, ReadingCreatesNoFile)
{
    {
        const TKeyStore store("Delphree", "Nexus");
        EXPECT_EQ(store.ReadString("Debug", "Viewer"), std::nullopt);
    }
    // A const store that only read must leave no file behind.
    EXPECT_FALSE(QFile::exists(QString::fromStdString(FilePath("Delphree", "Nexus"))));
}

TEST_F(KeyStoreTest, FlushReportsAFileThatCannotBeWritten)
{
    // The organisation's folder cannot be made where a file is in the way.
    QFile blocker(Dir.path() + "/Quenzel Software");
    // A file named like the organisation folder makes creating that folder fail, so no flush can
    // succeed.
    ASSERT_TRUE(blocker.open(QIODevice::WriteOnly));
    blocker.close();

    TKeyStore store("Quenzel Software", "Zorvane");
    store.WriteString("DataModul", "FormVersion", "0");
    EXPECT_THROW(store.Flush(), platform::EKeyStoreError);
    // The reason names the file, in the interface's language.
    for (const TLanguage language : {TLanguage::English, TLanguage::Czech}) {
        // Each language retries the same flush; the blocker is still there, so every attempt must
        // throw.
        ASSERT_TRUE(UseTestLanguage(language));
        try {
            store.Flush();
            ADD_FAILURE() << "the file was written";
        } catch (const platform::EKeyStoreError& error) {
            // The message is a fixed translated prefix followed by the store's full Location.
            EXPECT_EQ(error.what(), (language == TLanguage::Czech ? "Nastavení nelze uložit do "
                                                                  : "The settings cannot be saved to ") +
                                        store.Location());
        }
    }
}
