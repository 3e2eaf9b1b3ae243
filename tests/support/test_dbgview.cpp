// The viewer's window against a real client: the test host started as a child process.

#include "SupportTestKit.h"

#include "tools/viewer/frmDebugger.h"

#include <QApplication>
#include <QFileInfo>
#include <QTableWidget>
#include <QTreeWidget>

#include <gtest/gtest.h>

using namespace supporttest;
using dbgview::TfrmDebugger;

namespace {

// Collects the text of one column for every row, top to bottom; every cell in that column must
// hold an item, since each one is dereferenced.
QStringList Column(const QTableWidget* table, int column)
{
    QStringList cells;
    for (int row = 0; row < table->rowCount(); ++row)
        cells.append(table->item(row, column)->text());
    return cells;
}

// Like Column, but keeps only rows whose kind column equals kind exactly, so message rows can be
// picked out from the client and source-list rows in the same table.
QStringList RowsOfKind(const QTableWidget* table, const QString& kind, int column)
{
    QStringList cells;
    for (int row = 0; row < table->rowCount(); ++row)
        if (table->item(row, TfrmDebugger::ColKind)->text() == kind)
            cells.append(table->item(row, column)->text());
    return cells;
}

} // namespace

TEST(DebugViewerWindow, ShowsClientsSourcesAndMessagesAndSwitchesSources)
{
    TestFolders folders;
    qputenv("XDG_RUNTIME_DIR", folders.Run().toLocal8Bit()); // the window listens where the host looks
    TfrmDebugger window;
    QString error;
    ASSERT_TRUE(window.StartListening(&error)) << error.toStdString();
    window.show();

    TfrmDebugger second;
    EXPECT_FALSE(second.StartListening(&error)) << "a second viewer must not take over the socket";

    HostProcess host(folders);
    ASSERT_TRUE(host.WaitForLine("READY first=1"));
    QTreeWidget* tree = window.SourceTree();
    // The tree fills asynchronously once the host's announcement arrives, so the test polls for
    // exactly one client with exactly one source rather than reading the tree right after READY.
    ASSERT_TRUE(WaitUntil([&] { return tree->topLevelItemCount() == 1 && tree->topLevelItem(0)->childCount() == 1; }));
    QTreeWidgetItem* client = tree->topLevelItem(0);
    QTreeWidgetItem* general = client->child(0);
    EXPECT_EQ(client->text(0), QString("%1 (%2)").arg(QFileInfo(HostProgram()).fileName()).arg(host.Pid()));
    EXPECT_EQ(general->text(0), "General");
    EXPECT_EQ(general->checkState(0), Qt::Unchecked);
    const QTableWidget* table = window.MessageTable();
    // The two rows come from the client packet and the source-list packet, in that order; there is
    // no message row yet because General starts unchecked.
    EXPECT_EQ(Column(table, TfrmDebugger::ColKind), (QStringList{"Klient", "Zdroje"}));
    EXPECT_EQ(Column(table, TfrmDebugger::ColText).last(), "General=All nonspecific messages");

    // Each switch is a command to the client; wait for its answer before logging.
    const auto links = window.findChildren<support::TNxViewerConnection*>();
    ASSERT_EQ(links.size(), 1) << "the second window's probe leaves no client behind";
    auto* link = links.front();
    int answers = 0;
    QObject::connect(link, &support::TNxViewerConnection::Answered, [&](qint64 result) {
        EXPECT_EQ(result, 0);
        ++answers;
    });
    // Checking or unchecking the item sends one command to the client; counting answers from
    // before the change makes the helper wait for the reply to this toggle only.
    const auto toggle = [&](Qt::CheckState state) {
        const int before = answers;
        general->setCheckState(0, state);
        return WaitUntil([&] { return answers == before + 1; });
    };

    ASSERT_TRUE(toggle(Qt::Checked));
    host.Send("log Ahoj");
    ASSERT_TRUE(WaitUntil([&] { return RowsOfKind(table, "Zpráva", TfrmDebugger::ColText).size() == 1; }));
    EXPECT_EQ(RowsOfKind(table, "Zpráva", TfrmDebugger::ColSource), QStringList{"General"});

    ASSERT_TRUE(toggle(Qt::Unchecked));
    host.Send("log Ticho");
    // Waiting for the host's LOGGED line ensures "Ticho" went out while General was disabled
    // before it is checked again; otherwise it could arrive after re-enabling and make a third
    // row.
    ASSERT_TRUE(host.WaitForLine("LOGGED Ticho"));
    ASSERT_TRUE(toggle(Qt::Checked));
    host.Send("log Zase");
    ASSERT_TRUE(WaitUntil([&] { return RowsOfKind(table, "Zpráva", TfrmDebugger::ColText).size() == 2; }));
    EXPECT_EQ(RowsOfKind(table, "Zpráva", TfrmDebugger::ColText), (QStringList{"Ahoj", "Zase"}));

    host.Send("quit");
    EXPECT_EQ(host.WaitForExit(), 0);
    // After the host exits, the client's tree item stays, gains the suffix in its label, and its
    // source item is disabled rather than removed.
    EXPECT_TRUE(WaitUntil([&] { return client->text(0).endsWith(" – odpojen"); }));
    EXPECT_TRUE(general->isDisabled());
}

int main(int argc, char** argv)
{
    // The offscreen platform lets QApplication start without a display; a value the caller already
    // set is kept.
    if (!qEnvironmentVariableIsSet("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen"); // also when the tests are listed at build time
    QApplication app(argc, argv);
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
