#pragma once

// Files the browser pages download: the save dialog, starting in the user's Downloads
// folder; the progress in a panel of the status bar; a message when a download ends.

#include <QObject>
#include <QString>

#include <functional>

class QLabel;
class QStatusBar;
class QWebEngineDownloadRequest;
class QWebEngineProfile;
class QWidget;

// Asks where to save a file, proposing `suggested` (a full path); empty: not saved.
using TSavePathAsker = std::function<QString(QWidget* parent, const QString& suggested)>;
// Tells the user how a download ended.
using TDownloadNotifier = std::function<void(QWidget* parent, const QString& text, bool ok)>;

class TPageDownloads : public QObject {

public:
    // Takes the downloads of `profile`'s pages; the panel goes to `bar`, dialogs and
    // messages belong to `window`.
    TPageDownloads(QWebEngineProfile* profile, QStatusBar* bar, QWidget* window);

    // Replace the save dialog and the message box (tests); each returns the previous one.
    static TSavePathAsker SetSavePathAsker(TSavePathAsker asker);
    static TDownloadNotifier SetNotifier(TDownloadNotifier notifier);

    // Where the save dialog starts: the Downloads folder, else the home folder.
    static QString DownloadFolder();

    QLabel* Panel = nullptr; // the status bar's download panel; hidden while none runs

private:
    void Start(QWebEngineDownloadRequest* download);
    void ShowProgress(const QWebEngineDownloadRequest* download);
    void Finish(const QWebEngineDownloadRequest* download);

    QWidget* window_ = nullptr;
};
