/*
 * Tests the import dialog against the local HTTP server. The fixture points ZORVANE_HOME at a
 * temporary directory and ZORVANE_SITE_BASE at the server, which by default serves ImportList
 * encoded as windows-1250. Each test downloads through the "Stáhnout" button and then checks what
 * the server was asked for, the saved file, the rows read from it and any message shown. Downloads
 * run inside dlgtest::RunModal, and an expected message box is armed before the click.
 */
#include "ui/dialogs/frmImport.h"
#include "ui/dialogs/uSite.h"

#include "settings/dm.h"
#include "settings/uCp1250.h"

#include "DialogTestKit.h"
#include "LocalHttpServer.h"
#include "zorvane_version.h"

#include <QApplication>
#include <QFile>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <QTreeWidget>

#include <gtest/gtest.h>

namespace {

// Two items at different depths, written in windows-1250; the second has its children
// in another order, a rank that is not a number and its address in a CDATA section.
const char* const ImportList =
    "<?xml version=\"1.0\" encoding=\"windows-1250\"?>\n"
    "<import>\n"
    "  <group name=\"zprávy\">\n"
    "    <item>\n"
    "      <title>Zprávy <b>dne</b><!-- poznámka --></title>\n"
    "      <source>http://example.org/rss.php?a=1&amp;amp;b=2</source>\n"
    "      <rank>15</rank>\n"
    "      <kategory>Zpravodajství</kategory>\n"
    "      <subkategory>Domácí</subkategory>\n"
    "      <extra>nepoužito</extra>\n"
    "    </item>\n"
    "  </group>\n"
    "  <section><list><item>\n"
    "    <rank>vysoký</rank>\n"
    "    <title>Počasí</title>\n"
    "    <source><![CDATA[http://example.org/pocasi.xml?x=1&amp;y=2]]></source>\n"
    "    <kategory>Věda</kategory>\n"
    "    <subkategory>Meteo</subkategory>\n"
    "  </item></list></section>\n"
    "</import>";

QByteArray windows1250(const char* utf8)
{
    const auto bytes = cp1250::FromUtf8(utf8);
    // Text that cannot be converted gives an empty array, which would make the server answer with
    // an empty body.
    return bytes ? QByteArray::fromStdString(*bytes) : QByteArray();
}

QStringList rowTexts(const TfImportLinks& dialog, int row)
{
    QStringList texts;
    // Columns in order: title, category, subcategory, rank.
    for (int column = 0; column < TfImportLinks::ColumnCount; ++column)
        texts << dialog.ImportTreeGetText(row, column);
    return texts;
}

class ImportTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(Home.isValid());
        // A zero port means the server never bound, and every download would fail for that reason
        // alone.
        ASSERT_NE(Server.Port(), 0);
        qputenv("ZORVANE_HOME", Home.path().toUtf8());
        qputenv("ZORVANE_SITE_BASE", Server.BaseUrl().toUtf8());
        // Each test starts from the valid list; tests that need another answer call Respond again.
        Server.Respond(200, windows1250(ImportList));
    }

    void TearDown() override
    {
        qunsetenv("ZORVANE_HOME");
        qunsetenv("ZORVANE_SITE_BASE");
    }

    // "Stáhnout" when no message is expected.
    void Download(TfImportLinks& dialog)
    {
        dlgtest::RunModal([&dialog] {
            QTest::mouseClick(dialog.BtnLoadLinks, Qt::LeftButton);
            return 0;
        });
        // The override cursor set for the download must be gone once it finishes.
        EXPECT_EQ(QApplication::overrideCursor(), nullptr);
    }

    // "Stáhnout" with the message it shows.
    dlgtest::TSeenBox DownloadWithMessage(TfImportLinks& dialog)
    {
        dlgtest::TSeenBox box;
        dlgtest::ExpectMessageBox(box);
        dlgtest::RunModal([&dialog] {
            QTest::mouseClick(dialog.BtnLoadLinks, Qt::LeftButton);
            return 0;
        });
        // The box can appear after the click has returned, so the test waits until it has been
        // seen.
        dlgtest::WaitUntil([&box] { return box.Seen; });
        EXPECT_EQ(QApplication::overrideCursor(), nullptr);
        return box;
    }

    QByteArray SavedList(const TfImportLinks& dialog) const
    {
        QFile file(dialog.ImportFileName());
        // A missing or unreadable file reads as empty.
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }

    QTemporaryDir Home;
    TLocalHttpServer Server;
    TData Data;
};

} // namespace

