#pragma once

// The browser frame over Qt WebEngine: one QWebEngineView filling the frame.

#include "ui/browser/frBrowserIntf.h"

#include <QPointer>
#include <QRect>
#include <QString>
#include <QUrl>

#include <functional>

class QWebEngineNewWindowRequest;
class QWebEnginePage;
class QWebEngineProfile;
class QWebEngineView;

namespace browser {

class TOfflineInterceptor;
class TIEBrowser;
class TIEPage;
class TOwnPage;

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
    // when the text gives no valid address or a javascript:/vbscript: one. An own address
    // (zorvane:) is shown by a page of the own pages' profile, any other by the frame's
    // web page: the view shows the one that loads once its document commits (or its load
    // fails). A link followed on an own page loads in the web page; Back from there returns
    // to the own page.
    bool Navigate2(const QString& address);
    bool Navigate(const QString& address) { return Navigate2(address); }

    // False when there is no history in that direction (nothing happens then).
    bool GoBack();
    bool GoForward();
    // The platform browser's home page (HomePageUrl()).
    void GoHome();
    void Refresh2();
    void Stop();

    // The address of the current document; empty before anything was loaded. For the
    // offline page, the address of the document it stands for.
    QString LocationURL() const;

    // True while the view shows a page of the own pages' profile.
    bool ShowsOwnPage() const;
    // The profile of the frame's web page (never the own pages' profile).
    QWebEngineProfile* WebProfile() const;

    // Offline: the page's requests to the network (http, https, ws, wss, ftp) are
    // refused; local documents (file:, data:, about:, qrc:) still load. A refused
    // document is replaced by a short own page saying how to go back online; Refresh2
    // there loads the refused document.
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
    // The address of the page in view changed: a navigation committed, or the view
    // shows the other page.
    void LocationChange(browser::TIEBrowser* frame, const QUrl& url);

private:
    // A change of the view from one page to the other: Back on `to` at history entry
    // `toIndex` shows `from` again, and Forward from there shows `to` again.
    struct TPageCrossing {
        QWebEnginePage* From = nullptr;
        QWebEnginePage* To = nullptr;
        int ToIndex = 0;
        bool Returned = false; // Back went to `from`
    };

    void BindPage(QWebEnginePage* page);
    TOwnPage* OwnPage();
    void Load(const QUrl& url);
    void ShowPage(QWebEnginePage* page);
    void DropPendingPage();
    void FollowFromOwnPage(const QUrl& url);
    void OwnPageNewWindow(QWebEngineNewWindowRequest& request);
    void StayAfterOtherProgramsAddress();
    bool CrossBack() const;
    bool CrossForward() const;
    void RecordNavigationState();
    void IEDocumentComplete(bool ok);
    void ShowOfflinePage(const QUrl& refused);
    static QUrl ShownAddress(const QUrl& url);
    void ForgetOfflinePage();
    void LoadRefusedDocument();
    void IENewWindow(QWebEngineNewWindowRequest& request);
    TIEBrowser* OpenSeparateWindow(const QRect& requestedGeometry);

    QWebEngineView* ie_ = nullptr;
    TIEPage* page_ = nullptr;
    TOfflineInterceptor* interceptor_ = nullptr;
    TOwnPage* ownPage_ = nullptr; // made when the first own address is shown
    TOfflineInterceptor* ownInterceptor_ = nullptr;
    TPageCrossing crossing_;
    TPageCrossing crossingBefore_; // before the pending page's navigation began
    QWebEnginePage* pendingPage_ = nullptr; // to come into view with the document it loads
    TNewWindowHandler onNewWindow2_;
    QString hoveredLink_;
    bool bound_ = true;
    bool showingOfflinePage_ = false; // the offline page is loading
    bool reloadWhenOfflinePageShown_ = false; // a reload came before the offline page's end
    QUrl offlinePageUrl_;             // the document the offline page in view stands for
    quint64 loadCount_ = 0; // loads started, to drop stale title answers
};

} // namespace browser
