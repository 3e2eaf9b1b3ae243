#pragma once

// A separate browser window for a page that asked for a window of its own: a navigation
// bar (back, forward, stop, reload, address) over one browser frame.

#include <QWidget>

class QLineEdit;
class QToolBar;
class QWebEngineProfile;

namespace browser {

class TIEBrowser;

class TBrowserWindow : public QWidget {
    Q_OBJECT

public:
    // A window of its own (Qt::Window) that is deleted when closed; `owner` keeps it
    // until then, so that it goes away with the owner's window.
    TBrowserWindow(QWidget* owner, QWebEngineProfile* profile);

    TIEBrowser* Frame() const { return frame_; }

    QToolBar* NavigationBar = nullptr;
    QLineEdit* Address = nullptr; // the page's address; Enter navigates to what is typed

private:
    void NavigateToTyped();

    TIEBrowser* frame_ = nullptr;
};

} // namespace browser
