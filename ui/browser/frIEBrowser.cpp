#include "ui/browser/frIEBrowser.h"

#include "ui/browser/uPageSettings.h"

#include "ui/browser/frBrowserWindow.h"
#include "ui/browser/frmLogin.h"
#include "ui/browser/uExternalLinks.h"
#include "ui/browser/uViewFocus.h"
#include "ui/browser/uNewWindowPolicy.h"
#include "ui/browser/uOfflinePage.h"
#include "ui/browser/uOwnPages.h"
#include "ui/browser/uWrittenWindow.h"

#include <QAuthenticator>
#include <QAction>
#include <QLayout>
#include <QNetworkProxy>
#include <QWebEngineHistory>
#include <QWebEngineNewWindowRequest>
#include <QWebEnginePage>
#include <QWebEngineProfile>
#include <QWebEngineScript>
#include <QWebEngineSettings>
#include <QWebEngineUrlRequestInfo>
#include <QWebEngineUrlRequestInterceptor>
#include <QWebEngineView>

#include <atomic>
#include <mutex>
#include <utility>

namespace browser {

// Refuses the network requests of one page while it is offline.
class TOfflineInterceptor : public QWebEngineUrlRequestInterceptor {
public:
    using QWebEngineUrlRequestInterceptor::QWebEngineUrlRequestInterceptor;

    bool Offline() const { return offline_.load(); }
    void SetOffline(bool offline) { offline_.store(offline); }

    void interceptRequest(QWebEngineUrlRequestInfo& info) override
    {
        if (!offline_.load() || !IsNetworkScheme(info.requestUrl().scheme()))
            return;
        if (info.resourceType() == QWebEngineUrlRequestInfo::ResourceTypeMainFrame) {
            std::lock_guard lock(mutex_);
            refusedDocument_ = info.requestUrl();
        }
        info.block(true);
    }

    // The address of the last document refused, once; empty when none was since.
    QUrl TakeRefusedDocument()
    {
        std::lock_guard lock(mutex_);
        return std::exchange(refusedDocument_, QUrl());
    }

private:
    static bool IsNetworkScheme(const QString& scheme)
    {
        static const QStringList network{"http", "https", "ws", "wss", "ftp"};
        return network.contains(scheme, Qt::CaseInsensitive);
    }

    std::atomic<bool> offline_{false};
    std::mutex mutex_;
    QUrl refusedDocument_;
};

// The web page of a frame. Each main-frame navigation sets the page up for the document
// it goes to before that document runs anything: the script-free document gets its
// settings, any other the defaults. After a navigation ends (or goes nowhere, as a
// download does) the settings follow the document shown.
class TIEPage : public QWebEnginePage {
public:
    TIEPage(QWebEngineProfile* profile, QObject* parent) : QWebEnginePage(profile, parent)
    {
        ApplySettingsFor(QUrl());
        // The engine asks acceptNavigationRequest about another program's address only
        // after the user's own click or key, a redirect after one included.
        settings()->setUnknownUrlSchemePolicy(QWebEngineSettings::AllowUnknownUrlSchemesFromUserInteraction);
        connect(this, &QWebEnginePage::urlChanged, this, [this](const QUrl& url) {
            EndFollowedLink();
            ApplySettingsFor(url);
        });
        connect(this, &QWebEnginePage::loadFinished, this, [this] {
            EndFollowedLink();
            ApplySettingsFor(url());
        });
    }

    // The user clicked a link of an own page that this page now loads: the engine counts
    // the load as the program's, not the user's, so until its document commits another
    // program's address that it redirects to comes to acceptNavigationRequest as well,
    // which asks the user. The page's own scripts run only after the commit.
    void FollowLinkOfTheUser()
    {
        settings()->setUnknownUrlSchemePolicy(QWebEngineSettings::AllowAllUnknownUrlSchemes);
    }

    // Told (within the navigation's question) when an address of another program was refused.
    void SetOnOtherProgram(std::function<void()> handler) { onOtherProgram_ = std::move(handler); }