TEST_F(ImportTest, DownloadsSavesAndListsTheItemsInDocumentOrder)
{
    TfImportLinks dialog(Data);
    EXPECT_EQ(dialog.windowTitle(), "Import");
    EXPECT_EQ(dialog.ImportTree->headerItem()->text(0), "Název");
    EXPECT_EQ(dialog.ImportTree->headerItem()->text(3), "Rank");
    dialog.show();
    Download(dialog);

    // A single request, to the fixed path under the site base.
    EXPECT_EQ(Server.RequestedTargets(), QStringList({"/rssimports/importme.php"}));
    EXPECT_EQ(dialog.ImportFileName(), Home.path() + "/Loaded/import.xml");
    // The saved file holds the downloaded bytes with each LF turned into CRLF and a final CRLF
    // added.
    EXPECT_EQ(SavedList(dialog), windows1250(ImportList).replace("\n", "\r\n") + "\r\n");

    ASSERT_EQ(dialog.RowCount(), 2);
    // Markup and the comment inside the title are dropped to give "Zprávy dne"; document order is
    // kept although the items sit at different depths, and the rank "vysoký", not a number, shows
    // as 0.
    EXPECT_EQ(rowTexts(dialog, 0), QStringList({"Zprávy dne", "Zpravodajství", "Domácí", "15"}));
    EXPECT_EQ(rowTexts(dialog, 1), QStringList({"Počasí", "Věda", "Meteo", "0"}));
    const QTreeWidgetItem* first = dialog.ImportTree->topLevelItem(0);
    EXPECT_EQ(first->text(0), "Zprávy dne");
    EXPECT_EQ(first->text(3), "15");
    EXPECT_TRUE(first->textAlignment(3) & Qt::AlignRight);
    EXPECT_FALSE(dialog.IsChecked(0));
    EXPECT_FALSE(dialog.IsChecked(1));
}

TEST_F(ImportTest, AddHandsEveryTickedAddressOverTopRowFirstAndCloses)
{
    TfImportLinks dialog(Data);
    QStringList added;
    dialog.SetOnAddChannel([&added](const QString& url) { added << url; });
    const int result = dlgtest::ExecWith(dialog, [&](QWidget*) {
        Download(dialog);
        dialog.SetChecked(1, true);
        dialog.SetChecked(0, true);
        QTest::mouseClick(dialog.BtnAddNews, Qt::LeftButton);
    });
    EXPECT_EQ(result, mrOk);
    // Both addresses end with a plain "&": the escaped "&amp;amp;" in the first and the "&amp;"
    // inside CDATA in the second each become one ampersand.
    EXPECT_EQ(added, QStringList({"http://example.org/rss.php?a=1&b=2", "http://example.org/pocasi.xml?x=1&y=2"}));
}

TEST_F(ImportTest, AddWithNothingTickedSaysSoAndCloses)
{
    TfImportLinks dialog(Data);
    int added = 0;
    dialog.SetOnAddChannel([&added](const QString&) { ++added; });
    dlgtest::TSeenBox box;
    const int result = dlgtest::ExecWith(dialog, [&](QWidget*) {
        Download(dialog);
        dlgtest::ExpectMessageBox(box, &dialog);
        dialog.ImportTree->setFocus();
        QTest::keyClick(dialog.ImportTree, Qt::Key_Return); // "Přidat" is the default button
    });
    EXPECT_EQ(result, mrOk);
    EXPECT_EQ(box.Text, "Nevybral jste žádný kanál k importu.");
    EXPECT_EQ(added, 0);
}

