/*
 * Tests the debug channel's wire format and its behaviour. It checks the packet layout byte by
 * byte, the unpacking and rejection of malformed packets, the day-count time, and a frame reader
 * fed one byte at a time. It then runs the channel in this process with no viewer listening.
 * Finally it runs a real host process against a test viewer, which records lookups, packets and
 * leave messages and sends enable and disable commands. ConnectedHost bundles the usual start:
 * folders, a listening viewer, then the host, waiting until the source list has arrived.
 */
#include "SupportTestKit.h"

#include "support/uDbg.h"

#include <QDateTime>
#include <QFile>
#include <QFileInfo>
#include <QSettings>
#include <QtEndian>

#include <gtest/gtest.h>

#include <csignal>
#include <cstring>

using namespace supporttest;

namespace {

// Reads a little-endian 32-bit integer at a byte offset; offset plus four must lie within the
// array.
qint32 Int32At(const QByteArray& bytes, int offset)
{
    return qFromLittleEndian<qint32>(bytes.constData() + offset);
}

double DoubleAt(const QByteArray& bytes, int offset)
{
    // The eight little-endian bytes are reinterpreted as a double through memcpy, so the check
    // compares the exact bits that were packed, not a converted number.
    const quint64 bits = qFromLittleEndian<quint64>(bytes.constData() + offset);
    double value;
    std::memcpy(&value, &bits, sizeof value);
    return value;
}

bool AllZero(const QByteArray& bytes, int from, int count)
{
    // mid returns fewer bytes near the end of the array, which makes the comparison fail rather
    // than read past it.
    return bytes.mid(from, count) == QByteArray(count, '\0');
}

// A host connected to a viewer of the test, past its announcement.
struct ConnectedHost {
    // Member order matters: viewer is built from folders, and host is declared last, so it is
    // destroyed first, before the viewer and the folders it uses.
    TestFolders folders;
    TestViewer viewer{folders};
    std::unique_ptr<HostProcess> host;

    ConnectedHost()
    {
        EXPECT_TRUE(viewer.Listening());
        host = std::make_unique<HostProcess>(folders);
        EXPECT_TRUE(host->WaitForLine("READY first=1"));
        // The source-list packet follows the client packet, so once one list has arrived the
        // announcement is complete and each test sees only the traffic it causes.
        EXPECT_TRUE(WaitUntil([&] { return viewer.PacketsOfKind(support::dkDebuggerList).size() == 1; }));
    }

    std::vector<std::string> LoggedTexts() const
    {
        std::vector<std::string> texts;
        for (const auto& received : viewer.PacketsOfKind(support::dkText))
            texts.push_back(received.Packet.Text);
        return texts;
    }

    void Log(const QString& text)
    {
        host->Send("log " + text);
        // Waiting for LOGGED means the host has returned from its log call, so a later command or
        // count cannot overtake this message.
        EXPECT_TRUE(host->WaitForLine("LOGGED " + text));
    }
};

} // namespace

// ------------------------------------------------------------------ wire format

TEST(DebugPacket, LayoutByteForByte)
{
    support::TNxDebugMessageDesc desc;
    desc.Kind = support::dkText;
    desc.Text = "Hello";
    const double time = 45000.75;
    // Layout traced for this packet: offset 0 holds zero, 4 the source index, 8 the kind (dkText
    // as 3), 12 the text length 5, 16 the time, 24 sixteen reserved bytes, 40 the data length, 44
    // the text, then the data, then five zero bytes; 44 + 5 + 0 + 5 gives 54.
    const QByteArray packet = support::PackDebugPacket(0, desc, time);

    ASSERT_EQ(packet.size(), 54);
    EXPECT_EQ(Int32At(packet, 0), 0);
    EXPECT_EQ(Int32At(packet, 4), 0);
    EXPECT_EQ(Int32At(packet, 8), 3);
    EXPECT_EQ(Int32At(packet, 12), 5);
    EXPECT_EQ(DoubleAt(packet, 16), time);
    EXPECT_TRUE(AllZero(packet, 24, 16));
    EXPECT_EQ(Int32At(packet, 40), 0);
    EXPECT_EQ(packet.mid(44, 5), "Hello");
    EXPECT_TRUE(AllZero(packet, 49, 5));

    // The double's bytes exactly, little-endian: 45000.75 is 0x40E5F91800000000.
    EXPECT_EQ(packet.mid(16, 8), QByteArray::fromHex("0000000018f9e540"));
}

