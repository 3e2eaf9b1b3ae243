#include "ui/main/uPageProxy.h"

#include "ui/browser/frmLogin.h"
#include "ui/browser/uProxyChangeNotice.h"

#include <QNetworkProxyFactory>
#include <QUrl>
#include <QWebEngineProfile>

#include <optional>
#include <utility>

namespace {

constexpr int kDefaultProxyPort = 1080;

std::optional<quint16> PortFromText(const std::string& text)
{
    bool ok = false;
    const uint port = QString::fromStdString(text).trimmed().toUInt(&ok);
    if (!ok || port == 0 || port > 65535)
        return std::nullopt;
    return static_cast<quint16>(port);
}

} // namespace

QNetworkProxy PageProxyFor(const TProxyValues& values)
{
    const QString hostText = QString::fromStdString(values.ProxyHost).trimmed();
    if (!values.UseProxy || hostText.isEmpty())
        return QNetworkProxy(QNetworkProxy::NoProxy);
    const QUrl url(hostText.contains(QLatin1String("://")) ? hostText : QStringLiteral("http://") + hostText);
    if (!url.isValid() || url.host().isEmpty())
        return QNetworkProxy(QNetworkProxy::NoProxy);
    const quint16 port = PortFromText(values.ProxyPort)
                             .value_or(static_cast<quint16>(url.port(kDefaultProxyPort)));
    QNetworkProxy proxy(QNetworkProxy::HttpProxy, url.host(), port);
    if (!values.ProxyUser.empty()) {
        proxy.setUser(QString::fromStdString(values.ProxyUser));
        proxy.setPassword(QString::fromStdString(values.ProxyPwd));
    }
    return proxy;
}

void ApplyPageProxy(const TProxyValues& values)
{
    QNetworkProxy proxy = PageProxyFor(values);
    // The engine answers a proxy's every challenge with the application proxy's own
    // login, a refused one again and again without end; the pages' login handling
    // offers it once instead and then asks the user.
    const QString name = proxy.type() == QNetworkProxy::NoProxy
                             ? QString()
                             : proxy.hostName() + QLatin1Char(':') + QString::number(proxy.port());
    browser::SetProxyLogin(name, proxy.user(), proxy.password());
    proxy.setUser(QString());
    proxy.setPassword(QString());
    const QNetworkProxy before = QNetworkProxy::applicationProxy();
    const bool systemBefore = QNetworkProxyFactory::usesSystemConfiguration();
    // Setting the application proxy ends the use of the system's settings; without a
    // proxy of our own they are switched back on.
    QNetworkProxy::setApplicationProxy(proxy);
    if (proxy.type() == QNetworkProxy::NoProxy)
        QNetworkProxyFactory::setUseSystemConfiguration(true);
    // The first setting is read by the engine's first request itself.
    static bool applied = false;
    const bool changed = before != QNetworkProxy::applicationProxy()
                         || systemBefore != QNetworkProxyFactory::usesSystemConfiguration();
    if (std::exchange(applied, true) && changed)
        browser::NoticeProxyChange(QWebEngineProfile::defaultProfile());
}
