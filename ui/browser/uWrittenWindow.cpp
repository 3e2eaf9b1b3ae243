#include "ui/browser/uWrittenWindow.h"

#include "ui/browser/frBrowserWindow.h"
#include "ui/browser/frIEBrowser.h"
#include "ui/browser/uNewWindowPolicy.h"

#include <QWebEngineNewWindowRequest>
#include <QWebEngineScript>
#include <QWebEngineView>

namespace browser {

namespace {

constexpr int kCopyIntervalMs = 250;

// The document's markup with a content policy that runs none of its scripts (nor its event
// handler attributes) wherever the copy is shown. Runs in the application's script world.
const QString kInertCopyScript = QStringLiteral(R"(
(function () {
    var root = document.documentElement;
    if (!root)
        return '';
    var copy = root.cloneNode(true);
    var head = copy.querySelector('head');
    if (!head) {
        head = document.createElement('head');
        copy.insertBefore(head, copy.firstChild);
    }
    var policy = document.createElement('meta');
    policy.setAttribute('http-equiv', 'Content-Security-Policy');
    policy.setAttribute('content', "script-src 'none'; object-src 'none'");
    head.insertBefore(policy, head.firstChild);
    return '<!DOCTYPE html>' + copy.outerHTML;
})()
)");

bool IsWebAddress(const QUrl& url)
{
    return url.scheme() == QLatin1String("http") || url.scheme() == QLatin1String("https");
}

} // namespace

TWrittenWindow::TWrittenWindow(TIEBrowser* frame)
    : QWebEnginePage(frame->IE()->page()->profile(), frame), frame_(frame)
{
    poll_.setInterval(kCopyIntervalMs);
    connect(&poll_, &QTimer::timeout, this, &TWrittenWindow::CopyDocument);
    connect(this, &QWebEnginePage::loadFinished, this, &TWrittenWindow::CopyDocument);
    connect(this, &QWebEnginePage::windowCloseRequested, this, &TWrittenWindow::CloseFrameWindow);
    poll_.start();
}

void TWrittenWindow::Adopt(QWebEngineNewWindowRequest& request, TIEBrowser* frame)
{
    request.openIn(new TWrittenWindow(frame));
}

bool TWrittenWindow::acceptNavigationRequest(const QUrl& url, NavigationType type, bool isMainFrame)
{
    if (!isMainFrame || IsBlankWindowAddress(url))
        return QWebEnginePage::acceptNavigationRequest(url, type, isMainFrame);
    // Any other document is loaded by the frame itself, where it is safe to show; the
    // written document is over then.
    poll_.stop();
    if (frame_ && IsWebAddress(url))
        frame_->Navigate2(url.toString());
    deleteLater();
    return false;
}

void TWrittenWindow::CopyDocument()
{
    const QPointer<TWrittenWindow> self(this);
    runJavaScript(kInertCopyScript, QWebEngineScript::ApplicationWorld, [self](const QVariant& html) {
        if (self && self->poll_.isActive())
            self->ShowCopy(html.toString());
    });
}

void TWrittenWindow::ShowCopy(const QString& html)
{
    if (!frame_ || html.isEmpty() || html == shown_)
        return;
    shown_ = html;
    frame_->IE()->setHtml(html, QUrl(QStringLiteral("about:blank")));
}

void TWrittenWindow::CloseFrameWindow()
{
    poll_.stop();
    if (!frame_)
        return;
    if (auto* window = qobject_cast<TBrowserWindow*>(frame_->window()))
        window->close();
}

} // namespace browser