TEST(DebugPacket, ExtraDataReservedBytesAndNoSource)
{
    support::TNxDebugMessageDesc desc;
    desc.Kind = support::dkClient;
    desc.Text = "ab";
    desc.Reserved[0] = 0x11;
    desc.Reserved[15] = 0xEE;
    desc.Data = {0xDE, 0xAD, 0xBF};
    const QByteArray packet = support::PackDebugPacket(-1, desc, 1.5);

    // 44 header bytes and 5 trailing zeros make 49, plus 2 text bytes and 3 data bytes.
    ASSERT_EQ(packet.size(), 49 + 2 + 3);
    EXPECT_EQ(Int32At(packet, 4), -1);
    // dkClient is packed as 100; the reserved bytes are copied untouched, as the first and last of
    // the sixteen show at offsets 24 and 39.
    EXPECT_EQ(Int32At(packet, 8), 100);
    EXPECT_EQ(Int32At(packet, 12), 2);
    EXPECT_EQ(packet.at(24), '\x11');
    EXPECT_EQ(packet.at(39), '\xEE');
    EXPECT_EQ(Int32At(packet, 40), 3);
    EXPECT_EQ(packet.mid(44, 2), "ab");
    EXPECT_EQ(packet.mid(46, 3), QByteArray::fromHex("deadbf"));
    EXPECT_TRUE(AllZero(packet, 49, 5));

    // The round trip checks that unpacking restores every field, including the negative source
    // index and the raw reserved bytes.
    const auto back = support::UnpackDebugPacket(packet);
    ASSERT_TRUE(back);
    EXPECT_EQ(back->SourceIndex, -1);
    EXPECT_EQ(back->Text, "ab");
    EXPECT_EQ(back->Data, desc.Data);
    EXPECT_EQ(back->Reserved, desc.Reserved);
    EXPECT_EQ(back->Time, 1.5);
}

TEST(DebugPacket, MalformedPacketsAreRejected)
{
    support::TNxDebugMessageDesc desc;
    desc.Text = "Hello";
    const QByteArray good = support::PackDebugPacket(0, desc, 0);
    // Each bad variant starts from a valid packet and changes one field: the text length at 12
    // made negative, or the data length at 40 made far larger than the bytes present.
    QByteArray negativeLength = good;
    qToLittleEndian<qint32>(-1, negativeLength.data() + 12);
    QByteArray hugeData = good;
    qToLittleEndian<qint32>(0x7fffffff, hugeData.data() + 40);

    EXPECT_TRUE(support::UnpackDebugPacket(good));
    // The size must match the lengths exactly: one byte short and one byte over are both refused,
    // as is a buffer shorter than the fixed part.
    EXPECT_FALSE(support::UnpackDebugPacket(good.left(53)));
    EXPECT_FALSE(support::UnpackDebugPacket(good + '\0'));
    EXPECT_FALSE(support::UnpackDebugPacket(negativeLength));
    EXPECT_FALSE(support::UnpackDebugPacket(hugeData));
    EXPECT_FALSE(support::UnpackDebugPacket(QByteArray(10, '\0')));
}

TEST(DebugTime, DaysSince30December1899)
{
    struct Case {
        QDateTime local;
        double days;
    };
    // Whole days count from midnight of 30 December 1899 and the time of day is the fraction; 1
    // January 1900 at noon is two days plus 0.5, giving 2.5.
    const Case cases[] = {
        {QDateTime(QDate(1899, 12, 30), QTime(0, 0)), 0.0},
        {QDateTime(QDate(1900, 1, 1), QTime(12, 0)), 2.5},
        {QDateTime(QDate(2000, 1, 1), QTime(6, 0)), 36526.25},
        {QDateTime(QDate(2024, 2, 29), QTime(18, 0)), 45351.75},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.local.toString(Qt::ISODate).toStdString());
        EXPECT_DOUBLE_EQ(support::DebugTime(c.local), c.days);
        // The reverse conversion must give back the same local date and time, so both directions
        // are checked for each case.
        EXPECT_EQ(support::DebugTimeToDateTime(c.days), c.local);
    }
}

