#pragma once
// Runs article searches on a worker thread, so that typing never waits for one: the
// query runs over a copy of the index taken when it was asked for (the channels' parts
// are shared, not copied), and only the newest query's result comes back. A query asked
// for while another runs waits for it; one asked for after it replaces it.

#include "reading/uArticleSearch.h"

#include <QObject>
#include <QString>
#include <QThreadPool>

#include <cstddef>
#include <optional>

class TSearchRunner : public QObject {
    Q_OBJECT
public:
    explicit TSearchRunner(QObject* parent = nullptr);
    // Waits for the query being run, if any.
    ~TSearchRunner() override;

    // At most `limit` hits, newest first; equal dates in the given tree order.
    void Run(const QString& text, const TArticleSearch& search, std::size_t limit,
             TArticleSearch::TTreeOrder treeOrder = {});
    bool Busy() const { return FBusy; }

signals:
    // The result of the newest query asked for.
    void Found(const QString& text, const TSearchResult& result);

private:
    struct TQuery {
        QString Text;
        TArticleSearch Search;
        std::size_t Limit;
        TArticleSearch::TTreeOrder TreeOrder;
    };
    void start(TQuery query);
    void finished(const QString& text, const TSearchResult& result);

    bool FBusy = false;
    std::optional<TQuery> FWaiting;
    QThreadPool FWorker;
};
