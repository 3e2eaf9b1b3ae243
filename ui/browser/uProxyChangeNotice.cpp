#include "ui/browser/uProxyChangeNotice.h"

#include <QCoreApplication>
#include <QNetworkProxy>
#include <QPointer>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTimer>
#include <QWebEnginePage>
#include <QWebEngineProfile>

namespace browser {
namespace {

constexpr int kGiveUpMs = 3000;

// Answers every request with an empty "204 No Content": the page does not change.
class TEmptyAnswers : public QTcpServer {
public:
    explicit TEmptyAnswers(QObject* parent) : QTcpServer(parent)
    {
        setProxy(QNetworkProxy::NoProxy);
        listen(QHostAddress::LocalHost, 0);
        connect(this, &QTcpServer::newConnection, this, &TEmptyAnswers::AnswerWaiting);
    }

private:
    void AnswerWaiting()
    {
        while (QTcpSocket* socket = nextPendingConnection()) {
            connect(socket, &QTcpSocket::disconnected, socket, &QObject::deleteLater);
            connect(socket, &QTcpSocket::readyRead, socket, [socket] {
                socket->readAll();
                socket->write("HTTP/1.1 204 No Content\r\nContent-Length: 0\r\nConnection: close\r\n\r\n");
                socket->disconnectFromHost();
            });
        }
    }
};

class TProxyChangeNotice : public QObject {
public:
    TProxyChangeNotice() : QObject(QCoreApplication::instance()), listener_(new TEmptyAnswers(this))
    {
        giveUp_.setSingleShot(true);
        connect(&giveUp_, &QTimer::timeout, this, &TProxyChangeNotice::Finish);
    }

    void Notice(QWebEngineProfile* profile)
    {
        if (!listener_->isListening())
            return;
        Finish();
        // A fresh page each time: it holds a renderer only while it asks.
        page_ = new QWebEnginePage(profile, this);
        connect(page_, &QWebEnginePage::loadFinished, this, &TProxyChangeNotice::Finish);
        page_->load(QUrl(QStringLiteral("http://127.0.0.1:%1/%2").arg(listener_->serverPort()).arg(++asked_)));
        giveUp_.start(kGiveUpMs);
    }

    bool InProgress() const { return page_ != nullptr; }

private:
    void Finish()
    {
        giveUp_.stop();
        if (page_)
            page_->deleteLater();
        page_ = nullptr;
    }

    TEmptyAnswers* listener_;
    QPointer<QWebEnginePage> page_;
    QTimer giveUp_;
    int asked_ = 0;
};

TProxyChangeNotice* notice()
{
    static QPointer<TProxyChangeNotice> instance;
    if (!instance && QCoreApplication::instance())
        instance = new TProxyChangeNotice;
    return instance;
}

} // namespace

void NoticeProxyChange(QWebEngineProfile* profile)
{
    if (TProxyChangeNotice* current = notice())
        current->Notice(profile);
}

bool ProxyChangeInProgress()
{
    const TProxyChangeNotice* current = notice();
    return current && current->InProgress();
}

} // namespace browser
