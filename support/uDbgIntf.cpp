/*
 * Encodes and decodes the wire formats shared by client and viewer, and provides the viewer side
 * of the conversation. A packet holds a fixed header, then the text, the data and a zeroed
 * trailer. The packet travels inside a CopyData frame next to Message and Answer frames, and
 * TNxFrameReader splits a byte stream back into frames. The viewer's command line lives in a key
 * store section. TNxViewerConnection reads frames from one client, turns packets and orders into
 * signals, and answers every message the way the client's wait loop expects.
 */
#include "support/uDbgIntf.h"

#include "platform/tpKeyStore.h"
#include "support/uRuntimeDir.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLocalSocket>
#include <QtEndian>

#include <cmath>
#include <cstring>

namespace support {
namespace {

// 86,400,000 milliseconds in a day; the fraction of a debug time is counted in these units.
constexpr qint64 MsecsPerDay = 24LL * 60 * 60 * 1000;

QDate DebugEpoch()
{
    return QDate(1899, 12, 30);
}

template <typename T>
void AppendLE(QByteArray& out, T value)
{
    char bytes[sizeof(T)];
    qToLittleEndian(value, bytes);
    out.append(bytes, sizeof(T));
}

void AppendDoubleLE(QByteArray& out, double value)
{
    // memcpy copies the IEEE bit pattern so the double goes out byte-swapped like any other 64-bit
    // integer.
    quint64 bits = 0;
    std::memcpy(&bits, &value, sizeof bits);
    AppendLE(out, bits);
}

template <typename T>
T ReadLE(QByteArrayView bytes, qsizetype offset)
{
    // The caller must check that offset plus sizeof(T) bytes are present.
    return qFromLittleEndian<T>(bytes.data() + offset);
}

double ReadDoubleLE(QByteArrayView bytes, qsizetype offset)
{
    const quint64 bits = ReadLE<quint64>(bytes, offset);
    double value = 0;
    std::memcpy(&value, &bits, sizeof value);
    return value;
}

// The viewer's registration: organisation "Delphree", application "Nexus", section "Debug".
constexpr char ViewerOrganization[] = "Delphree";
constexpr char ViewerApplication[] = "Nexus";
constexpr char ViewerSection[] = "Debug";
constexpr char ViewerValue[] = "Viewer";

// The store keeps no empty sections, so a store file that does not exist yet is created
// holding just the "Debug" section, where the viewer's value belongs (owner-only, as the
// store keeps its files).
void CreateViewerSection(const platform::TKeyStore& store)
{
#ifndef Q_OS_WIN
    const QFileInfo file(QString::fromStdString(store.Location()));
    // An existing store file is left untouched. NewOnly also refuses to overwrite a file that
    // appears in between.
    if (file.exists() || !QDir().mkpath(file.absolutePath()))
        return;
    QFile out(file.absoluteFilePath());
    if (out.open(QIODevice::WriteOnly | QIODevice::NewOnly, QFileDevice::ReadOwner | QFileDevice::WriteOwner))
        out.write("[Debug]\n");
#else
    Q_UNUSED(store);
#endif
}

} // namespace

double DebugTime(const QDateTime& local)
{
    // Example: noon two days after DebugEpoch() gives 2 + 43,200,000 / 86,400,000 = 2.5.
    const double days = static_cast<double>(DebugEpoch().daysTo(local.date()));
    return days + static_cast<double>(local.time().msecsSinceStartOfDay()) / MsecsPerDay;
}

QDateTime DebugTimeToDateTime(double days)
{
    // floor keeps times before the epoch right: -0.25 gives whole -1 and fraction 0.75, which is
    // 18:00 on the day before.
    const double whole = std::floor(days);
    qint64 msecs = std::llround((days - whole) * MsecsPerDay);
    // A fraction such as 0.9999999999 rounds to a full day, 86,400,000 ms. The clamp turns it into
    // 86,399,999 so the QTime stays valid.
    msecs = std::min(msecs, MsecsPerDay - 1);
    return QDateTime(DebugEpoch().addDays(static_cast<qint64>(whole)),
                     QTime::fromMSecsSinceStartOfDay(static_cast<int>(msecs)));
}

QByteArray PackDebugPacket(std::int32_t sourceIndex, const TNxDebugMessageDesc& desc, double time)
{
    const auto textSize = static_cast<std::int32_t>(desc.Text.size());
    const auto dataSize = static_cast<std::int32_t>(desc.Data.size());
    QByteArray packet;
    packet.reserve(PacketHeaderSize + textSize + dataSize + PacketTrailerSize);
    // Layout, matched by UnpackDebugPacket: an unused zero int32 at 0, source index at 4, kind at
    // 8, text size at 12, time at 16, the reserved bytes from 24, and the data size at 40. The
    // text starts at PacketHeaderSize.
    AppendLE<qint32>(packet, 0);
    AppendLE<qint32>(packet, sourceIndex);
    AppendLE<qint32>(packet, desc.Kind);
    AppendLE<qint32>(packet, textSize);
    AppendDoubleLE(packet, time);
    packet.append(reinterpret_cast<const char*>(desc.Reserved.data()), desc.Reserved.size());
    AppendLE<qint32>(packet, dataSize);
    packet.append(desc.Text.data(), textSize);
    packet.append(reinterpret_cast<const char*>(desc.Data.data()), dataSize);
    packet.append(PacketTrailerSize, '\0');
    return packet;
}

std::optional<TNxDebugPacket> UnpackDebugPacket(QByteArrayView bytes)
{
    // Packets that are too short are rejected before any field is read. The first int32 is never
    // checked.
    if (bytes.size() < PacketHeaderSize + PacketTrailerSize)
        return std::nullopt;
    const qint64 textSize = ReadLE<qint32>(bytes, 12);
    const qint64 dataSize = ReadLE<qint32>(bytes, 40);
    // The total size must match exactly. Example: text size 2 and data size 0 need a length of
    // exactly PacketHeaderSize + 2 + PacketTrailerSize.
    if (textSize < 0 || dataSize < 0
        || bytes.size() != PacketHeaderSize + textSize + dataSize + PacketTrailerSize)
        return std::nullopt;
    TNxDebugPacket packet;
    packet.SourceIndex = ReadLE<qint32>(bytes, 4);
    packet.Kind = ReadLE<qint32>(bytes, 8);
    packet.Time = ReadDoubleLE(bytes, 16);
    std::memcpy(packet.Reserved.data(), bytes.data() + 24, packet.Reserved.size());
    packet.Text.assign(bytes.data() + PacketHeaderSize, static_cast<size_t>(textSize));
    const auto* data = reinterpret_cast<const std::uint8_t*>(bytes.data() + PacketHeaderSize + textSize);
    packet.Data.assign(data, data + dataSize);
    return packet;
}

QByteArray EncodeCopyData(const QByteArray& packet, quint32 tag)
{
    QByteArray frame;
    frame.reserve(12 + packet.size());
    // A CopyData frame has a 12-byte header (type, tag, length) followed by the packet.
    AppendLE<quint32>(frame, static_cast<quint32>(TNxFrameType::CopyData));
    AppendLE<quint32>(frame, tag);
    AppendLE<quint32>(frame, static_cast<quint32>(packet.size()));
    frame.append(packet);
    return frame;
}

QByteArray EncodeMessage(QByteArrayView name, qint64 command, qint64 argument)
{
    QByteArray frame;
    // A Message frame is the type, the name length, the name, then command and argument as int64.
    // An 11-byte name gives 35 bytes.
    AppendLE<quint32>(frame, static_cast<quint32>(TNxFrameType::Message));
    AppendLE<quint32>(frame, static_cast<quint32>(name.size()));
    frame.append(name.data(), name.size());
    AppendLE<qint64>(frame, command);
    AppendLE<qint64>(frame, argument);
    return frame;
}

QByteArray EncodeAnswer(qint64 result)
{
    QByteArray frame;
    // An Answer frame is the type plus one int64, 12 bytes in total.
    AppendLE<quint32>(frame, static_cast<quint32>(TNxFrameType::Answer));
    AppendLE<qint64>(frame, result);
    return frame;
}

std::optional<TNxFrame> TNxFrameReader::Next()
{
    // A return of nullopt either means "wait for more bytes" or, once broken_ is set, stays
    // nullopt for good until the reader is replaced.
    if (broken_ || buffer_.size() < 4)
        return std::nullopt;
    const QByteArrayView view(buffer_);
    TNxFrame frame;
    qsizetype used = 0;
    switch (ReadLE<quint32>(view, 0)) {
    case static_cast<quint32>(TNxFrameType::CopyData): {
        if (view.size() < 12)
            return std::nullopt;
        const quint32 count = ReadLE<quint32>(view, 8);
        // Lengths beyond the limits mark the stream broken instead of waiting for bytes that would
        // fill an oversized buffer.
        if (count > MaxPacketSize) {
            broken_ = true;
            return std::nullopt;
        }
        if (view.size() < 12 + qsizetype(count))
            return std::nullopt;
        frame.Type = TNxFrameType::CopyData;
        frame.Tag = ReadLE<quint32>(view, 4);
        frame.Payload = buffer_.mid(12, count);
        used = 12 + count;
        break;
    }
    case static_cast<quint32>(TNxFrameType::Message): {
        if (view.size() < 8)
            return std::nullopt;
        const quint32 nameSize = ReadLE<quint32>(view, 4);
        if (nameSize > MaxNameSize) {
            broken_ = true;
            return std::nullopt;
        }
        if (view.size() < 8 + qsizetype(nameSize) + 16)
            return std::nullopt;
        frame.Type = TNxFrameType::Message;
        frame.Name = buffer_.mid(8, nameSize);
        frame.Command = ReadLE<qint64>(view, 8 + nameSize);
        frame.Argument = ReadLE<qint64>(view, 16 + nameSize);
        used = 24 + nameSize;
        break;
    }
    case static_cast<quint32>(TNxFrameType::Answer):
        if (view.size() < 12)
            return std::nullopt;
        frame.Type = TNxFrameType::Answer;
        frame.Result = ReadLE<qint64>(view, 4);
        used = 12;
        break;
    default:
        // An unknown frame type cannot be skipped because its length is unknown, so the stream is
        // marked broken.
        broken_ = true;
        return std::nullopt;
    }
    // Only whole frames are removed; a partial frame stays for the next Append.
    buffer_.remove(0, used);
    return frame;
}

QString ViewerEndpointName()
{
    return LocalEndpointName(QString::fromLatin1(ViewerMessageName));
}

std::optional<QString> ReadViewerCommandLine()
{
    const platform::TKeyStore store(ViewerOrganization, ViewerApplication);
    if (const auto commandLine = store.ReadString(ViewerSection, ViewerValue))
        return QString::fromStdString(*commandLine);
    // A missing value leaves SetActive without a viewer to start.
    CreateViewerSection(store);
    return std::nullopt;
}

void RegisterViewerCommandLine(const QString& commandLine)
{
    platform::TKeyStore store(ViewerOrganization, ViewerApplication);
    store.WriteString(ViewerSection, ViewerValue, commandLine.toStdString());
}

TNxViewerConnection::TNxViewerConnection(QLocalSocket* socket, qint64 viewerWindow, QObject* parent)
    : QObject(parent)
    , socket_(socket)
    , viewerWindow_(viewerWindow)
{
    // The connection takes ownership of the socket, which is destroyed with it.
    socket_->setParent(this);
    connect(socket_, &QLocalSocket::readyRead, this, &TNxViewerConnection::ReadFrames);
    connect(socket_, &QLocalSocket::disconnected, this, &TNxViewerConnection::Closed);
    // Bytes that arrived before the signal was connected are read at once.
    ReadFrames();
}

TNxViewerConnection::~TNxViewerConnection()
{
    // The socket, being a child, is destroyed after this destructor. Disconnecting first keeps its
    // signals from reaching a partly destroyed object.
    socket_->disconnect(this);
}

bool TNxViewerConnection::IsOpen() const
{
    return socket_->state() == QLocalSocket::ConnectedState;
}

void TNxViewerConnection::SendCommand(qint64 command, qint64 argument)
{
    Write(EncodeMessage(ClientMessageName, command, argument));
}

void TNxViewerConnection::Write(const QByteArray& bytes)
{
    if (!IsOpen())
        return;
    socket_->write(bytes);
    // flush pushes the bytes out without waiting.
    socket_->flush();
}

void TNxViewerConnection::ReadFrames()
{
    reader_.Append(socket_->readAll());
    while (auto frame = reader_.Next()) {
        switch (frame->Type) {
        case TNxFrameType::CopyData:
            // Payloads that fail to unpack are dropped silently.
            if (auto packet = UnpackDebugPacket(frame->Payload))
                emit PacketReceived(*packet, frame->Payload);
            break;
        case TNxFrameType::Message:
            HandleMessage(*frame);
            break;
        case TNxFrameType::Answer:
            emit Answered(frame->Result);
            break;
        }
    }
    if (reader_.Broken())
        socket_->abort();
}

void TNxViewerConnection::HandleMessage(const TNxFrame& frame)
{
    if (frame.Name == ViewerMessageName) {
        if (frame.Command == vcLookForViewer) {
            clientWindow_ = frame.Argument;
            // The ccConnected order is written before the answer below. The client's wait loop
            // counts the answer, so by the time its wait ends it has already stored viewerWindow_.
            Write(EncodeMessage(ClientMessageName, ccConnected, viewerWindow_));
        } else if (frame.Command == vcClientLeaves) {
            Write(EncodeMessage(ClientMessageName, ccDisconnected, 0));
        }
    }
    // Every message is answered with 0, whatever its name, so the client's answer count advances
    // for each one.
    Write(EncodeAnswer(0));
    emit MessageReceived(frame.Name, frame.Command, frame.Argument);
}

} // namespace support
