#pragma once
// The diagnostic channel: named message sources (TNxDebugger) and the channel that hands
// their messages to a diagnostic viewer over a local socket (TNxOverseerChannel).
//
// Everything runs on the main thread. Without a viewer nothing is sent: a source is
// enabled only by the viewer, and a missing viewer makes every connection attempt fail
// at once. The program's entry owns one TNxDebugModule, which creates DefaultChannel()
// and DefaultDebugger():
//
//     QApplication app(argc, argv);
//     support::TNxDebugModule debugModule;
//     support::DefaultChannel()->SetActive(true);
//     ... app.exec() ...
//     support::DefaultChannel()->SetActive(false);

#include "support/uDbgIntf.h"

#include <QtGlobal>

#include <memory>
#include <string>
#include <vector>

class QLocalSocket;

namespace support {

class TNxDebugger;

class TNxCustomDebuggerChannel {
public:
    TNxCustomDebuggerChannel() = default;
    TNxCustomDebuggerChannel(const TNxCustomDebuggerChannel&) = delete;
    TNxCustomDebuggerChannel& operator=(const TNxCustomDebuggerChannel&) = delete;
    virtual ~TNxCustomDebuggerChannel();

    virtual bool GetActive() const = 0;
    // True: connect; when no viewer answers, start the registered viewer and connect again.
    // False: disconnect.
    virtual void SetActive(bool value);
    virtual void Send(TNxDebugger* source, const TNxDebugMessageDesc& desc) = 0;
    virtual void Connect() = 0;
    virtual void Disconnect() = 0;

    bool Active() const { return GetActive(); }

    void RegisterDebugger(TNxDebugger* debugger);
    void UnregisterDebugger(TNxDebugger* debugger);
    void SendDebuggerList();
    // One "Name=Description" line per source, each ended by CR LF, in registration order;
    // a name repeated (ignoring case) keeps its first line with the later description; a
    // source with an empty description removes its name from the list.
    std::string DebuggerListText() const;

    const std::vector<TNxDebugger*>& Debuggers() const { return debuggers_; }
    // Position of `debugger` in Debuggers(), -1 when it is not registered (or null).
    int IndexOf(const TNxDebugger* debugger) const;

protected:
    // Polled after the viewer was started: true once it accepts the connection.
    virtual bool ViewerAppeared() = 0;
    void SilenceAll();
    void DetachAll();

private:
    static bool StartViewer(const QString& commandLine);
    void WaitForViewer();

    std::vector<TNxDebugger*> debuggers_;
};

class TNxOverseerChannel : public TNxCustomDebuggerChannel {
public:
    TNxOverseerChannel();
    ~TNxOverseerChannel() override;

    bool GetActive() const override { return viewerWindow_ != 0; }
    void Send(TNxDebugger* source, const TNxDebugMessageDesc& desc) override;
    void Connect() override;
    void Disconnect() override;

    qint64 ViewerWindow() const { return viewerWindow_; }
    // The identifier this client gives the viewer (the process id).
    qint64 ClientWindow() const { return clientWindow_; }
    const QString& ViewerMessage() const { return viewerMessage_; }

    // A "NxDbgClient" order from the viewer; returns the answer (0 for commands 1, 2, 4
    // and 5, 1 for any other command). An index outside Debuggers() is ignored.
    qint64 HandleClientMessage(qint64 command, qint64 argument);

protected:
    bool ViewerAppeared() override;

private:
    void CreateClientWindow();
    bool ConnectSocket(int timeoutMs);
    bool IsSocketOpen() const;
    void SendMessageAndWait(qint64 command, qint64 argument);
    void ProcessIncoming();
    void Write(const QByteArray& frame);

    std::unique_ptr<QLocalSocket> socket_;
    TNxFrameReader reader_;
    qint64 viewerWindow_ = 0;
    qint64 clientWindow_ = 0;
    QString viewerMessage_;
    quint64 messagesSent_ = 0;
    quint64 answersReceived_ = 0;
    bool processing_ = false;
};

class TNxDebugger {
public:
    // Creates a source and registers it with DefaultChannel() (with none when no module runs).
    TNxDebugger(std::string name, std::string description);
    TNxDebugger(const TNxDebugger&) = delete;
    TNxDebugger& operator=(const TNxDebugger&) = delete;
    virtual ~TNxDebugger();

    // Sends a text message when the source is enabled; true in every case.
    bool Log(const std::string& text);
    // Whether the viewer wants this source's messages. The first check while no viewer is
    // connected makes the channel try to connect once.
    bool IsEnabled();
    void SendDesc(const TNxDebugMessageDesc& desc);

    const std::string& Name() const { return name_; }
    const std::string& Description() const { return description_; }
    bool FirstCheck() const { return firstCheck_; }
    bool Enabled() const { return enabled_; }
    void SetEnabled(bool value) { enabled_ = value; }

private:
    friend class TNxCustomDebuggerChannel;

    std::string name_;
    std::string description_;
    bool firstCheck_ = true;
    bool enabled_ = false;
    TNxCustomDebuggerChannel* channel_ = nullptr;
};

// The module's lifetime: the constructor creates DefaultChannel() and DefaultDebugger()
// ("General", "All nonspecific messages"), the destructor sets Finalizing() and destroys
// the source, then the channel. Create it after the application object, one at a time.
class TNxDebugModule {
public:
    TNxDebugModule();
    ~TNxDebugModule();
    TNxDebugModule(const TNxDebugModule&) = delete;
    TNxDebugModule& operator=(const TNxDebugModule&) = delete;
};

TNxOverseerChannel* DefaultChannel();
TNxDebugger* DefaultDebugger();
bool Finalizing();

} // namespace support
