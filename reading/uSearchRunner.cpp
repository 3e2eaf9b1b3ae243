/*
 * Runs searches one at a time on a single worker. Run starts a query when none runs, or else keeps
 * it as the only waiting one, replacing any earlier waiting query. finished runs back on this
 * object's thread and emits only when no query waits.
 */
#include "reading/uSearchRunner.h"

#include <QMetaObject>

TSearchRunner::TSearchRunner(QObject* parent) : QObject(parent)
{
    FWorker.setMaxThreadCount(1);
    // Registers the result type with Qt, so Found can carry it across threads.
    qRegisterMetaType<TSearchResult>("TSearchResult");
}

TSearchRunner::~TSearchRunner()
{
    FWorker.waitForDone();
}

void TSearchRunner::Run(const QString& text, const TArticleSearch& search, std::size_t limit,
                        TArticleSearch::TTreeOrder treeOrder)
{
    TQuery query{text, search, limit, std::move(treeOrder)};
    if (FBusy) {
        // A query that already waits is dropped here, since only the newest one matters.
        FWaiting = std::move(query);
        return;
    }
    start(std::move(query));
}

void TSearchRunner::start(TQuery query)
{
    FBusy = true;
    FWorker.start([this, query = std::move(query)] {
        TSearchResult result = query.Search.Find(TSearchQuery(query.Text), query.Limit, query.TreeOrder);
        QMetaObject::invokeMethod(
            this, [this, text = query.Text, result = std::move(result)] { finished(text, result); },
            Qt::QueuedConnection);
    });
}

void TSearchRunner::finished(const QString& text, const TSearchResult& result)
{
    FBusy = false;
    if (FWaiting) {
        // A newer query came meanwhile: this result is already out of date.
        TQuery next = std::move(*FWaiting);
        FWaiting.reset();
        start(std::move(next));
        return;
    }
    emit Found(text, result);
}
