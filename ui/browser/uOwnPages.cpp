#include "ui/browser/uOwnPages.h"

#include "ui/browser/uExternalLinks.h"

#include <QBuffer>
#include <QCoreApplication>
#include <QHash>
#include <QWebEngineProfile>
#include <QWebEngineSettings>
#include <QWebEngineUrlRequestInfo>
#include <QWebEngineUrlRequestInterceptor>
#include <QWebEngineUrlRequestJob>
#include <QWebEngineUrlScheme>
#include <QWebEngineUrlSchemeHandler>

#include <atomic>

namespace browser {

namespace {

std::atomic<bool> loadWebImages{true};

QHash<QString, TOwnPageProvider>& providers()
{
    static QHash<QString, TOwnPageProvider> byHost;
    return byHost;
}

// Answers an own address from the provider of its host.
class TOwnSchemeHandler : public QWebEngineUrlSchemeHandler {
public:
    using QWebEngineUrlSchemeHandler::QWebEngineUrlSchemeHandler;

    void requestStarted(QWebEngineUrlRequestJob* job) override
    {
        const QUrl url = job->requestUrl();
        const TOwnPageProvider provider = providers().value(url.host().toLower());
        const std::optional<TOwnContent> content = provider ? provider(url) : std::nullopt;
        if (!content) {
            job->fail(QWebEngineUrlRequestJob::UrlNotFound);
            return;
        }
        auto* body = new QBuffer(job);
        body->setData(content->Body);
        job->reply(content->MimeType, body);
    }
};

// Lets the own pages reach their own scheme, and web images while those are allowed;
// nothing else.
class TOwnPagesInterceptor : public QWebEngineUrlRequestInterceptor {
public:
    using QWebEngineUrlRequestInterceptor::QWebEngineUrlRequestInterceptor;

    void interceptRequest(QWebEngineUrlRequestInfo& info) override
    {
        const QUrl url = info.requestUrl();
        if (IsOwnAddress(url))
            return;
        const bool webImage = info.resourceType() == QWebEngineUrlRequestInfo::ResourceTypeImage
                           && (url.scheme() == QLatin1String("http") || url.scheme() == QLatin1String("https"));
        if (webImage && loadWebImages.load())
            return;
        info.block(true);
    }
};

QWebEngineProfile* makeProfile()
{
    // No storage name: off the record, nothing of it is written to disk.
    auto* profile = new QWebEngineProfile(QCoreApplication::instance());
    QWebEngineSettings* settings = profile->settings();
    settings->setAttribute(QWebEngineSettings::JavascriptEnabled, false);
    settings->setAttribute(QWebEngineSettings::JavascriptCanOpenWindows, false);
    settings->setAttribute(QWebEngineSettings::LocalContentCanAccessRemoteUrls, false);
    settings->setAttribute(QWebEngineSettings::LocalContentCanAccessFileUrls, false);
    settings->setAttribute(QWebEngineSettings::PluginsEnabled, false);
    settings->setAttribute(QWebEngineSettings::AutoLoadImages, true);
    profile->setHttpCacheType(QWebEngineProfile::MemoryHttpCache);
    profile->setPersistentCookiesPolicy(QWebEngineProfile::NoPersistentCookies);
    profile->installUrlSchemeHandler(OwnScheme, new TOwnSchemeHandler(profile));
    profile->setUrlRequestInterceptor(new TOwnPagesInterceptor(profile));
    return profile;
}

} // namespace

void RegisterOwnScheme()
{
    if (QWebEngineUrlScheme::schemeByName(OwnScheme).name() == OwnScheme)
        return;
    // Neither local nor secure: a secure page would have its http images upgraded or
    // refused as mixed content, and a local one could reach no web image at all.
    QWebEngineUrlScheme scheme(OwnScheme);
    scheme.setSyntax(QWebEngineUrlScheme::Syntax::Host);
    QWebEngineUrlScheme::registerScheme(scheme);
}

bool IsOwnAddress(const QUrl& url)
{
    return url.scheme().compare(QLatin1String(OwnScheme), Qt::CaseInsensitive) == 0;
}

QUrl OwnAddress(const QString& host, const QString& path)
{
    QUrl url;
    url.setScheme(OwnScheme);
    url.setHost(host);
    // The engine gives an address with a host at least the path "/".
    url.setPath(path.isEmpty() ? QStringLiteral("/") : path);
    return url;
}

QWebEngineProfile* OwnPagesProfile()
{
    static QWebEngineProfile* const profile = makeProfile();
    return profile;
}

void SetOwnPageProvider(const QString& host, TOwnPageProvider provider)
{
    if (provider)
        providers().insert(host.toLower(), std::move(provider));
    else
        providers().remove(host.toLower());
}

void SetOwnPagesLoadWebImages(bool load)
{
    loadWebImages.store(load);
}

bool OwnPagesLoadWebImages()
{
    return loadWebImages.load();
}

TOwnPage::TOwnPage(QObject* parent) : QWebEnginePage(OwnPagesProfile(), parent)
{
}

bool TOwnPage::acceptNavigationRequest(const QUrl& url, NavigationType type, bool isMainFrame)
{
    if (IsOwnAddress(url))
        return QWebEnginePage::acceptNavigationRequest(url, type, isMainFrame);
    // A frame never hands an address to another program; the frame's web addresses are
    // left to the request filter.
    if (!isMainFrame)
        return IsEngineScheme(url.scheme()) && QWebEnginePage::acceptNavigationRequest(url, type, isMainFrame);
    // Handed over after this answer, outside the engine's call.
    if (leave_)
        QMetaObject::invokeMethod(this, [leave = leave_, url] { leave(url); }, Qt::QueuedConnection);
    return false;
}

} // namespace browser