TEST(DebugFrames, CopyDataHeaderAndMessagesSurviveAnyChunking)
{
    const QByteArray packet = QByteArray("packet-bytes");
    const QByteArray copyData = support::EncodeCopyData(packet);
    // A copy-data frame is three little-endian 32-bit fields (type 1, zero, and the payload length
    // 12 for the twelve bytes of "packet-bytes") followed by the payload.
    EXPECT_EQ(copyData, QByteArray::fromHex("01000000" "00000000" "0c000000") + packet);

    const QByteArray stream = copyData + support::EncodeMessage("NxDbgClient", 4, 7) + support::EncodeAnswer(1);
    support::TNxFrameReader reader;
    std::vector<support::TNxFrame> frames;
    // Appending one byte at a time proves the reader keeps partial frames across calls; Next
    // returns nothing until a frame is whole, and it is drained in a loop after each byte.
    for (char byte : stream) {
        reader.Append(QByteArray(1, byte));
        while (auto frame = reader.Next())
            frames.push_back(*frame);
    }
    ASSERT_EQ(frames.size(), 3u);
    EXPECT_EQ(frames[0].Type, support::TNxFrameType::CopyData);
    EXPECT_EQ(frames[0].Payload, packet);
    EXPECT_EQ(frames[1].Type, support::TNxFrameType::Message);
    EXPECT_EQ(frames[1].Name, "NxDbgClient");
    EXPECT_EQ(frames[1].Command, 4);
    EXPECT_EQ(frames[1].Argument, 7);
    EXPECT_EQ(frames[2].Type, support::TNxFrameType::Answer);
    EXPECT_EQ(frames[2].Result, 1);
    EXPECT_FALSE(reader.Broken());
}

TEST(DebugFrames, UnknownTypeOrOversizeMarksTheStreamBroken)
{
    // An unknown frame type, a copy-data frame announcing an oversize payload, and a message frame
    // with an oversize length field must each be refused before any payload arrives.
    const QByteArray inputs[] = {
        QByteArray::fromHex("09000000"),
        QByteArray::fromHex("01000000" "00000000" "ffffffff"),
        QByteArray::fromHex("02000000" "ffff0000"),
    };
    for (const QByteArray& input : inputs) {
        support::TNxFrameReader reader;
        reader.Append(input);
        EXPECT_FALSE(reader.Next());
        EXPECT_TRUE(reader.Broken()) << input.toHex().toStdString();
    }
}

// ------------------------------------------------------------------ channel in this process

TEST(DebugChannel, SourceListKeepsFirstPositionLaterDescriptionAndDropsEmptyOnes)
{
    // The module sets up the default channel with its General source; each source below registers
    // with that channel when constructed.
    support::TNxDebugModule module;
    support::TNxDebugger network("net", "Network");
    support::TNxDebugger store("Store", "Data file");
    support::TNxDebugger downloads("NET", "Downloads");
    support::TNxDebugger storeAgain("store", "");
    support::TNxDebugger silent("Silent", "");

    const auto& sources = support::DefaultChannel()->Debuggers();
    // Six entries (General plus all five sources) show that sources sharing a name still keep
    // their own slot; downloads sits at index 3.
    ASSERT_EQ(sources.size(), 6u);
    EXPECT_EQ(sources[0], support::DefaultDebugger());
    EXPECT_EQ(support::DefaultChannel()->IndexOf(&downloads), 3);
    // Names are merged regardless of case. net keeps its first spelling and position but takes the
    // later description Downloads. Store is dropped because the later store has an empty
    // description, and Silent has none, so only General and net remain.
    EXPECT_EQ(support::DefaultChannel()->DebuggerListText(),
              "General=All nonspecific messages\r\nnet=Downloads\r\n");
}

