#pragma once
// What a program's diagnostic channel and the diagnostic viewer share: the message
// descriptor, the packet layout, the framing on the local socket, the command numbers
// and the viewer's registration.
//
// The viewer listens on ViewerEndpointName(); each client program connects to it.
// Every frame on the socket starts with a 32-bit frame type; all integers are
// little-endian:
//   1 copy data : u32 tag (the client leaves it 0; a receiver must not depend on it),
//                 u32 byte count N, then N bytes of one packet
//   2 message   : u32 name length, the message name ("NxDbgViewer" or "NxDbgClient"),
//                 i64 command, i64 argument; every message is answered by one answer frame
//   3 answer    : i64 result, answering the oldest unanswered message the receiver sent
//
// Packet, 49 + L + E bytes:
//   0 reserved i32 (0) | 4 source index i32 (-1: no source) | 8 kind i32 | 12 L i32 |
//   16 time f64 (local time, days since 30 December 1899) | 24 reserved, 16 bytes |
//   40 E i32 | 44 text, L bytes | 44+L extra data, E bytes | 44+L+E five zero bytes

#include <QByteArray>
#include <QByteArrayView>
#include <QDateTime>
#include <QObject>
#include <QString>

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

class QLocalSocket;

namespace support {

// Message kinds.
inline constexpr std::int32_t dkText = 3;           // a source's text message
inline constexpr std::int32_t dkClient = 100;       // client announcement: the executable path
inline constexpr std::int32_t dkDebuggerList = 101; // the registered sources, "Name=Description" CR LF

// Message names.
inline constexpr char ViewerMessageName[] = "NxDbgViewer"; // client to viewer
inline constexpr char ClientMessageName[] = "NxDbgClient"; // viewer to client

// Commands of "NxDbgViewer" (argument: the client's window identifier).
inline constexpr qint64 vcLookForViewer = 1;
inline constexpr qint64 vcClientLeaves = 2;
// Commands of "NxDbgClient".
inline constexpr qint64 ccConnected = 1;    // argument: the viewer's window identifier
inline constexpr qint64 ccDisconnected = 2; // argument ignored
inline constexpr qint64 ccEnable = 4;       // argument: index of the source
inline constexpr qint64 ccDisable = 5;      // argument: index of the source

inline constexpr int PacketHeaderSize = 44;
inline constexpr int PacketTrailerSize = 5;

struct TNxDebugMessageDesc {
    std::int32_t Kind = 0;
    std::string Text; // sent as its bytes (UTF-8), without terminator
    std::array<std::uint8_t, 16> Reserved{};
    std::vector<std::uint8_t> Data; // the extra data; its size is the packet's DataSize
};

// A packet as the viewer reads it.
struct TNxDebugPacket {
    std::int32_t SourceIndex = -1;
    std::int32_t Kind = 0;
    double Time = 0;
    std::array<std::uint8_t, 16> Reserved{};
    std::string Text;
    std::vector<std::uint8_t> Data;
};

// Local date and time as whole days since 30 December 1899 plus the elapsed fraction of the day.
double DebugTime(const QDateTime& local);
QDateTime DebugTimeToDateTime(double days);

QByteArray PackDebugPacket(std::int32_t sourceIndex, const TNxDebugMessageDesc& desc, double time);
// Empty when the bytes are not one well-formed packet.
std::optional<TNxDebugPacket> UnpackDebugPacket(QByteArrayView bytes);

enum class TNxFrameType : quint32 { CopyData = 1, Message = 2, Answer = 3 };

struct TNxFrame {
    TNxFrameType Type = TNxFrameType::Answer;
    quint32 Tag = 0;        // copy data
    QByteArray Payload;     // copy data: the packet
    QByteArray Name;        // message
    qint64 Command = 0;     // message
    qint64 Argument = 0;    // message
    qint64 Result = 0;      // answer
};

QByteArray EncodeCopyData(const QByteArray& packet, quint32 tag = 0);
QByteArray EncodeMessage(QByteArrayView name, qint64 command, qint64 argument);
QByteArray EncodeAnswer(qint64 result);

// Splits the bytes read from a socket into frames. Once Broken(), the stream is
// unusable (unknown frame type or a size beyond the limits) and the peer should be dropped.
class TNxFrameReader {
public:
    static constexpr quint32 MaxPacketSize = 16 * 1024 * 1024;
    static constexpr quint32 MaxNameSize = 256;

    void Append(const QByteArray& bytes) { buffer_.append(bytes); }
    std::optional<TNxFrame> Next();
    bool Broken() const { return broken_; }

private:
    QByteArray buffer_;
    bool broken_ = false;
};

// The local socket the viewer listens on: "NxDbgViewer" in the per-user runtime folder.
QString ViewerEndpointName();

// The viewer's registration: the command line in the value "Viewer" of section "Debug" of
// the per-user store of organisation "Delphree", application "Nexus". Reading creates the
// section when it is missing and gives nothing when the value is absent.
std::optional<QString> ReadViewerCommandLine();
void RegisterViewerCommandLine(const QString& commandLine);

// The viewer's side of one client connection. Answers "NxDbgViewer" messages the way a
// viewer must (command 1: "NxDbgClient" 1 with the viewer's identifier, command 2:
// "NxDbgClient" 2, both before the answer) and reports what arrives.
class TNxViewerConnection : public QObject {
    Q_OBJECT
public:
    // Takes ownership of `socket`, a connection accepted by the viewer's server.
    TNxViewerConnection(QLocalSocket* socket, qint64 viewerWindow, QObject* parent = nullptr);
    ~TNxViewerConnection() override;

    qint64 ClientWindow() const { return clientWindow_; }
    bool IsOpen() const;
    // Sends "NxDbgClient" with `command` and `argument`; the client's answer arrives as Answered.
    void SendCommand(qint64 command, qint64 argument);

signals:
    void PacketReceived(const support::TNxDebugPacket& packet, const QByteArray& raw);
    void MessageReceived(const QByteArray& name, qint64 command, qint64 argument);
    void Answered(qint64 result);
    void Closed();

private:
    void ReadFrames();
    void HandleMessage(const TNxFrame& frame);
    void Write(const QByteArray& bytes);

    QLocalSocket* socket_;
    qint64 viewerWindow_;
    qint64 clientWindow_ = 0;
    TNxFrameReader reader_;
};

} // namespace support
