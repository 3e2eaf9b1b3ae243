#include "settings/uKeyring.h"

#include "platform/tpKeyStore.h"

#include <qt6keychain/keychain.h>

#include <QCoreApplication>
#include <QEventLoop>
#include <QTimer>

#include <memory>

namespace keyring {
namespace {

constexpr int WaitMs = 5000;

struct TOutcome {
    bool Done = false;
    bool Ok = false;
    QByteArray Data;
};

// Runs the job (which deletes itself when it ends, even after the wait was given up) and
// waits for it in a local event loop.
std::shared_ptr<TOutcome> Run(QKeychain::Job* job)
{
    auto outcome = std::make_shared<TOutcome>();
    QEventLoop loop;
    job->setAutoDelete(true);
    // The loop as the context: a job ending after the wait was given up finds no loop.
    QObject::connect(job, &QKeychain::Job::finished, &loop, [outcome, &loop](QKeychain::Job* done) {
        outcome->Done = true;
        outcome->Ok = done->error() == QKeychain::NoError;
        if (auto* read = qobject_cast<QKeychain::ReadPasswordJob*>(done); read && outcome->Ok)
            outcome->Data = read->binaryData();
        loop.quit();
    });
    QTimer::singleShot(WaitMs, &loop, &QEventLoop::quit);
    job->start();
    if (!outcome->Done)
        loop.exec();
    return outcome;
}

QString Service()
{
    return QString::fromUtf8(platform::ZorvaneApplication);
}

} // namespace

bool Usable()
{
    return QCoreApplication::instance() && qgetenv("ZORVANE_KEYRING") != "off";
}

bool Write(const std::string& key, const std::string& secret)
{
    if (!Usable())
        return false;
    auto* job = new QKeychain::WritePasswordJob(Service());
    job->setKey(QString::fromStdString(key));
    job->setBinaryData(QByteArray::fromStdString(secret));
    const auto outcome = Run(job);
    return outcome->Done && outcome->Ok;
}

std::optional<std::string> Read(const std::string& key)
{
    if (!Usable())
        return std::nullopt;
    auto* job = new QKeychain::ReadPasswordJob(Service());
    job->setKey(QString::fromStdString(key));
    const auto outcome = Run(job);
    if (!outcome->Done || !outcome->Ok)
        return std::nullopt;
    return outcome->Data.toStdString();
}

void Remove(const std::string& key)
{
    if (!Usable())
        return;
    auto* job = new QKeychain::DeletePasswordJob(Service());
    job->setKey(QString::fromStdString(key));
    Run(job);
}

} // namespace keyring