TEST(DebugChannel, WithoutViewerNothingIsEnabledAndTheRegistrationSectionIsCreated)
{
    // XDG_CONFIG_HOME comes from this test program's main, so the store file is private to the
    // run; removing it first shows what the channel writes itself.
    const QString storeFile = qEnvironmentVariable("XDG_CONFIG_HOME") + "/Delphree/Nexus.conf";
    QFile::remove(storeFile);
    {
        support::TNxDebugModule module;
        support::TNxDebugger source("net", "Network");
        support::DefaultChannel()->SetActive(true);
        // No viewer listens in this run's runtime folder, so the channel stays inactive despite
        // the request.
        EXPECT_FALSE(support::DefaultChannel()->Active());

        // FirstCheck is true only on its first call, and Log reports success even though the
        // message has nowhere to go.
        EXPECT_TRUE(source.FirstCheck());
        EXPECT_TRUE(source.Log("dropped"));
        EXPECT_FALSE(source.FirstCheck());
        EXPECT_FALSE(source.IsEnabled());
        EXPECT_FALSE(support::DefaultDebugger()->IsEnabled());
        support::DefaultChannel()->SetActive(false);
    }
    QFile file(storeFile);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly)) << storeFile.toStdString();
    // Only the empty Debug section is written, so no viewer command line is found; with the module
    // gone, the default channel and source are null again.
    EXPECT_EQ(file.readAll().trimmed(), "[Debug]");
    EXPECT_FALSE(support::ReadViewerCommandLine());
    EXPECT_FALSE(support::DefaultChannel());
    EXPECT_FALSE(support::DefaultDebugger());
}

TEST(DebugChannel, SourceOutlivingTheModuleIsDetached)
{
    auto module = std::make_unique<support::TNxDebugModule>();
    support::TNxDebugger source("late", "Outlives the channel");
    // Destroying the module while a source still lives leaves the source detached: disabled, with
    // Log still returning true.
    module.reset();
    EXPECT_FALSE(source.IsEnabled());
    EXPECT_TRUE(source.Log("nowhere to go"));
}

// ------------------------------------------------------------------ a real client and a viewer

TEST(DebugViewer, ConnectionAnnouncesTheProgramAndItsSources)
{
    // The announcement's time must fall between these two readings taken around the host's start.
    const double before = support::DebugTime(QDateTime::currentDateTime());
    ConnectedHost connected;
    const double after = support::DebugTime(QDateTime::currentDateTime());
    const TestViewer& viewer = connected.viewer;

    // The client looks for the viewer once, naming the viewer's endpoint and passing its own
    // process id.
    const auto lookups = viewer.MessagesWith(support::vcLookForViewer);
    ASSERT_EQ(lookups.size(), 1u);
    EXPECT_EQ(lookups[0].Name, "NxDbgViewer");
    EXPECT_EQ(lookups[0].Argument, connected.host->Pid());

    ASSERT_EQ(viewer.packets.size(), 2u);
    // The client packet carries the host's canonical executable path, so the test compares against
    // the resolved path, not HostProgram as given.
    const QByteArray exePath = QFileInfo(HostProgram()).canonicalFilePath().toUtf8();
    const QByteArray announce = viewer.packets[0].Raw;
    ASSERT_EQ(announce.size(), 49 + exePath.size());
    EXPECT_EQ(Int32At(announce, 0), 0);
    EXPECT_EQ(Int32At(announce, 4), -1);
    EXPECT_EQ(Int32At(announce, 8), 100);
    EXPECT_EQ(Int32At(announce, 12), exePath.size());
    EXPECT_GE(DoubleAt(announce, 16), before);
    EXPECT_LE(DoubleAt(announce, 16), after);
    // The twenty zero bytes cover the sixteen reserved bytes and the data length at 40, so the
    // announcement carries no extra data.
    EXPECT_TRUE(AllZero(announce, 24, 20));
    EXPECT_EQ(announce.mid(44, exePath.size()), exePath);
    EXPECT_TRUE(AllZero(announce, 44 + exePath.size(), 5));

    const QByteArray list = viewer.packets[1].Raw;
    const QByteArray expected = "General=All nonspecific messages\r\n";
    ASSERT_EQ(list.size(), 49 + expected.size());
    EXPECT_EQ(Int32At(list, 4), -1);
    EXPECT_EQ(Int32At(list, 8), 101);
    EXPECT_EQ(list.mid(44, expected.size()), expected);
    EXPECT_TRUE(AllZero(list, 44 + expected.size(), 5));

    EXPECT_TRUE(connected.viewer.PacketsOfKind(support::dkText).empty()) << "sources start disabled";
}

