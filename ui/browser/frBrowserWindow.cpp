#include "ui/browser/frBrowserWindow.h"

#include "ui/browser/frIEBrowser.h"

#include <QAction>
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
    {QWebEnginePage::Back, "AcBack", "Zpět", "Zpět na předchozí stránku"},
    {QWebEnginePage::Forward, "AcForward", "Vpřed", "Vpřed na následující stránku"},
    {QWebEnginePage::Stop, "AcStop", "Zastavit", "Zastavit načítání stránky"},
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
        action->setText(QString::fromUtf8(command.Text));
        action->setToolTip(QString::fromUtf8(command.Tip));
        NavigationBar->addAction(action);
    }
    // The frame's reload, which also knows the offline page.
    QAction* reload = NavigationBar->addAction(QStringLiteral("Obnovit"), frame_, &TIEBrowser::Refresh2);
    reload->setObjectName("AcReload");
    reload->setToolTip(QStringLiteral("Načíst stránku znovu"));

    Address = new QLineEdit(this);
    Address->setObjectName("Address");
    Address->setPlaceholderText(QStringLiteral("Adresa"));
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
