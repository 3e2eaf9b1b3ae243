/*
 * Saves and loads TSyncState as one compact JSON object with the last article id, the time unread
 * flags were last taken, and arrays of categories, feeds and articles. Dates are stored as whole
 * seconds since the epoch and read back as UTC, so any fraction of a second is lost. Load does not
 * throw: a missing, unreadable or non-object file yields the default empty state, and absent
 * fields read as zero, empty or false. Save writes the file atomically and reports failure as
 * ESyncQueueError.
 */
#include "sync/uSyncState.h"

#include "store/uAtomicFile.h"
#include "sync/uSyncQueue.h"

#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

namespace {

// Author, content and enclosures are written only when present; ArticleFromJson reads an absent
// one back as empty, so the round trip keeps them.
QJsonObject ArticleToJson(const TRemoteArticle& a)
{
    QJsonObject o{{"id", a.Id}, {"feed", a.FeedId}, {"title", a.Title}, {"link", a.Link},
                  {"updated", a.Updated.toSecsSinceEpoch()}, {"unread", a.Unread}, {"starred", a.Starred}};
    if (!a.Author.isEmpty())
        o["author"] = a.Author;
    if (!a.Content.isEmpty())
        o["content"] = a.Content;
    if (!a.Enclosures.isEmpty()) {
        QJsonArray list;
        for (const TRemoteEnclosure& e : a.Enclosures)
            list.append(QJsonObject{{"url", e.Url}, {"type", e.Type}});
        o["enclosures"] = list;
    }
    return o;
}

TRemoteArticle ArticleFromJson(const QJsonObject& o)
{
    TRemoteArticle a;
    a.Id = o["id"].toInteger();
    a.FeedId = o["feed"].toInteger();
    a.Title = o["title"].toString();
    a.Link = o["link"].toString();
    a.Author = o["author"].toString();
    a.Content = o["content"].toString();
    a.Updated = QDateTime::fromSecsSinceEpoch(o["updated"].toInteger(), Qt::UTC);
    // An absent unread field reads as false, not TRemoteArticle's default of true; Save always
    // writes it, so this applies only to files not written here.
    a.Unread = o["unread"].toBool();
    a.Starred = o["starred"].toBool();
    for (const QJsonValue& v : o["enclosures"].toArray())
        a.Enclosures.append({v["url"].toString(), v["type"].toString()});
    return a;
}

} // namespace

TSyncState TSyncState::Load(const QString& path)
{
    TSyncState state;
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return state;
    // A parse failure gives a null document whose object() is empty, so broken JSON returns the
    // same empty state as an empty object.
    const QJsonObject root = QJsonDocument::fromJson(file.readAll()).object();
    if (root.isEmpty())
        return state;
    state.LastArticleId = root["lastArticle"].toInteger();
    // unreadTakenAt is written only when valid, so its absence leaves UnreadTakenAt invalid,
    // meaning never taken.
    if (root.contains("unreadTakenAt"))
        state.UnreadTakenAt = QDateTime::fromSecsSinceEpoch(root["unreadTakenAt"].toInteger(), Qt::UTC);
    for (const QJsonValue& v : root["categories"].toArray())
        state.Categories.insert(v["id"].toInteger(), {v["id"].toInteger(), v["title"].toString()});
    for (const QJsonValue& v : root["feeds"].toArray()) {
        // A feed's unread count is not saved, so it comes back as 0.
        TRemoteFeed f{v["id"].toInteger(), v["category"].toInteger(), v["title"].toString(), v["url"].toString()};
        state.Feeds.insert(f.Id, f);
    }
    for (const QJsonValue& v : root["articles"].toArray()) {
        TRemoteArticle a = ArticleFromJson(v.toObject());
        state.Articles.insert(a.Id, std::move(a));
    }
    return state;
}

void TSyncState::Save(const QString& path) const
{
    QJsonArray categories, feeds, articles;
    for (const TRemoteCategory& c : Categories)
        categories.append(QJsonObject{{"id", c.Id}, {"title", c.Title}});
    for (const TRemoteFeed& f : Feeds)
        feeds.append(QJsonObject{{"id", f.Id}, {"category", f.CategoryId}, {"title", f.Title}, {"url", f.FeedUrl}});
    for (const TRemoteArticle& a : Articles)
        articles.append(ArticleToJson(a));
    QJsonObject root{{"lastArticle", LastArticleId}, {"categories", categories}, {"feeds", feeds},
                     {"articles", articles}};
    if (UnreadTakenAt.isValid())
        root["unreadTakenAt"] = UnreadTakenAt.toSecsSinceEpoch();
    try {
        WriteFileAtomically(path.toStdString(), QJsonDocument(root).toJson(QJsonDocument::Compact).toStdString());
    } catch (const EFileWriteError& error) {
        // The same exception type as the queue's, as the header promises.
        throw ESyncQueueError(error.what());
    }
}