TEST(DebugViewer, CommandsSwitchSourcesAndOutOfRangeIndexesAreIgnored)
{
    ConnectedHost connected;
    TestViewer& viewer = connected.viewer;

    // Each command returns the client's answer: 0 when the command is understood, even for indexes
    // outside the source list, which change nothing; the unknown command 3 answers 1.
    EXPECT_EQ(viewer.Command(support::ccEnable, 0), 0);
    connected.Log("Hello");
    ASSERT_TRUE(WaitUntil([&] { return !viewer.PacketsOfKind(support::dkText).empty(); }));
    const ReceivedPacket hello = viewer.PacketsOfKind(support::dkText).front();
    ASSERT_EQ(hello.Raw.size(), 54);
    EXPECT_EQ(Int32At(hello.Raw, 4), 0);
    EXPECT_EQ(Int32At(hello.Raw, 8), 3);
    EXPECT_EQ(hello.Raw.mid(44, 5), "Hello");
    EXPECT_TRUE(AllZero(hello.Raw, 49, 5));

    EXPECT_EQ(viewer.Command(support::ccDisable, 0), 0);
    connected.Log("Disabled");
    EXPECT_EQ(viewer.Command(support::ccEnable, 1), 0);
    EXPECT_EQ(viewer.Command(support::ccEnable, -1), 0);
    connected.Log("StillDisabled");
    EXPECT_EQ(viewer.Command(3, 0), 1);
    EXPECT_EQ(viewer.Command(support::ccEnable, 0), 0);
    EXPECT_EQ(viewer.Command(support::ccDisable, 1), 0);
    connected.Log("Back");

    ASSERT_TRUE(WaitUntil([&] { return connected.LoggedTexts().size() == 2; }));
    // Only messages logged while General (index 0) was enabled arrive; Disabled and StillDisabled
    // followed the disable, and enabling 1 and -1 leaves index 0 alone.
    EXPECT_EQ(connected.LoggedTexts(), (std::vector<std::string>{"Hello", "Back"}));
}

TEST(DebugViewer, DefaultSourceDestroyedBeforeTheEndSaysSo)
{
    ConnectedHost connected;
    EXPECT_EQ(connected.viewer.Command(support::ccEnable, 0), 0);
    // The host destroys its General source while the channel is still up; because General is
    // enabled, that sends one last message under index 0.
    connected.host->Send("drop-general");
    ASSERT_TRUE(connected.host->WaitForLine("DROPPED"));
    ASSERT_TRUE(WaitUntil([&] { return connected.LoggedTexts().size() == 1; }));
    const ReceivedPacket last = connected.viewer.PacketsOfKind(support::dkText).front();
    EXPECT_EQ(last.Packet.Text, "Debugger destroyed too early.");
    EXPECT_EQ(last.Packet.SourceIndex, 0);
    connected.host->Send("quit");
    EXPECT_EQ(connected.host->WaitForExit(), 0);
}

