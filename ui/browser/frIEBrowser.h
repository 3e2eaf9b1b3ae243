#pragma once

// The browser frame over Qt WebEngine: one QWebEngineView filling the frame.

#include "ui/browser/frBrowserIntf.h"

#include <QPointer>
#include <QRect>
#include <QString>
#include <QUrl>

#include <functional>

class QWebEngineNewWindowRequest;
class QWebEngineProfile;
class QWebEngineView;

namespace browser {

class TOfflineInterceptor;
class TIEBrowser;
class TIEPage;

// A page asks for a new window.
struct TNewWindowRequest {
    QUrl Url;              // what the new window is to load (empty for a scripted blank window)
    bool FromLink = false; // asked for by the user with the mouse over a link
};

// The owner's answer to a new window: the frame that is to receive it (a fresh frame that
// has loaded nothing yet, on the same profile), or nullptr to leave it to a separate window
// of its own. The frame returned then loads Url itself.
using TNewWindowHandler = std::function<TIEBrowser*(TIEBrowser& source, const TNewWindowRequest& request)>;

class TIEBrowser : public TBrowser {
    Q_OBJECT

public:
    // The page uses `profile`, or the default profile when none is given.
    explicit TIEBrowser(QWidget* parent = nullptr, QWebEngineProfile* profile = nullptr);
    ~TIEBrowser() override;

    // The web control; owned by the frame.
    QWebEngineView* IE() const { return ie_; }

    // Navigates to an address as a user would type it (QUrl::fromUserInput: a bare host
    // gets http://, a file path becomes a file: URL). Returns false, navigating nowhere,
    // when the text gives no valid address or a javascript:/vbscript: one.
    bool Navigate2(const QString& address);
    bool Navigate(const QString& address) { return Navigate2(address); }

    // False when there is no history in that direction (nothing happens then).
    bool GoBack();
    bool GoForward();
    // The platform browser's home page (HomePageUrl()).
    void GoHome();
    void Refresh2();
    void Stop();

    // The address of the current document; empty before anything was loaded.
    QString LocationURL() const;

    // Offline: the page's requests to the network (http, https, ws, wss, ftp) are
    // refused; local documents (file:, data:, about:, qrc:) still load. A refused
    // document is replaced by a short page saying how to go back online.
    bool Offline() const;
    void SetOffline(bool offline);

    // The local file shown without scripts and without access from it to remote
    // addresses (the program's own channel page); every other document keeps the
    // defaults. Empty (the default): none. New windows of this frame inherit it.
    QString ScriptFreeDocument() const;
    void SetScriptFreeDocument(const QString& filePath);

    // Gives the document the keyboard focus.
    void FocusDocument();

    // The owner's new-window handler; none (the default) sends every new window to a
    // separate window of its own.
    void SetOnNewWindow2(TNewWindowHandler handler) { onNewWindow2_ = std::move(handler); }

    // Stops every notification of the page: the frame's own handling (state, caption)
    // and the owner's (signals, new-window handler). Use before closing the page.
    void UnbindNotifications();

    // The command-state handler: CSC_NAVIGATEFORWARD / CSC_NAVIGATEBACK record the
    // state and fire StateChange; any other command is ignored.
    void IECommandStateChange(int command, bool enable) { RecordCommandState(command, enable); }

    // The home page of the platform's browser: $WWW_HOME when it holds a valid
    // address, else about:blank.
    static QUrl HomePageUrl();

    // True for javascript: and vbscript: addresses (in any letter case, with tabs,
    // line breaks or leading blanks as a browser would drop them), never navigated.
    static bool IsScriptAddress(const QString& address);

signals:
    // A navigation of the page ended: ok is false when it failed, was stopped or was
    // refused (offline); url is the page's address then.
    void NavigateComplete2(browser::TIEBrowser* frame, const QUrl& url, bool ok);
    // The status text: the address of the link under the mouse, empty when none.
    void StatusTextChange(browser::TIEBrowser* frame, const QString& text);

private:
    void BindPage();
    void RecordNavigationState();
    void IEDocumentComplete(bool ok);
    void ShowOfflinePageIfRefused();
    void ForgetOfflinePage();
    void LoadRefusedDocument();
    void IENewWindow(QWebEngineNewWindowRequest& request);
    TIEBrowser* OpenSeparateWindow(const QRect& requestedGeometry);

    QWebEngineView* ie_ = nullptr;
    TIEPage* page_ = nullptr;
    TOfflineInterceptor* interceptor_ = nullptr;
    TNewWindowHandler onNewWindow2_;
    QString hoveredLink_;
    bool bound_ = true;
    bool showingOfflinePage_ = false; // the offline page is loading
    bool reloadWhenOfflinePageShown_ = false; // a reload came before the offline page's end
    QUrl offlinePageUrl_;             // the document the offline page in view stands for
    quint64 loadCount_ = 0; // loads started, to drop stale title answers
};

} // namespace browser
