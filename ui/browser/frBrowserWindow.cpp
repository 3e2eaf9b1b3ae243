#include "ui/browser/frBrowserWindow.h"

#include "ui/browser/frIEBrowser.h"

#include <QAction>
#include <QCoreApplication>
#include <QLineEdit>
#include <QToolBar>
#include <QVBoxLayout>
#include <QWebEnginePage>
#include <QWebEngineView>

namespace browser {

namespace {

struct TNavigationCommand {
    QWebEnginePage::WebAction Action;
    const char* ObjectName;
    const char* Text;
    const char* Tip;
};

constexpr TNavigationCommand kCommands[] = {
    {QWebEnginePage::Back, "AcBack", QT_TRANSLATE_NOOP("BrowserWindow", "Back"),
     QT_TRANSLATE_NOOP("BrowserWindow", "Back to the previous page")},
    {QWebEnginePage::Forward, "AcForward", QT_TRANSLATE_NOOP("BrowserWindow", "Forward"),
     QT_TRANSLATE_NOOP("BrowserWindow", "Forward to the next page")},
    {QWebEnginePage::Stop, "AcStop", QT_TRANSLATE_NOOP("BrowserWindow", "Stop"),
     QT_TRANSLATE_NOOP("BrowserWindow", "Stop loading the page")},
};

} // namespace

TBrowserWindow::TBrowserWindow(QWidget* owner, QWebEngineProfile* profile)
    : QWidget(owner, Qt::Window)
{
    setAttribute(Qt::WA_DeleteOnClose);
    frame_ = new TIEBrowser(this, profile);
    QWebEnginePage* page = frame_->IE()->page();

    NavigationBar = new QToolBar(this);
    NavigationBar->setObjectName("NavigationBar");
    for (const TNavigationCommand& command : kCommands) {
        // The page's own actions: it keeps their enabled state.
        QAction* action = page->action(command.Action);
        action->setObjectName(command.ObjectName);
        action->setText(QCoreApplication::translate("BrowserWindow", command.Text));
        action->setToolTip(QCoreApplication::translate("BrowserWindow", command.Tip));
        NavigationBar->addAction(action);
    }
    // The frame's reload, which also knows the offline page.
    QAction* reload =
        NavigationBar->addAction(QCoreApplication::translate("BrowserWindow", "Reload"), frame_, &TIEBrowser::Refresh2);
    reload->setObjectName("AcReload");
    reload->setToolTip(QCoreApplication::translate("BrowserWindow", "Load the page again"));

    Address = new QLineEdit(this);
    Address->setObjectName("Address");
    Address->setPlaceholderText(QCoreApplication::translate("BrowserWindow", "Address"));
    NavigationBar->addWidget(Address);
    connect(Address, &QLineEdit::returnPressed, this, &TBrowserWindow::NavigateToTyped);
    connect(page, &QWebEnginePage::urlChanged, Address,
            [this](const QUrl& url) { Address->setText(url.toDisplayString()); });
    connect(page, &QWebEnginePage::titleChanged, this, &QWidget::setWindowTitle);
    connect(page, &QWebEnginePage::windowCloseRequested, this, &QWidget::close);

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(NavigationBar);
    layout->addWidget(frame_, 1);
}

void TBrowserWindow::NavigateToTyped()
{
    if (frame_->Navigate2(Address->text().trimmed()))
        frame_->FocusDocument();
}

} // namespace browser