TEST(DebugViewer, LeaveMessageAtExit)
{
    ConnectedHost connected;
    connected.host->Send("quit");
    EXPECT_EQ(connected.host->WaitForExit(), 0);
    // The leave message arrives asynchronously after the process has exited, so the test polls for
    // it before counting.
    ASSERT_TRUE(WaitUntil([&] { return !connected.viewer.MessagesWith(support::vcClientLeaves).empty(); }));
    const auto leaves = connected.viewer.MessagesWith(support::vcClientLeaves);
    ASSERT_EQ(leaves.size(), 1u);
    EXPECT_EQ(leaves[0].Name, "NxDbgViewer");
    EXPECT_EQ(leaves[0].Argument, connected.host->Pid());
}

TEST(DebugViewer, FirstCheckConnectsToAViewerThatCameLater)
{
    TestFolders folders;
    // The host starts with no viewer listening and the viewer appears only afterwards; the next
    // log call makes the client connect and announce itself, but "one" and "two" are not delivered
    // while General is disabled.
    HostProcess host(folders);
    ASSERT_TRUE(host.WaitForLine("READY first=1"));
    TestViewer viewer(folders);
    ASSERT_TRUE(viewer.Listening());

    host.Send("log one");
    ASSERT_TRUE(host.WaitForLine("LOGGED one"));
    ASSERT_TRUE(WaitUntil([&] { return viewer.PacketsOfKind(support::dkDebuggerList).size() == 1; }));
    EXPECT_EQ(viewer.PacketsOfKind(support::dkClient).size(), 1u);
    host.Send("log two");
    ASSERT_TRUE(host.WaitForLine("LOGGED two"));

    EXPECT_EQ(viewer.Command(support::ccEnable, 0), 0);
    host.Send("log three");
    ASSERT_TRUE(WaitUntil([&] { return viewer.PacketsOfKind(support::dkText).size() == 1; }));
    EXPECT_EQ(viewer.PacketsOfKind(support::dkText).front().Packet.Text, "three");
    // The late connection is made once, not retried on each log call.
    EXPECT_EQ(viewer.MessagesWith(support::vcLookForViewer).size(), 1u) << "one connection attempt only";
    EXPECT_EQ(viewer.connections, 1);
}

TEST(DebugViewer, RegisteredViewerIsStartedWithTaskbarSwitch)
{
    TestFolders folders;
    const QString log = folders.Root() + "/viewer.log";
    {
        QSettings store(folders.ViewerStoreFile(), QSettings::IniFormat);
        // The registered command line quotes the program path; --log makes the test viewer write
        // what it sees to a file.
        store.setValue("Debug/Viewer", QString("\"%1\" --log %2").arg(ViewerProgram(), log));
    }
    QStringList lines;
    const auto readLog = [&] {
        QFile file(log);
        lines = file.open(QIODevice::ReadOnly) ? QString::fromUtf8(file.readAll()).split('\n') : QStringList();
        return lines;
    };

    HostProcess host(folders);
    ASSERT_TRUE(host.WaitForLine("READY first=1"));
    // The test polls until the log, split on newlines, has at least four pieces; the message
    // prints whatever was read if it times out.
    ASSERT_TRUE(WaitUntil([&] { return readLog().size() >= 4; })) << lines.join('\n').toStdString();
    ASSERT_TRUE(lines[0].startsWith("ARGS ")) << lines[0].toStdString();
    // The client starts the registered viewer with /taskbar appended to the stored command line.
    EXPECT_TRUE(lines[0].endsWith(" /taskbar")) << lines[0].toStdString();
    EXPECT_TRUE(lines[1].startsWith("PACKET 100 -1 ")) << lines[1].toStdString();
    // The viewer's log escapes the carriage return and newline of the source list.
    EXPECT_EQ(lines[2], "PACKET 101 -1 General=All nonspecific messages\\r\\n");

    host.Send("quit");
    EXPECT_EQ(host.WaitForExit(), 0);
    EXPECT_TRUE(WaitUntil([&] { return readLog().contains("LEAVE"); }));
    // The viewer's process id is the second space-separated field of the ARGS line, and it is
    // killed only when a positive id was parsed.
    const qint64 viewerPid = lines[0].section(' ', 1, 1).toLongLong();
    if (viewerPid > 0)
        ::kill(static_cast<pid_t>(viewerPid), SIGKILL); // in case it did not end by itself
}