    const QString& ScriptFreeFile() const { return scriptFreeFile_; }
    void SetScriptFreeFile(const QString& filePath)
    {
        scriptFreeFile_ = filePath;
        ApplySettingsFor(url());
    }

protected:
    bool acceptNavigationRequest(const QUrl& url, NavigationType type, bool isMainFrame) override
    {
        // The program's own pages are shown by their own pages only (TIEBrowser::Load); a
        // web document does not lead there.
        if (IsOwnAddress(url))
            return false;
        if (!IsEngineScheme(url.scheme())) {
            // Never handed on by the engine: the user is asked first.
            if (onOtherProgram_)
                onOtherProgram_();
            // The frame owns the page; its view may show the frame's own page meanwhile.
            if (auto* frame = qobject_cast<QWidget*>(parent()))
                OfferExternalLinkLater(frame, url);
            return false;
        }
        if (isMainFrame)
            ApplySettingsFor(url);
        return QWebEnginePage::acceptNavigationRequest(url, type, isMainFrame);
    }

private:
    void EndFollowedLink()
    {
        settings()->setUnknownUrlSchemePolicy(QWebEngineSettings::AllowUnknownUrlSchemesFromUserInteraction);
    }

    void ApplySettingsFor(const QUrl& url)
    {
        ApplyDocumentSettings(settings(), IsLocalFile(url, scriptFreeFile_));
    }

