#pragma once

// What the main window needs to know about any browser page: the tab page whose
// caption it keeps, the back/forward state and the notifications about them.

#include <QString>
#include <QUrl>
#include <QWidget>

namespace browser {

// Command identifiers of a command-state notification.
inline constexpr int CSC_UPDATECOMMANDS = -1;
inline constexpr int CSC_NAVIGATEFORWARD = 1;
inline constexpr int CSC_NAVIGATEBACK = 2;

// The first caption of a new tab page, until its document completes.
QString LoadingCaption();   // "Načítám..."
// The caption of a page whose document has no title.
QString UntitledCaption();  // "Bez názvu"

// The longest caption taken from a title; a longer one is cut and gets "...".
inline constexpr int MaxCaptionChars = 20;

// The tab caption for a document title: characters 0..32 trimmed from both ends,
// "Bez názvu" when nothing is left, the first 20 characters plus "..." when longer.
// Characters are counted as code points, so none is cut in half.
QString TabCaptionFromTitle(const QString& title);

// A tab page whose caption a frame keeps. The owner implements it over its tab
// strip (for example by finding the frame's tab index and setting the tab text).
class TTabSheet {
public:
    virtual void SetCaption(const QString& caption) = 0;

protected:
    ~TTabSheet() = default;
};

// A browser page: a container that fills its parent.
class TBrowser : public QWidget {
    Q_OBJECT

public:
    explicit TBrowser(QWidget* parent = nullptr);

    // The tab page whose caption this frame keeps; not owned. Nothing detaches the
    // frame: completed documents then touch no caption and report nothing.
    TTabSheet* TabSheet() const { return tabSheet_; }
    void SetTabSheet(TTabSheet* sheet) { tabSheet_ = sheet; }

    bool CanGoBack() const { return canGoBack_; }
    bool CanGoForward() const { return canGoForward_; }

signals:
    // Each time CanGoBack or CanGoForward is recorded, changed or not.
    void StateChange(browser::TBrowser* frame);
    // After the tab caption has been set for a completed document.
    void PageComplete(browser::TBrowser* frame, const QUrl& url);

protected:
    // Records one command-state notification (see CSC_*); others are ignored.
    void RecordCommandState(int command, bool enable);
    // Sets the tab caption from the document title and reports the completed page.
    void CompleteDocument(const QString& title, const QUrl& url);

private:
    TTabSheet* tabSheet_ = nullptr;
    bool canGoForward_ = false;
    bool canGoBack_ = false;
};

} // namespace browser
