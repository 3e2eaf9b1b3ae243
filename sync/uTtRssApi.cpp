/*
 * Talks to a Tiny Tiny RSS server by posting a JSON object with an op field to the API address and
 * reading back an object with status and content. Request makes one HTTP round trip and maps
 * transport and format failures to ESyncError. Call adds the session: it logs in when there is
 * none, logs in again once when the server answers NOT_LOGGED_IN, and turns a nonzero status into
 * an error. The public operations build parameters, go through Call and convert the server's
 * objects into the TRemote types. Between calls the object keeps only the session id and the
 * request count.
 */
#include "sync/uTtRssApi.h"

#include "net/uHttpPost.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QStringList>

#include "zorvane_version.h"

namespace {

// The session is bound to it: one text for the whole life of the program.
const char* const ApiUserAgent = "Zorvane/" ZORVANE_VERSION " (sync)";

// Numbers come as JSON numbers or, from some fields and servers, as decimal text.
qint64 IdOf(const QJsonValue& value)
{
    // A missing value or a text that is not a number gives 0; both "42" and 42 give 42.
    return value.isString() ? value.toString().toLongLong() : value.toVariant().toLongLong();
}

TRemoteArticle ArticleFrom(const QJsonObject& o)
{
    TRemoteArticle a;
    a.Id = IdOf(o["id"]);
    a.FeedId = IdOf(o["feed_id"]);
    a.Title = o["title"].toString();
    a.Link = o["link"].toString();
    a.Author = o["author"].toString();
    a.Content = o["content"].toString();
    // The date arrives as seconds since the epoch, as a number or text, hence IdOf.
    a.Updated = QDateTime::fromSecsSinceEpoch(IdOf(o["updated"]), Qt::UTC);
    a.Unread = o["unread"].toBool();
    a.Starred = o["marked"].toBool();
    for (const QJsonValue& e : o["attachments"].toArray()) {
        const QJsonObject att = e.toObject();
        a.Enclosures.append({att["content_url"].toString(), att["content_type"].toString()});
    }
    return a;
}

// LOGIN_ERROR and API_DISABLED get failures of their own; any other error text is kept as the
// ServerError detail, which Unsubscribe compares with FEED_NOT_FOUND.
[[noreturn]] void ThrowServerError(const QString& error)
{
    if (error == QLatin1String("LOGIN_ERROR"))
        throw ESyncError(TSyncFailure::WrongLogin);
    if (error == QLatin1String("API_DISABLED"))
        throw ESyncError(TSyncFailure::ApiDisabled);
    throw ESyncError(TSyncFailure::ServerError, error);
}

// Joins ids with commas, e.g. 3, 17 and 42 give "3,17,42"; SetArticles never passes an empty list.
QString IdList(const QList<qint64>& ids)
{
    QStringList texts;
    texts.reserve(ids.size());
    for (qint64 id : ids)
        texts.append(QString::number(id));
    return texts.join(u',');
}

} // namespace

TTtRssApi::TTtRssApi(TSyncEndpoint endpoint)
    : FEndpoint(std::move(endpoint))
    , FApiUrl(ApiUrl(FEndpoint.ServerUrl))
{
}

QString TTtRssApi::ApiUrl(const QString& serverUrl)
{
    QString url = serverUrl.trimmed();
    if (!url.contains(QLatin1String("://")))
        url.prepend(QLatin1String("http://"));
    while (url.endsWith(u'/'))
        url.chop(1);
    if (!url.endsWith(QLatin1String("/api")))
        url += QLatin1String("/api");
    return url + u'/';
}

