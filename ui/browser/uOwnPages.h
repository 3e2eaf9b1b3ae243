#pragma once

// The program's own pages (the channel page, the start page, the help page, the offline
// page) under the scheme zorvane:, each kind under a host of its own: zorvane://channel/3,
// zorvane://start/, zorvane://help/, zorvane://offline/?url=…. They are shown by pages of
// one profile of their own, whose scripts are off for good and whose requests reach nothing
// but this scheme and, when allowed, web images.

#include <QByteArray>
#include <QString>
#include <QUrl>
#include <QWebEnginePage>

#include <functional>
#include <optional>

class QWebEngineProfile;

namespace browser {

inline constexpr char OwnScheme[] = "zorvane";

// Registers the scheme with the web engine; before the application object exists.
void RegisterOwnScheme();

// True for an address of the scheme zorvane:.
bool IsOwnAddress(const QUrl& url);

// An own address: zorvane://host/path; the path is at least "/".
QUrl OwnAddress(const QString& host, const QString& path = QString());

// What a provider answers for an address: the content and its type.
struct TOwnContent {
    QByteArray MimeType; // e.g. "text/html;charset=utf-8"
    QByteArray Body;
};

// Gives the content of an address of its host; nothing when there is none.
using TOwnPageProvider = std::function<std::optional<TOwnContent>(const QUrl& url)>;

// The profile of the own pages, made on first use: off the record, scripts off for good,
// the scheme served by the providers set for its hosts.
QWebEngineProfile* OwnPagesProfile();

// Sets the provider of a host, replacing an earlier one; an empty provider removes it.
void SetOwnPageProvider(const QString& host, TOwnPageProvider provider);

// Whether own pages load images from the web (http, https); on by default. Every other
// request of theirs for another scheme is refused in any case.
void SetOwnPagesLoadWebImages(bool load);
bool OwnPagesLoadWebImages();

} // namespace browser

namespace browser {

// A page of the own pages' profile. It shows own addresses only: a main-frame navigation
// to any other address (a followed link) is refused and handed to the page's leave
// handler, which opens it elsewhere.
class TOwnPage : public QWebEnginePage {
public:
    explicit TOwnPage(QObject* parent);

    void SetOnLeave(std::function<void(const QUrl&)> leave) { leave_ = std::move(leave); }

protected:
    bool acceptNavigationRequest(const QUrl& url, NavigationType type, bool isMainFrame) override;

private:
    std::function<void(const QUrl&)> leave_;
};

} // namespace browser