    QString scriptFreeFile_;
    std::function<void()> onOtherProgram_;
};

namespace {

// The title of the top-level document when it is an HTML document, null otherwise.
// Runs in the application's own script world, out of the page scripts' reach.
const QString kDocumentTitleScript =
    QStringLiteral("(document instanceof HTMLDocument) ? document.title : null");

constexpr QSize kSeparateWindowSize{900, 650};

// The engine names only the host of a proxy that asks for a login; the application
// proxy on that host gives the port.
QString ProxyName(const QString& host)
{
    const QNetworkProxy proxy = QNetworkProxy::applicationProxy();
    if (proxy.type() == QNetworkProxy::NoProxy || proxy.hostName().compare(host, Qt::CaseInsensitive) != 0)
        return host;
    return host + QLatin1Char(':') + QString::number(proxy.port());
}

} // namespace

TIEBrowser::TIEBrowser(QWidget* parent, QWebEngineProfile* profile)
    : TBrowser(parent)
{
    ie_ = new QWebEngineView(this);
    // The pages belong to the frame: the view deletes a page of its own when it is given
    // the other one.
    page_ = new TIEPage(profile ? profile : QWebEngineProfile::defaultProfile(), this);
    page_->SetOnOtherProgram([this] { StayAfterOtherProgramsAddress(); });
    interceptor_ = new TOfflineInterceptor(page_);
    page_->setUrlRequestInterceptor(interceptor_);
    // Images load and media play without waiting for a click; scripts follow the document
    // (TIEPage).
    page_->settings()->setAttribute(QWebEngineSettings::AutoLoadImages, true);
    page_->settings()->setAttribute(QWebEngineSettings::PlaybackRequiresUserGesture, false);
    ie_->setPage(page_);
    layout()->addWidget(ie_);
    new TViewFocusKeeper(ie_);
    BindPage(page_);
}

TIEBrowser::~TIEBrowser()
{
    // The page answers pending script calls while it is destroyed: unbind first, so
    // that those answers find the frame unbound.
    UnbindNotifications();
    delete ie_;
    ie_ = nullptr;
}

void TIEBrowser::BindPage(QWebEnginePage* page)
{
    // The state and the document's notifications come from the page in view. The page that
    // is to come into view comes when its document commits, or when its load fails.
    const auto inView = [this, page] { return ie_ && ie_->page() == page; };
    const auto showIfComing = [this, page] {
        if (pendingPage_ == page)
            ShowPage(page);
    };
    QAction* back = page->action(QWebEnginePage::Back);
    QAction* forward = page->action(QWebEnginePage::Forward);
    connect(back, &QAction::changed, this, [this, inView] {
        if (inView())
            RecordNavigationState();
    });
    connect(forward, &QAction::changed, this, [this, inView] {
        if (inView())
            RecordNavigationState();
    });
    connect(page, &QWebEnginePage::urlChanged, this, [this, inView, showIfComing](const QUrl& url) {
        showIfComing();
        if (!inView())
            return;
        // The page in view changes while the offline page is on its way: that is no
        // document of the user's.
        if (pendingPage_ != ownPage_ && RefusedDocumentOf(url) != offlinePageUrl_)
            ForgetOfflinePage();
        RecordNavigationState();
        emit LocationChange(this, ShownAddress(url));
    });
    connect(page, &QWebEnginePage::loadStarted, this, [this, inView, page] {
        if (inView() || pendingPage_ == page)
            ++loadCount_;
    });
    connect(page, &QWebEnginePage::loadFinished, this, [this, page, inView, showIfComing](bool ok) {
        // A document refused offline does not come into view: the offline page comes instead.
        const QUrl refused = ok || page != page_ ? QUrl() : interceptor_->TakeRefusedDocument();
        if (!refused.isEmpty()) {
            if (inView() || pendingPage_ == page)
                ShowOfflinePage(refused);
            return;
        }
        showIfComing();
        if (!inView())
            return;
        RecordNavigationState();
        if (ok)
            KeepLoginsThatWorked(this);
        // Our offline page is no navigation of the user's: only its title is taken.
        if (!std::exchange(showingOfflinePage_, false))
            emit NavigateComplete2(this, ie_->page()->url(), ok);
        else if (std::exchange(reloadWhenOfflinePageShown_, false)) {
            LoadRefusedDocument();
            return;
        }
        IEDocumentComplete(ok);
    });
    connect(page, &QWebEnginePage::linkHovered, this, [this](const QString& url) {
        hoveredLink_ = url;
        emit StatusTextChange(this, url);
    });
    if (page == ownPage_)
        connect(page, &QWebEnginePage::newWindowRequested, this,
                [this](QWebEngineNewWindowRequest& request) { OwnPageNewWindow(request); });
    else
        connect(page, &QWebEnginePage::newWindowRequested, this,
                [this](QWebEngineNewWindowRequest& request) { IENewWindow(request); });
    connect(page, &QWebEnginePage::authenticationRequired, this,
            [this](const QUrl& url, QAuthenticator* authenticator) {
        AnswerLogin(this, {url, authenticator->realm(), QString()}, authenticator);
    });
    connect(page, &QWebEnginePage::proxyAuthenticationRequired, this,
            [this](const QUrl& url, QAuthenticator* authenticator, const QString& proxyHost) {
        AnswerLogin(this, {url, authenticator->realm(), ProxyName(proxyHost)}, authenticator);
    });
}

void TIEBrowser::UnbindNotifications()
{
    bound_ = false;
    onNewWindow2_ = nullptr;
    for (QWebEnginePage* page : {static_cast<QWebEnginePage*>(page_), static_cast<QWebEnginePage*>(ownPage_)}) {
        if (!page)
            continue;
        page->action(QWebEnginePage::Back)->disconnect(this);
        page->action(QWebEnginePage::Forward)->disconnect(this);
        page->disconnect(this);
    }
    disconnect(this, &TBrowser::StateChange, nullptr, nullptr);
    disconnect(this, &TBrowser::PageComplete, nullptr, nullptr);
    disconnect(this, &TIEBrowser::NavigateComplete2, nullptr, nullptr);
    disconnect(this, &TIEBrowser::StatusTextChange, nullptr, nullptr);
    disconnect(this, &TIEBrowser::LocationChange, nullptr, nullptr);
}

void TIEBrowser::RecordNavigationState()
{
    QWebEnginePage* page = ie_->page();
    IECommandStateChange(CSC_NAVIGATEFORWARD, page->action(QWebEnginePage::Forward)->isEnabled() || CrossForward());
    IECommandStateChange(CSC_NAVIGATEBACK, page->action(QWebEnginePage::Back)->isEnabled() || CrossBack());
}

TOwnPage* TIEBrowser::OwnPage()
{
    if (ownPage_)
        return ownPage_;
    ownPage_ = new TOwnPage(this);
    ownInterceptor_ = new TOfflineInterceptor(ownPage_);
    ownInterceptor_->SetOffline(interceptor_->Offline());
    ownPage_->setUrlRequestInterceptor(ownInterceptor_);
    ownPage_->SetOnLeave([this](const QUrl& url) { FollowFromOwnPage(url); });
    BindPage(ownPage_);
    return ownPage_;
}

void TIEBrowser::Load(const QUrl& url)
{
    QWebEnginePage* target = IsOwnAddress(url) ? static_cast<QWebEnginePage*>(OwnPage()) : page_;
    if (pendingPage_ != target)
        DropPendingPage();
    if (target != ie_->page()) {
        // Back on the new page's entry returns to the document in view now, which stays in
        // view until the new one commits.
        const QWebEngineHistory* history = target->history();
        const int toIndex = history->count() == 0 ? 0 : history->currentItemIndex() + 1;
        crossingBefore_ = crossing_;
        // A page that has shown nothing yet (a new tab) is no way back.
        const bool fromADocument = ie_->page()->history()->count() > 0;
        crossing_ = fromADocument ? TPageCrossing{ie_->page(), target, toIndex, false} : TPageCrossing{};
        pendingPage_ = target;
    } else if (crossing_.Returned && target == crossing_.From) {
        // A new document where Back had returned to: the way forward is gone.
        crossing_ = {};
    }
    target->load(url);
}

void TIEBrowser::DropPendingPage()
{
    if (QWebEnginePage* pending = std::exchange(pendingPage_, nullptr))
        pending->triggerAction(QWebEnginePage::Stop);
}

void TIEBrowser::StayAfterOtherProgramsAddress()
{
    // The web page was to come into view with a document that turned out to be another
    // program's address: the document in view stays, as a browser's page stays when one of
    // its links goes to another program.
    if (pendingPage_ != page_)
        return;
    pendingPage_ = nullptr;
    crossing_ = crossingBefore_;
}

void TIEBrowser::ShowPage(QWebEnginePage* page)
{
    if (pendingPage_ == page)
        pendingPage_ = nullptr;
    if (ie_->page() == page)
        return;
    ie_->page()->triggerAction(QWebEnginePage::Stop);
    ie_->setPage(page);
    ++loadCount_;
    RecordNavigationState();
    emit LocationChange(this, ShownAddress(page->url()));
    // The document in view changed without a navigation: its title becomes the caption.
    if (!page->url().isEmpty() && !page->isLoading())
        IEDocumentComplete(true);
}

void TIEBrowser::FollowFromOwnPage(const QUrl& url)
{
    if (!bound_ || IsScriptAddress(url.toString()))
        return;
    ForgetOfflinePage();
    if (!IsOwnAddress(url))
        page_->FollowLinkOfTheUser();
    Load(url);
}

void TIEBrowser::OwnPageNewWindow(QWebEngineNewWindowRequest& request)
{
    // No window of the own pages' profile is made: the address goes to the owner's new
    // page, or else to this frame's web page, as a followed link does.
    const QUrl url = request.requestedUrl();
    const TNewWindowVerdict verdict = JudgeNewWindow(url, request.isUserInitiated());
    if (verdict == TNewWindowVerdict::OfferExternally)
        OfferExternalLinkLater(this, url);
    if (verdict != TNewWindowVerdict::Open)
        return; // nothing writes into a window of an own page
    TNewWindowRequest asked;
    asked.Url = url;
    asked.FromLink = request.isUserInitiated() && !hoveredLink_.isEmpty();
    TIEBrowser* target = onNewWindow2_ ? onNewWindow2_(*this, asked) : nullptr;
    if (target)
        target->FollowFromOwnPage(url);
    else
        FollowFromOwnPage(url);
}

bool TIEBrowser::CrossBack() const
{
    return crossing_.To && !crossing_.Returned && ie_->page() == crossing_.To
        && crossing_.To->history()->currentItemIndex() == crossing_.ToIndex;
}

bool TIEBrowser::CrossForward() const
{
    return crossing_.From && crossing_.Returned && ie_->page() == crossing_.From
        && !crossing_.From->history()->canGoForward();
}

void TIEBrowser::ShowOfflinePage(const QUrl& refused)
{
    // An own page, so that nothing of the refused address (it is in the page's text) runs.
    ProvideOfflinePage();
    showingOfflinePage_ = true;
    offlinePageUrl_ = refused;
    Load(OfflinePageAddress(refused));
    emit NavigateComplete2(this, refused, false);
}

QUrl TIEBrowser::ShownAddress(const QUrl& url)
{
    const QUrl refused = RefusedDocumentOf(url);
    return refused.isEmpty() ? url : refused;
}

void TIEBrowser::ForgetOfflinePage()
{
    showingOfflinePage_ = false;
    reloadWhenOfflinePageShown_ = false;
    offlinePageUrl_.clear();
}

void TIEBrowser::LoadRefusedDocument()
{
    const QUrl refused = offlinePageUrl_;
    ForgetOfflinePage();
    Load(refused);
}

void TIEBrowser::IEDocumentComplete(bool /*ok*/)
{
    if (!TabSheet())
        return;
    const quint64 load = loadCount_;
    const QUrl url = ShownAddress(ie_->page()->url());
    const QPointer<TIEBrowser> self(this);
    ie_->page()->runJavaScript(kDocumentTitleScript, QWebEngineScript::ApplicationWorld,
                               [self, load, url](const QVariant& title) {
        // A frame being destroyed, a newer load, or no HTML document: the caption stays.
        if (!self || !self->bound_ || self->loadCount_ != load)
            return;
        if (title.typeId() != QMetaType::QString)
            return;
        self->CompleteDocument(title.toString(), url);
    });
}

void TIEBrowser::IENewWindow(QWebEngineNewWindowRequest& request)
{
    const QUrl url = request.requestedUrl();
    const TNewWindowVerdict verdict = JudgeNewWindow(url, request.isUserInitiated());
    if (verdict == TNewWindowVerdict::OfferExternally)
        OfferExternalLinkLater(this, url);
    if (verdict != TNewWindowVerdict::Open && verdict != TNewWindowVerdict::OpenBlank)
        return; // the engine drops the window

    TNewWindowRequest asked;
    asked.Url = url;
    asked.FromLink = request.isUserInitiated() && !hoveredLink_.isEmpty();
    TIEBrowser* target = onNewWindow2_ ? onNewWindow2_(*this, asked) : nullptr;
    if (!target || !target->ie_)
        target = OpenSeparateWindow(request.requestedGeometry());
    if (verdict == TNewWindowVerdict::OpenBlank) {
        TWrittenWindow::Adopt(request, target);
        return;
    }
    // The frame loads the address itself instead of taking the engine's window: the opener
    // may write into that window before the address has loaded, and the engine ends the
    // process when such a document is painted (see TWrittenWindow). The new page thus has no
    // opener, as a link with target=_blank has none in browsers either.
    target->Navigate2(url.toString(QUrl::FullyEncoded));
}

QWebEngineProfile* TIEBrowser::WebProfile() const
{
    return page_->profile();
}

TIEBrowser* TIEBrowser::OpenSeparateWindow(const QRect& requestedGeometry)
{
    // A window of its own, owned by this frame's top-level window so that it goes
    // away with the program.
    auto* window = new TBrowserWindow(this->window(), page_->profile());
    window->Frame()->SetScriptFreeDocument(ScriptFreeDocument());
    window->resize(requestedGeometry.isEmpty() ? kSeparateWindowSize : requestedGeometry.size());
    window->show();
    return window->Frame();
}

bool TIEBrowser::IsScriptAddress(const QString& address)
{
    QString text = address;
    text.remove(QLatin1Char('\t')).remove(QLatin1Char('\r')).remove(QLatin1Char('\n'));
    qsizetype start = 0;
    while (start < text.size() && text.at(start).unicode() <= 32)
        ++start;
    const QStringView rest = QStringView(text).mid(start);
    return rest.startsWith(u"javascript:", Qt::CaseInsensitive)
        || rest.startsWith(u"vbscript:", Qt::CaseInsensitive);
}

bool TIEBrowser::Navigate2(const QString& address)
{
    if (IsScriptAddress(address))
        return false;
    const QUrl url = QUrl::fromUserInput(address);
    if (!url.isValid() || IsScriptAddress(url.toString()))
        return false;
    ForgetOfflinePage();
    Load(url);
    return true;
}

bool TIEBrowser::ShowsOwnPage() const
{
    return ownPage_ && ie_->page() == ownPage_;
}

QString TIEBrowser::ScriptFreeDocument() const
{
    return page_->ScriptFreeFile();
}

void TIEBrowser::SetScriptFreeDocument(const QString& filePath)
{
    page_->SetScriptFreeFile(filePath);
}

bool TIEBrowser::GoBack()
{
    DropPendingPage();
    if (CrossBack()) {
        ForgetOfflinePage();
        crossing_.Returned = true;
        ShowPage(crossing_.From);
        return true;
    }
    if (!ie_->page()->history()->canGoBack())
        return false;
    ForgetOfflinePage();
    ie_->page()->triggerAction(QWebEnginePage::Back);
    return true;
}

bool TIEBrowser::GoForward()
{
    DropPendingPage();
    if (CrossForward()) {
        ForgetOfflinePage();
        crossing_.Returned = false;
        ShowPage(crossing_.To);
        return true;
    }
    if (!ie_->page()->history()->canGoForward())
        return false;
    ForgetOfflinePage();
    ie_->page()->triggerAction(QWebEnginePage::Forward);
    return true;
}

QUrl TIEBrowser::HomePageUrl()
{
    const QString configured = qEnvironmentVariable("WWW_HOME");
    if (!configured.trimmed().isEmpty() && !IsScriptAddress(configured)) {
        const QUrl url = QUrl::fromUserInput(configured);
        if (url.isValid())
            return url;
    }
    return QUrl(QStringLiteral("about:blank"));
}

void TIEBrowser::GoHome()
{
    ForgetOfflinePage();
    Load(HomePageUrl());
}

void TIEBrowser::Refresh2()
{
    // The offline page stands for the refused document: that one is asked for again, once
    // the offline page has ended loading (its end would otherwise pass for the document's).
    if (offlinePageUrl_.isEmpty() && ShowsOwnPage())
        offlinePageUrl_ = RefusedDocumentOf(ownPage_->url()); // come back to by Back or Forward
    if (!offlinePageUrl_.isEmpty()) {
        if (showingOfflinePage_)
            reloadWhenOfflinePageShown_ = true;
        else
            LoadRefusedDocument();
        return;
    }
    ie_->page()->triggerAction(QWebEnginePage::Reload);
}

void TIEBrowser::Stop()
{
    DropPendingPage();
    ie_->page()->triggerAction(QWebEnginePage::Stop);
}

QString TIEBrowser::LocationURL() const
{
    // For the offline page, the refused document: the one that Refresh2 loads.
    return ShownAddress(ie_->page()->url()).toString();
}

bool TIEBrowser::Offline() const
{
    return interceptor_->Offline();
}

void TIEBrowser::SetOffline(bool offline)
{
    interceptor_->SetOffline(offline);
    if (ownInterceptor_)
        ownInterceptor_->SetOffline(offline);
    // Offline, the offline page stands in for the engine's error page.
    page_->settings()->setAttribute(QWebEngineSettings::ErrorPageEnabled, !offline);
    interceptor_->TakeRefusedDocument();
}

void TIEBrowser::FocusDocument()
{
    ie_->setFocus(Qt::OtherFocusReason);
}

} // namespace browser