TEST_F(ImportTest, FailedDownloadKeepsTheRowsTheirMarksAndTheFile)
{
    TfImportLinks dialog(Data);
    dialog.show();
    Download(dialog);
    dialog.SetChecked(1, true);
    const QByteArray saved = SavedList(dialog);

    // From here the server aborts every connection but still logs its target, hence the two
    // requests counted below.
    Server.DropConnections();
    const dlgtest::TSeenBox box = DownloadWithMessage(dialog);
    EXPECT_EQ(box.Text, "Seznam se nezdařilo stáhnout, zkuste to později...");
    ASSERT_EQ(dialog.RowCount(), 2);
    EXPECT_FALSE(dialog.IsChecked(0));
    EXPECT_TRUE(dialog.IsChecked(1));
    // The failed download leaves the earlier file as it was.
    EXPECT_EQ(SavedList(dialog), saved);
    EXPECT_EQ(Server.RequestedTargets().size(), 2);
}

TEST_F(ImportTest, ClosingAndReopeningShowsTheSameRows)
{
    TfImportLinks dialog(Data);
    int result = dlgtest::ExecWith(dialog, [&](QWidget*) {
        Download(dialog);
        dialog.SetChecked(0, true);
        QTest::mouseClick(dialog.BtnClose, Qt::LeftButton);
    });
    EXPECT_EQ(result, mrCancel);
    int rowsWhenReopened = 0;
    bool markKept = false;
    // The same dialog object is run again, and its rows and marks are still there.
    result = dlgtest::ExecWith(dialog, [&](QWidget* modal) {
        rowsWhenReopened = dialog.RowCount();
        markKept = dialog.IsChecked(0) && !dialog.IsChecked(1);
        QTest::keyClick(modal, Qt::Key_Escape);
    });
    EXPECT_EQ(result, mrCancel);
    EXPECT_EQ(rowsWhenReopened, 2);
    EXPECT_TRUE(markKept);
}

TEST_F(ImportTest, AnErrorPageIsSavedAndItsParseErrorShownOverTheOldRows)
{
    TfImportLinks dialog(Data);
    dialog.show();
    Download(dialog);
    // The 500 body is saved as it is and then fails to parse, which produces the message; the rows
    // of the earlier download stay.
    Server.Respond(500, "Internal Server Error");
    const dlgtest::TSeenBox box = DownloadWithMessage(dialog);
    EXPECT_TRUE(box.Text.startsWith("Došlo k chybě:")) << box.Text.toStdString();
    EXPECT_GT(box.Text.size(), QString("Došlo k chybě:").size());
    // The parser's message follows the prefix with no space between them.
    EXPECT_FALSE(box.Text.startsWith("Došlo k chybě: "));
    EXPECT_EQ(SavedList(dialog), "Internal Server Error\r\n");
    EXPECT_EQ(dialog.RowCount(), 2);
}

TEST_F(ImportTest, AnItemWithoutOneOfItsChildrenEndsTheReading)
{
    Server.Respond(200,
                   "<list>"
                   "<item><title>A</title><source>http://a/</source><rank>1</rank><kategory>K</kategory><subkategory>S</subkategory></item>"
                   "<item><title>B</title><source>http://b/</source><kategory>K</kategory><subkategory>S</subkategory></item>"
                   "<item><title>C</title><source>http://c/</source><rank>3</rank><kategory>K</kategory><subkategory>S</subkategory></item>"
                   "</list>");
    TfImportLinks dialog(Data);
    dialog.show();
    const dlgtest::TSeenBox box = DownloadWithMessage(dialog);
    // Items are numbered from 1; reading stops at the first item missing a child and keeps the
    // rows read before it, so item C is never listed.
    EXPECT_EQ(box.Text, "Došlo k chybě:Položka 2 nemá prvek <rank>.");
    ASSERT_EQ(dialog.RowCount(), 1);
    EXPECT_EQ(dialog.Entry(0).Title, "A");
}

TEST(SiteBase, ComesFromTheEnvironmentOrTheBuild)
{
    qunsetenv("ZORVANE_SITE_BASE");
    // Without the variable the value built in as ZORVANE_SITE_BASE is used; a trailing slash in
    // the variable is dropped, and the import list URL appends "/rssimports/importme.php".
    EXPECT_EQ(SiteBase(), QString(ZORVANE_SITE_BASE));
    qputenv("ZORVANE_SITE_BASE", "http://127.0.0.1:8080/");
    EXPECT_EQ(SiteBase(), "http://127.0.0.1:8080");
    EXPECT_EQ(TfImportLinks::ImportListUrl(), "http://127.0.0.1:8080/rssimports/importme.php");
    qunsetenv("ZORVANE_SITE_BASE");
}
