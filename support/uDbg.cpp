/*
 * Implements the client end of the diagnostic channel: message sources register with a channel,
 * and the channel talks to a viewer over a local socket. SetActive(true) runs Connect, which opens
 * the socket and sends a look-for-viewer message. The viewer's ccConnected order stores
 * viewerWindow_, and that alone makes GetActive() true; from then on packets from a source carry
 * its position in Debuggers(). The viewer switches sources on and off by that position.
 * TNxDebugModule drives the shared globals, creating the channel before the general source and
 * destroying them in reverse.
 */
#include "support/uDbg.h"

#include "support/uRuntimeDir.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QDeadlineTimer>
#include <QLocalSocket>
#include <QProcess>
#include <QThread>

#include <algorithm>
#include <filesystem>
#include <stdexcept>
#include <utility>

namespace support {
namespace {

// Bounded waits in milliseconds: connecting, waiting for the answer to a sent message, and
// draining the write buffer.
constexpr int ConnectTimeoutMs = 1000;
constexpr int AnswerTimeoutMs = 2000;
constexpr int WriteTimeoutMs = 2000;
// The viewer wait sleeps 2 ms per poll and tries a connection of up to 10 ms each time, so 1000
// polls end after roughly 12 seconds at most.
constexpr int ViewerPolls = 1000;
// A started viewer needs far longer than 1000 bare polls take, so each poll pauses briefly.
constexpr int ViewerPollPauseMs = 2;

// The module owns both g_channel and g_debugger; g_finalizing tells an orderly shutdown apart from
// an early destruction of the general source.
std::unique_ptr<TNxOverseerChannel> g_channel;
TNxDebugger* g_debugger = nullptr;
bool g_finalizing = false;
bool g_moduleRunning = false;

// This path is the text of the dkClient announcement. It is empty when there is no application
// object and the symlink under /proc cannot be read.
std::string ExecutablePath()
{
    if (QCoreApplication::instance())
        return QCoreApplication::applicationFilePath().toStdString();
#ifdef __linux__
    std::error_code error;
    const auto exe = std::filesystem::read_symlink("/proc/self/exe", error);
    if (!error)
        return exe.string();
#endif
    return {};
}

bool SameName(const std::string& a, const std::string& b)
{
    // The comparison goes through QString, so letters beyond ASCII also match regardless of case.
    return QString::fromStdString(a).compare(QString::fromStdString(b), Qt::CaseInsensitive) == 0;
}

} // namespace

// ---------------------------------------------------------------- TNxCustomDebuggerChannel

TNxCustomDebuggerChannel::~TNxCustomDebuggerChannel()
{
    // Sources that outlive the channel are left disabled and with a null channel, so they never
    // reach a destroyed object.
    DetachAll();
}

void TNxCustomDebuggerChannel::SetActive(bool value)
{
    if (value == GetActive())
        return;
    if (!value) {
        Disconnect();
        return;
    }
    Connect();
    // A viewer was already listening and answered, so nothing is started.
    if (GetActive())
        return;
    const std::optional<QString> commandLine = ReadViewerCommandLine();
    // With no viewer command line registered, the channel stays inactive.
    if (!commandLine)
        return;
    if (StartViewer(*commandLine))
        WaitForViewer();
    // The second attempt runs even when the start failed; it then simply fails again.
    Connect();
}

bool TNxCustomDebuggerChannel::StartViewer(const QString& commandLine)
{
    // splitCommand honours quoting. For example, a command line `"C:/a b/v.exe" -x` becomes the
    // program `C:/a b/v.exe` with the arguments `-x` and `/taskbar`.
    QStringList parts = QProcess::splitCommand(commandLine + QStringLiteral(" /taskbar"));
    if (parts.isEmpty())
        return false;
    const QString program = parts.takeFirst();
    return QProcess::startDetached(program, parts);
}

void TNxCustomDebuggerChannel::WaitForViewer()
{
    for (int poll = 0; poll < ViewerPolls; ++poll) {
        // Events are processed so the socket and the started process can make progress between
        // polls.
        if (QCoreApplication::instance())
            QCoreApplication::processEvents();
        if (ViewerAppeared())
            return;
        QThread::msleep(ViewerPollPauseMs);
    }
}

void TNxCustomDebuggerChannel::RegisterDebugger(TNxDebugger* debugger)
{
    debuggers_.push_back(debugger);
    debugger->channel_ = this;
    // A source registered while a viewer is connected starts out enabled.
    debugger->enabled_ = GetActive();
}

void TNxCustomDebuggerChannel::UnregisterDebugger(TNxDebugger* debugger)
{
    debugger->enabled_ = false;
    debugger->channel_ = nullptr;
    // The erase removes every entry for this source.
    std::erase(debuggers_, debugger);
}

int TNxCustomDebuggerChannel::IndexOf(const TNxDebugger* debugger) const
{
    const auto found = std::find(debuggers_.begin(), debuggers_.end(), debugger);
    // A null pointer gives -1. Send uses that for packets that belong to the channel itself, such
    // as the announcement and the list.
    return found == debuggers_.end() || !debugger ? -1 : static_cast<int>(found - debuggers_.begin());
}

std::string TNxCustomDebuggerChannel::DebuggerListText() const
{
    std::vector<std::pair<std::string, std::string>> lines;
    for (const TNxDebugger* debugger : debuggers_) {
        // Example: sources ("A","x"), ("a","y"), ("B","z"), ("b","") give the single line
        // "A=y\r\n". The second A updates A's description, and the empty description of b removes
        // B.
        const auto same = [&](const auto& line) { return SameName(line.first, debugger->Name()); };
        const auto found = std::find_if(lines.begin(), lines.end(), same);
        if (debugger->Description().empty()) {
            if (found != lines.end())
                lines.erase(found);
        } else if (found != lines.end()) {
            found->second = debugger->Description();
        } else {
            lines.emplace_back(debugger->Name(), debugger->Description());
        }
    }
    std::string text;
    for (const auto& [name, description] : lines)
        text += name + '=' + description + "\r\n";
    return text;
}

void TNxCustomDebuggerChannel::SendDebuggerList()
{
    TNxDebugMessageDesc desc;
    desc.Kind = dkDebuggerList;
    desc.Text = DebuggerListText();
    Send(nullptr, desc);
}

void TNxCustomDebuggerChannel::SilenceAll()
{
    // SilenceAll only disables the sources; DetachAll also cuts their link to the channel and
    // empties the list.
    for (TNxDebugger* debugger : debuggers_)
        debugger->enabled_ = false;
}

void TNxCustomDebuggerChannel::DetachAll()
{
    for (TNxDebugger* debugger : debuggers_) {
        debugger->enabled_ = false;
        debugger->channel_ = nullptr;
    }
    debuggers_.clear();
}

// ---------------------------------------------------------------- TNxOverseerChannel

TNxOverseerChannel::TNxOverseerChannel()
{
    CreateClientWindow();
    viewerMessage_ = QString::fromLatin1(ViewerMessageName);
}

TNxOverseerChannel::~TNxOverseerChannel()
{
    // The sources are silenced first, and the leave message goes out while the socket is still
    // open.
    SilenceAll();
    if (viewerWindow_ != 0)
        Disconnect();
    // The signals are dropped before the socket closes, so the lambdas that capture this cannot
    // run during destruction.
    QObject::disconnect(socket_.get(), nullptr, nullptr, nullptr);
    if (socket_->state() != QLocalSocket::UnconnectedState) {
        socket_->disconnectFromServer();
        if (socket_->state() != QLocalSocket::UnconnectedState)
            socket_->waitForDisconnected(WriteTimeoutMs);
    }
    socket_.reset();
    DetachAll();
}

// The client's end of the conversation: an unconnected local socket whose incoming
// frames are the viewer's orders. It connects on the first Connect.
void TNxOverseerChannel::CreateClientWindow()
{
    // The process id serves as the nonzero identifier this client gives the viewer.
    clientWindow_ = QCoreApplication::applicationPid();
    socket_ = std::make_unique<QLocalSocket>();
    QObject::connect(socket_.get(), &QLocalSocket::readyRead, socket_.get(), [this] { ProcessIncoming(); });
    // The viewer is gone with its end of the socket: nothing is recorded any more.
    QObject::connect(socket_.get(), &QLocalSocket::disconnected, socket_.get(), [this] { viewerWindow_ = 0; });
}

bool TNxOverseerChannel::IsSocketOpen() const
{
    return socket_ && socket_->state() == QLocalSocket::ConnectedState;
}

bool TNxOverseerChannel::ConnectSocket(int timeoutMs)
{
    if (IsSocketOpen())
        return true;
    // Clears any half-open state. The reader and both counters restart, so answer counting begins
    // again with the new conversation.
    socket_->abort();
    reader_ = TNxFrameReader();
    messagesSent_ = answersReceived_ = 0;
    try {
        socket_->connectToServer(ViewerEndpointName());
    } catch (const ERuntimeFolder&) {
        // ERuntimeFolder is thrown by ViewerEndpointName().
        return false; // no safe place to meet a viewer: the channel stays closed
    }
    return socket_->waitForConnected(timeoutMs);
}

bool TNxOverseerChannel::ViewerAppeared()
{
    // The timeout is short because WaitForViewer calls this repeatedly.
    return ConnectSocket(10);
}

void TNxOverseerChannel::Connect()
{
    // The ccConnected order arrives before the answer, so viewerWindow_ is set by the time the
    // wait ends.
    if (ConnectSocket(ConnectTimeoutMs))
        SendMessageAndWait(vcLookForViewer, clientWindow_);
    TNxDebugMessageDesc announcement;
    announcement.Kind = dkClient;
    announcement.Text = ExecutablePath();
    // Send drops both the announcement and the list unless the viewer connected.
    Send(nullptr, announcement);
    SendDebuggerList();
}

void TNxOverseerChannel::Disconnect()
{
    if (viewerWindow_ != 0)
        SendMessageAndWait(vcClientLeaves, clientWindow_);
    SilenceAll();
}

void TNxOverseerChannel::Send(TNxDebugger* source, const TNxDebugMessageDesc& desc)
{
    if (!GetActive())
        return;
    // The time is a day count since DebugEpoch(), with the time of day as the fraction.
    const double time = DebugTime(QDateTime::currentDateTime());
    Write(EncodeCopyData(PackDebugPacket(IndexOf(source), desc, time)));
}

qint64 TNxOverseerChannel::HandleClientMessage(qint64 command, qint64 argument)
{
    const auto& sources = Debuggers();
    // Negative or too large indices fall outside this range and are ignored; the answer is still
    // 0.
    const bool inRange = argument >= 0 && argument < static_cast<qint64>(sources.size());
    switch (command) {
    case ccConnected:
        viewerWindow_ = argument;
        return 0;
    case ccDisconnected:
        viewerWindow_ = 0;
        return 0;
    case ccEnable:
    case ccDisable:
        if (inRange)
            sources[static_cast<size_t>(argument)]->SetEnabled(command == ccEnable);
        return 0;
    default:
        return 1;
    }
}

// Sends an "NxDbgViewer" message and waits, for a bounded time, for its answer while
// handling the viewer's own orders that arrive in between.
void TNxOverseerChannel::SendMessageAndWait(qint64 command, qint64 argument)
{
    if (!IsSocketOpen())
        return;
    // Answers arrive in order, so this message's answer is the one that makes answersReceived_
    // reach serial. Example: after two exchanges the third message waits until three answers have
    // been counted.
    const quint64 serial = ++messagesSent_;
    Write(EncodeMessage(ViewerMessageName, command, argument));
    const QDeadlineTimer deadline(AnswerTimeoutMs);
    // Bytes that are already buffered would not raise readyRead again, so they are handled before
    // waiting.
    ProcessIncoming();
    while (answersReceived_ < serial && IsSocketOpen() && !deadline.hasExpired()) {
        if (!socket_->waitForReadyRead(static_cast<int>(deadline.remainingTime())))
            break;
        ProcessIncoming();
    }
}

void TNxOverseerChannel::ProcessIncoming()
{
    // Write waits for bytes to be written and can re-enter this method through readyRead. The
    // guard stops nested parsing, and the outer loop picks up the bytes through bytesAvailable().
    if (processing_ || !socket_)
        return;
    processing_ = true;
    do {
        reader_.Append(socket_->readAll());
        while (auto frame = reader_.Next()) {
            if (frame->Type == TNxFrameType::Answer) {
                ++answersReceived_;
            } else if (frame->Type == TNxFrameType::Message) {
                const qint64 answer =
                    frame->Name == ClientMessageName ? HandleClientMessage(frame->Command, frame->Argument) : 0;
                // Every message is answered, including ones with a foreign name (answer 0), so the
                // sender's answer count stays in step.
                Write(EncodeAnswer(answer));
            }
        }
    } while (!reader_.Broken() && socket_->bytesAvailable() > 0);
    processing_ = false;
    if (reader_.Broken())
        socket_->abort();
}

void TNxOverseerChannel::Write(const QByteArray& frame)
{
    if (!IsSocketOpen())
        return;
    socket_->write(frame);
    const QDeadlineTimer deadline(WriteTimeoutMs);
    // The loop blocks for up to WriteTimeoutMs until the frame has left the buffer, which keeps
    // frames in order even when no event loop runs.
    while (IsSocketOpen() && socket_->bytesToWrite() > 0 && !deadline.hasExpired())
        socket_->waitForBytesWritten(static_cast<int>(deadline.remainingTime()));
}

// ---------------------------------------------------------------- TNxDebugger

TNxDebugger::TNxDebugger(std::string name, std::string description)
    : name_(std::move(name))
    , description_(std::move(description))
{
    if (TNxOverseerChannel* channel = DefaultChannel())
        channel->RegisterDebugger(this);
}

TNxDebugger::~TNxDebugger()
{
    if (this == g_debugger) {
        if (!g_finalizing)
            Log("Debugger destroyed too early.");
        g_debugger = nullptr;
    }
    if (channel_)
        channel_->UnregisterDebugger(this);
}

bool TNxDebugger::IsEnabled()
{
    // Only the very first check tries to connect. firstCheck_ is cleared whatever the outcome, so
    // later checks never reconnect.
    if (channel_ && !channel_->GetActive() && firstCheck_)
        channel_->Connect();
    firstCheck_ = false;
    return enabled_;
}

bool TNxDebugger::Log(const std::string& text)
{
    if (!IsEnabled())
        return true;
    TNxDebugMessageDesc desc;
    desc.Kind = dkText;
    desc.Text = text;
    SendDesc(desc);
    return true;
}

void TNxDebugger::SendDesc(const TNxDebugMessageDesc& desc)
{
    // Enabled is checked again because the viewer may have changed it in the meantime.
    if (IsEnabled() && channel_)
        channel_->Send(this, desc);
}

// ---------------------------------------------------------------- module

TNxDebugModule::TNxDebugModule()
{
    // Only one module may exist at a time; a second one throws instead of replacing the globals.
    if (g_moduleRunning)
        throw std::logic_error("the diagnostic module is already running");
    g_moduleRunning = true;
    g_finalizing = false;
    g_channel = std::make_unique<TNxOverseerChannel>();
    g_debugger = new TNxDebugger("General", "All nonspecific messages");
}

TNxDebugModule::~TNxDebugModule()
{
    // This flag is set first, so the general source's destructor does not log "destroyed too
    // early". The source is deleted before the channel so it can unregister from a live channel.
    g_finalizing = true;
    delete g_debugger;
    g_debugger = nullptr;
    g_channel.reset();
    g_moduleRunning = false;
}

TNxOverseerChannel* DefaultChannel()
{
    return g_channel.get();
}

TNxDebugger* DefaultDebugger()
{
    return g_debugger;
}

bool Finalizing()
{
    return g_finalizing;
}

} // namespace support
