#include "tools/viewer/frmDebugger.h"

#include "support/uRuntimeDir.h"

#include <QAction>
#include <QApplication>
#include <QFileInfo>
#include <QHeaderView>
#include <QLocalSocket>
#include <QSignalBlocker>
#include <QSplitter>
#include <QStatusBar>
#include <QTableWidget>
#include <QToolBar>
#include <QTreeWidget>

namespace dbgview {
namespace {

constexpr int IndexRole = Qt::UserRole;

QString KindText(std::int32_t kind)
{
    switch (kind) {
    case support::dkText:
        return QStringLiteral("Zpráva");
    case support::dkClient:
        return QStringLiteral("Klient");
    case support::dkDebuggerList:
        return QStringLiteral("Zdroje");
    default:
        return QString::number(kind);
    }
}

QString OneLine(QString text)
{
    text.replace(QStringLiteral("\r\n"), QStringLiteral("; "));
    text.replace(u'\n', QStringLiteral("; "));
    while (text.endsWith(QStringLiteral("; ")))
        text.chop(2);
    return text;
}

} // namespace

TfrmDebugger::TfrmDebugger(QWidget* parent)
    : QMainWindow(parent)
    , sources_(new QTreeWidget)
    , messages_(new QTableWidget(0, 5))
{
    setObjectName(QStringLiteral("TfrmDebugger"));
    setWindowTitle(QStringLiteral("Prohlížeč ladicích zpráv"));

    sources_->setHeaderLabel(QStringLiteral("Programy a zdroje"));
    messages_->setHorizontalHeaderLabels(
        {QStringLiteral("Program"), QStringLiteral("Zdroj"), QStringLiteral("Druh"), QStringLiteral("Čas"),
         QStringLiteral("Text")});
    messages_->horizontalHeader()->setStretchLastSection(true);
    messages_->verticalHeader()->hide();
    messages_->setEditTriggers(QAbstractItemView::NoEditTriggers);
    messages_->setSelectionBehavior(QAbstractItemView::SelectRows);

    auto* splitter = new QSplitter;
    splitter->addWidget(sources_);
    splitter->addWidget(messages_);
    splitter->setStretchFactor(1, 3);
    setCentralWidget(splitter);

    QToolBar* tools = addToolBar(QStringLiteral("Nástroje"));
    QAction* clear = tools->addAction(QStringLiteral("Vymazat"));
    connect(clear, &QAction::triggered, this, [this] { messages_->setRowCount(0); });

    connect(sources_, &QTreeWidget::itemChanged, this, &TfrmDebugger::SourceToggled);
    connect(&server_, &QLocalServer::newConnection, this, &TfrmDebugger::AcceptClients);
    resize(900, 500);
}

TfrmDebugger::~TfrmDebugger()
{
    for (auto& client : clients_)
        client->link->disconnect(this);
}

bool TfrmDebugger::StartListening(QString* error)
{
    QString name;
    try {
        name = support::ViewerEndpointName();
    } catch (const support::ERuntimeFolder& refused) {
        *error = QString::fromStdString(refused.what());
        return false;
    }
    QLocalSocket probe;
    probe.connectToServer(name);
    if (probe.waitForConnected(500)) {
        *error = QStringLiteral("Jiný prohlížeč už běží (%1).").arg(name);
        return false;
    }
    server_.setSocketOptions(QLocalServer::UserAccessOption);
    QLocalServer::removeServer(name);
    if (!server_.listen(name)) {
        *error = QStringLiteral("Nelze naslouchat na %1: %2").arg(name, server_.errorString());
        return false;
    }
    statusBar()->showMessage(QStringLiteral("Naslouchá na %1").arg(name));
    return true;
}

void TfrmDebugger::AcceptClients()
{
    while (QLocalSocket* socket = server_.nextPendingConnection()) {
        auto client = std::make_unique<TClient>();
        TClient* raw = client.get();
        raw->link = new support::TNxViewerConnection(socket, QCoreApplication::applicationPid(), this);
        raw->name = QStringLiteral("?");
        connect(raw->link, &support::TNxViewerConnection::PacketReceived, this,
                [this, raw](const support::TNxDebugPacket& packet, const QByteArray&) { ShowPacket(*raw, packet); });
        connect(raw->link, &support::TNxViewerConnection::MessageReceived, this,
                [this, raw](const QByteArray& name, qint64 command, qint64) {
                    if (name == support::ViewerMessageName && command == support::vcClientLeaves)
                        ClientLeft(*raw);
                });
        connect(raw->link, &support::TNxViewerConnection::Closed, this, [this, raw] { ClientClosed(raw); });
        clients_.push_back(std::move(client));
    }
}

void TfrmDebugger::ShowPacket(TClient& client, const support::TNxDebugPacket& packet)
{
    const QString text = QString::fromUtf8(packet.Text.data(), static_cast<qsizetype>(packet.Text.size()));
    if (packet.Kind == support::dkClient) {
        client.name = QStringLiteral("%1 (%2)").arg(QFileInfo(text).fileName()).arg(client.link->ClientWindow());
        if (!client.item) {
            client.item = new QTreeWidgetItem(sources_, {client.name});
            client.item->setExpanded(true);
        }
        const QSignalBlocker quiet(sources_);
        client.item->setText(0, client.name);
    } else if (packet.Kind == support::dkDebuggerList && client.item) {
        ShowSources(client, text);
    }
    const QString time = support::DebugTimeToDateTime(packet.Time).toString(QStringLiteral("HH:mm:ss.zzz"));
    AppendRow({client.name, SourceName(client, packet.SourceIndex), KindText(packet.Kind), time, OneLine(text)});
}

// The list names the sources in registration order, and the viewer switches a source by its
// position there. A fresh list means a fresh connection, where every source starts switched off.
void TfrmDebugger::ShowSources(TClient& client, const QString& list)
{
    const QSignalBlocker quiet(sources_);
    qDeleteAll(client.item->takeChildren());
    int index = 0;
    for (const QString& line : list.split(QStringLiteral("\r\n"), Qt::SkipEmptyParts)) {
        auto* source = new QTreeWidgetItem(client.item, {line.section(u'=', 0, 0)});
        source->setToolTip(0, line.section(u'=', 1));
        source->setFlags(source->flags() | Qt::ItemIsUserCheckable);
        source->setCheckState(0, Qt::Unchecked);
        source->setData(0, IndexRole, index++);
    }
    client.item->setExpanded(true);
}

// A connection that never announced a program (another viewer probing) is dropped.
void TfrmDebugger::ClientClosed(TClient* client)
{
    if (client->item) {
        ClientLeft(*client);
        return;
    }
    client->link->disconnect(this);
    client->link->deleteLater();
    std::erase_if(clients_, [client](const auto& kept) { return kept.get() == client; });
}

void TfrmDebugger::ClientLeft(TClient& client)
{
    if (!client.item)
        return;
    const QSignalBlocker quiet(sources_);
    client.item->setText(0, client.name + QStringLiteral(" – odpojen"));
    for (int i = 0; i < client.item->childCount(); ++i)
        client.item->child(i)->setDisabled(true);
}

void TfrmDebugger::SourceToggled(QTreeWidgetItem* item, int column)
{
    if (column != 0 || !item->parent())
        return;
    for (auto& client : clients_) {
        if (client->item == item->parent() && client->link->IsOpen()) {
            const bool on = item->checkState(0) == Qt::Checked;
            client->link->SendCommand(on ? support::ccEnable : support::ccDisable, item->data(0, IndexRole).toInt());
        }
    }
}

QString TfrmDebugger::SourceName(const TClient& client, int index) const
{
    if (index < 0)
        return {};
    if (client.item && index < client.item->childCount())
        return client.item->child(index)->text(0);
    return QStringLiteral("#%1").arg(index);
}

void TfrmDebugger::AppendRow(const QStringList& cells)
{
    if (messages_->rowCount() >= MaxRows)
        messages_->removeRow(0);
    const int row = messages_->rowCount();
    messages_->insertRow(row);
    for (int column = 0; column < cells.size(); ++column)
        messages_->setItem(row, column, new QTableWidgetItem(cells.at(column)));
    messages_->scrollToBottom();
}

} // namespace dbgview
