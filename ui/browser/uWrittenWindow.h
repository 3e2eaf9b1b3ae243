#pragma once
// A window that a page opened blank to write it itself (window.open() followed by
// document.write). Qt WebEngine 6.4 ends the whole process when such a document, never
// loaded from an address, is painted in a view. So the engine's window stays in a page of
// its own that no view shows: the opener's script keeps its handle there (it writes, reads
// and closes the window), and the frame shown to the user shows a copy of that document,
// renewed while it changes, with its scripts off. When the window goes to a web address, the
// frame loads that address itself.

#include <QPointer>
#include <QString>
#include <QTimer>
#include <QWebEnginePage>

class QWebEngineNewWindowRequest;

namespace browser {

class TIEBrowser;

class TWrittenWindow : public QWebEnginePage {
public:
    // Takes the engine's window into a page owned by `frame`, which shows its document.
    static void Adopt(QWebEngineNewWindowRequest& request, TIEBrowser* frame);

protected:
    bool acceptNavigationRequest(const QUrl& url, NavigationType type, bool isMainFrame) override;

private:
    explicit TWrittenWindow(TIEBrowser* frame);

    void CopyDocument();
    void ShowCopy(const QString& html);
    void CloseFrameWindow();

    QPointer<TIEBrowser> frame_;
    QString shown_; // the copy last shown in the frame
    QTimer poll_;
};

} // namespace browser