// One request; throws for an answer that is not the API's or that reports an error.
QJsonObject TTtRssApi::Request(const QString& op, QVariantMap params)
{
    // Every call but login carries the session as sid in the body.
    params.insert(QStringLiteral("op"), op);
    if (!FSession.isEmpty() && op != QLatin1String("login"))
        params.insert(QStringLiteral("sid"), FSession);
    THttpPostRequest request;
    request.Url = FApiUrl.toStdString();
    request.Body = QJsonDocument(QJsonObject::fromVariantMap(params)).toJson(QJsonDocument::Compact).toStdString();
    request.UserAgent = ApiUserAgent;
    request.Timeout = FTimeout;
    // Counted before sending, so a request that then fails is still counted.
    ++FCalls;
    if (FBeforeRequest)
        FBeforeRequest(op);
    const THttpPostResponse response = HttpPost(request);
    // Only a timeout is told apart; every other download failure is reported as no server.
    switch (response.Outcome.Failure) {
    case TDownloadFailure::None:
        break;
    case TDownloadFailure::TimedOut:
        throw ESyncError(TSyncFailure::TimedOut);
    default:
        throw ESyncError(TSyncFailure::NoServer);
    }
    QJsonParseError parseError;
    const QJsonDocument doc = QJsonDocument::fromJson(QByteArray::fromStdString(response.Body), &parseError);
    const QJsonObject answer = doc.object();
    if (parseError.error != QJsonParseError::NoError || !answer.contains(QLatin1String("status"))
        || !answer.contains(QLatin1String("content"))) {
        // The API answers malformed requests with a bare 500; anything else is not the API.
        if (response.Outcome.StatusCode == 500 && response.Body.empty())
            throw ESyncError(TSyncFailure::ServerError, QStringLiteral("HTTP 500 (%1)").arg(op));
        throw ESyncError(TSyncFailure::NotSyncServer);
    }
    return answer;
}

QJsonValue TTtRssApi::Call(const QString& op, QVariantMap params)
{
    // The session is opened on the first call; a failed login throws from here and op is never
    // sent.
    if (FSession.isEmpty())
        Login();
    QJsonObject answer = Request(op, params);
    const auto failedWith = [&answer](const char* error) {
        return answer["status"].toInt() != 0 && answer["content"].toObject()["error"].toString() == QLatin1String(error);
    };
    // Retried only once: a second NOT_LOGGED_IN falls through to ThrowServerError below.
    if (failedWith("NOT_LOGGED_IN")) {
        // The server forgot the session (expired, or logged out elsewhere): once more with a new one.
        Login();
        answer = Request(op, params);
    }
    if (answer["status"].toInt() != 0)
        ThrowServerError(answer["content"].toObject()["error"].toString());
    return answer["content"];
}

void TTtRssApi::Login()
{
    // Cleared first, so a failed login leaves no session and the next Call tries to log in again.
    FSession.clear();
    const QJsonObject answer = Request(QStringLiteral("login"),
        {{QStringLiteral("user"), FEndpoint.User}, {QStringLiteral("password"), FEndpoint.Password}});
    if (answer["status"].toInt() != 0)
        ThrowServerError(answer["content"].toObject()["error"].toString());
    FSession = answer["content"].toObject()["session_id"].toString();
    // A success without a session id is taken as an answer from something other than this API.
    if (FSession.isEmpty())
        throw ESyncError(TSyncFailure::NotSyncServer);
}

int TTtRssApi::ApiLevel()
{
    return Call(QStringLiteral("getApiLevel")).toObject()["level"].toInt();
}

QList<TRemoteCategory> TTtRssApi::Categories()
{
    QList<TRemoteCategory> result;
    // include_empty lists categories with no feeds as well.
    const QJsonArray cats = Call(QStringLiteral("getCategories"), {{QStringLiteral("include_empty"), true}}).toArray();
    for (const QJsonValue& v : cats) {
        const QJsonObject c = v.toObject();
        const qint64 id = IdOf(c["id"]);
        if (id >= 0)  // -1 and -2 are the server's special lists and labels
            result.append({id, c["title"].toString()});
    }
    return result;
}

