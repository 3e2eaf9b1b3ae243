/*
 * Stores the sync queue as a JSON array of change objects, each naming its kind by a fixed text
 * and carrying only the fields that kind sets. The factory functions build changes. Append and
 * RemoveFirst edit the list in memory and then Save rewrites the whole file; the constructor's
 * Load reads it back. An empty queue has no file at all: Save deletes it, and Load takes a missing
 * file as empty. A failed write surfaces as ESyncQueueError, while a failed read only moves the
 * file aside.
 */
#include "sync/uSyncQueue.h"

#include "store/uAtomicFile.h"

#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

#include <algorithm>
#include <array>
#include <optional>
#include <utility>

namespace {

// These texts are the kinds' names in the file; renaming one makes a queue written earlier fail to
// load, so it is moved aside as .bad.
constexpr std::array<std::pair<TSyncChangeKind, const char*>, 5> KindNames{{
    {TSyncChangeKind::SetRead, "read"},
    {TSyncChangeKind::SetStarred, "starred"},
    {TSyncChangeKind::CatchUp, "catchup"},
    {TSyncChangeKind::Subscribe, "subscribe"},
    {TSyncChangeKind::Unsubscribe, "unsubscribe"},
}};

// A linear search over the table; a kind missing from it would be written with an empty name,
// which KindNamed then rejects on load.
QString KindName(TSyncChangeKind kind)
{
    for (const auto& [k, name] : KindNames)
        if (k == kind)
            return QString::fromLatin1(name);
    return {};
}

// The reverse of KindName; nullopt makes FromJson throw, so one unknown kind fails the whole file,
// not just that change.
std::optional<TSyncChangeKind> KindNamed(const QString& text)
{
    for (const auto& [k, name] : KindNames)
        if (text == QLatin1String(name))
            return k;
    return std::nullopt;
}

QJsonObject ToJson(const TSyncChange& c)
{
    QJsonArray ids;
    for (qint64 id : c.Articles)
        ids.append(id);
    QJsonObject o{{"kind", KindName(c.Kind)}};
    // Fields at their defaults are left out and read back as those defaults, so a Subscribe change
    // into category 0 is stored as just kind and url.
    if (!c.Articles.isEmpty())
        o["articles"] = ids;
    // Value is written only for the two flag kinds; FromJson reads an absent value as true, the
    // struct's default, so other kinds still compare equal after a round trip.
    if (c.Kind == TSyncChangeKind::SetRead || c.Kind == TSyncChangeKind::SetStarred)
        o["value"] = c.Value;
    if (c.FeedId)
        o["feed"] = c.FeedId;
    if (c.CategoryId)
        o["category"] = c.CategoryId;
    if (c.IsCategory)
        o["isCategory"] = true;
    if (!c.FeedUrl.isEmpty())
        o["url"] = c.FeedUrl;
    return o;
}

TSyncChange FromJson(const QJsonObject& o)
{
    const auto kind = KindNamed(o["kind"].toString());
    if (!kind)
        throw ESyncQueueError("unknown change kind '" + o["kind"].toString().toStdString() + "'");
    TSyncChange c;
    c.Kind = *kind;
    for (const QJsonValue& id : o["articles"].toArray())
        c.Articles.append(id.toInteger());
    c.Value = o["value"].toBool(true);
    c.FeedId = o["feed"].toInteger();
    c.CategoryId = o["category"].toInteger();
    c.IsCategory = o["isCategory"].toBool();
    c.FeedUrl = o["url"].toString();
    return c;
}

} // namespace

TSyncChange TSyncChange::Read(QList<qint64> articles, bool read)
{
    TSyncChange c;
    c.Kind = TSyncChangeKind::SetRead;
    c.Articles = std::move(articles);
    c.Value = read;
    return c;
}

TSyncChange TSyncChange::Starred(QList<qint64> articles, bool starred)
{
    TSyncChange c;
    c.Kind = TSyncChangeKind::SetStarred;
    c.Articles = std::move(articles);
    c.Value = starred;
    return c;
}

// The id goes into FeedId even when it names a category; IsCategory tells which, and ToJson stores
// it under "feed" in both cases.
TSyncChange TSyncChange::CatchUp(qint64 feedOrCategoryId, bool isCategory, QList<qint64> articles)
{
    TSyncChange c;
    c.Kind = TSyncChangeKind::CatchUp;
    c.Articles = std::move(articles);
    c.FeedId = feedOrCategoryId;
    c.IsCategory = isCategory;
    return c;
}

TSyncChange TSyncChange::Subscribe(const QString& feedUrl, qint64 categoryId)
{
    TSyncChange c;
    c.Kind = TSyncChangeKind::Subscribe;
    c.CategoryId = categoryId;
    c.FeedUrl = feedUrl;
    return c;
}

TSyncChange TSyncChange::Unsubscribe(qint64 feedId, const QString& feedUrl)
{
    TSyncChange c;
    c.Kind = TSyncChangeKind::Unsubscribe;
    c.FeedId = feedId;
    c.FeedUrl = feedUrl;
    return c;
}

TSyncQueue::TSyncQueue(QString path)
    : FPath(std::move(path))
{
    Load();
}

void TSyncQueue::Append(const TSyncChange& change)
{
    FChanges.append(change);
    Save();
}

void TSyncQueue::RemoveFirst(qsizetype count)
{
    // The count is clamped, so asking for more than are queued empties the queue instead of
    // removing past its end.
    FChanges.remove(0, std::min(count, FChanges.size()));
    Save();
}

void TSyncQueue::Load()
{
    QFile file(FPath);
    if (!file.exists())
        return;
    try {
        if (!file.open(QIODevice::ReadOnly))
            throw ESyncQueueError(file.errorString().toStdString());
        QJsonParseError error;
        const QJsonDocument doc = QJsonDocument::fromJson(file.readAll(), &error);
        if (error.error != QJsonParseError::NoError || !doc.isArray())
            throw ESyncQueueError("not a list of changes");
        for (const QJsonValue& v : doc.array())
            FChanges.append(FromJson(v.toObject()));
    } catch (const ESyncQueueError&) {
        file.close();
        FChanges.clear();
        QFile::remove(FPath + ".bad");
        QFile::rename(FPath, FPath + ".bad");
    }
}

void TSyncQueue::Save() const
{
    // With no changes the file is deleted rather than written as an empty list, so removing the
    // last change leaves nothing for the next start to load.
    if (FChanges.isEmpty()) {
        QFile::remove(FPath);
        return;
    }
    QJsonArray list;
    for (const TSyncChange& c : FChanges)
        list.append(ToJson(c));
    try {
        // The whole list is rewritten each time; a write failure is turned into ESyncQueueError,
        // the queue's one error type, and the changes stay in memory.
        WriteFileAtomically(FPath.toStdString(), QJsonDocument(list).toJson(QJsonDocument::Indented).toStdString());
    } catch (const EFileWriteError& error) {
        throw ESyncQueueError(error.what());
    }
}
