#pragma once
// The viewer's window: connected programs with their sources on the left (a checked source
// sends its messages), the received messages on the right.

#include "support/uDbgIntf.h"

#include <QLocalServer>
#include <QMainWindow>

#include <memory>
#include <vector>

class QTableWidget;
class QTreeWidget;
class QTreeWidgetItem;

namespace dbgview {

class TfrmDebugger : public QMainWindow {
    Q_OBJECT
public:
    static constexpr int MaxRows = 10000;
    enum Column { ColClient, ColSource, ColKind, ColTime, ColText };

    explicit TfrmDebugger(QWidget* parent = nullptr);
    ~TfrmDebugger() override;

    // Listens on the viewer's socket; false (with the reason) when another viewer runs or
    // the socket cannot be opened.
    bool StartListening(QString* error);

    QTreeWidget* SourceTree() const { return sources_; }
    QTableWidget* MessageTable() const { return messages_; }

private:
    struct TClient {
        support::TNxViewerConnection* link = nullptr;
        QTreeWidgetItem* item = nullptr;
        QString name;
    };

    void AcceptClients();
    void ShowPacket(TClient& client, const support::TNxDebugPacket& packet);
    void ShowSources(TClient& client, const QString& list);
    void ClientLeft(TClient& client);
    void ClientClosed(TClient* client);
    void SourceToggled(QTreeWidgetItem* item, int column);
    void AppendRow(const QStringList& cells);
    QString SourceName(const TClient& client, int index) const;

    QLocalServer server_;
    QTreeWidget* sources_;
    QTableWidget* messages_;
    std::vector<std::unique_ptr<TClient>> clients_;
};

} // namespace dbgview