QList<TRemoteFeed> TTtRssApi::Feeds()
{
    QList<TRemoteFeed> result;
    // -3: every feed of every category, without the special lists (-4 would add them).
    const QJsonArray feeds = Call(QStringLiteral("getFeeds"), {{QStringLiteral("cat_id"), -3}}).toArray();
    for (const QJsonValue& v : feeds) {
        const QJsonObject f = v.toObject();
        TRemoteFeed feed;
        feed.Id = IdOf(f["id"]);
        // Ids of 0 or below are the server's virtual feeds and are skipped.
        if (feed.Id <= 0)
            continue;
        feed.CategoryId = IdOf(f["cat_id"]);
        feed.Title = f["title"].toString();
        feed.FeedUrl = f["feed_url"].toString();
        feed.Unread = f["unread"].toInt();
        result.append(feed);
    }
    return result;
}

QList<TRemoteArticle> TTtRssApi::Headlines(qint64 feedId, qint64 sinceId, int skip, bool withContent,
                                           const QString& view)
{
    // Content and attachments are asked for together; without them the articles come back with
    // empty Content and no Enclosures.
    QVariantMap params{{QStringLiteral("feed_id"), feedId},
                       {QStringLiteral("limit"), HeadlinesPageSize},
                       {QStringLiteral("skip"), skip},
                       {QStringLiteral("view_mode"), view},
                       {QStringLiteral("show_content"), withContent},
                       {QStringLiteral("include_attachments"), withContent}};
    // since_id is left out when it is 0, so the page starts from the newest arrivals of every id.
    if (sinceId > 0)
        params.insert(QStringLiteral("since_id"), sinceId);
    QList<TRemoteArticle> result;
    for (const QJsonValue& v : Call(QStringLiteral("getHeadlines"), params).toArray())
        result.append(ArticleFrom(v.toObject()));
    return result;
}

int TTtRssApi::SetArticles(const QList<qint64>& ids, TArticleField field, bool value)
{
    // An empty list sends nothing and reports 0 rows changed.
    if (ids.isEmpty())
        return 0;
    // article_ids is text with commas: a JSON array makes the server fail with a bare 500.
    const QJsonValue content = Call(QStringLiteral("updateArticle"),
        {{QStringLiteral("article_ids"), IdList(ids)},
         {QStringLiteral("mode"), value ? 1 : 0},
         {QStringLiteral("field"), static_cast<int>(field)}});
    return content.toObject()["updated"].toInt();
}

qint64 TTtRssApi::Subscribe(const QString& feedUrl, qint64 categoryId)
{
    // The call itself succeeds whatever happens; the outcome is in status.code.
    const QJsonObject status = Call(QStringLiteral("subscribeToFeed"),
        {{QStringLiteral("feed_url"), feedUrl}, {QStringLiteral("category_id"), categoryId}})
        .toObject()["status"].toObject();
    // A missing code reads as -1 and fails like any code other than 0 and 1.
    const int code = status["code"].toInt(-1);
    if (code == 0 || code == 1)  // already subscribed, newly subscribed
        return IdOf(status["feed_id"]);
    throw ESyncError(TSyncFailure::ServerError, QStringLiteral("subscribeToFeed %1").arg(code));
}

bool TTtRssApi::Unsubscribe(qint64 feedId)
{
    try {
        Call(QStringLiteral("unsubscribeFeed"), {{QStringLiteral("feed_id"), feedId}});
        return true;
    } catch (const ESyncError& error) {
        if (error.Failure() == TSyncFailure::ServerError && error.Detail() == QLatin1String("FEED_NOT_FOUND"))
            return false;
        throw;
    }
}

void TTtRssApi::CatchUp(qint64 feedId, bool isCategory)
{
    // is_cat tells the server whether the id names a feed or a category.
    Call(QStringLiteral("catchupFeed"), {{QStringLiteral("feed_id"), feedId}, {QStringLiteral("is_cat"), isCategory}});
}
