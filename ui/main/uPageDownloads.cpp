#include "ui/main/uPageDownloads.h"

#include <QApplication>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QLabel>
#include <QLocale>
#include <QMessageBox>
#include <QStandardPaths>
#include <QStatusBar>
#include <QWebEngineDownloadRequest>
#include <QWebEngineProfile>

#include <utility>

namespace {

QString AskWithDialog(QWidget* parent, const QString& suggested)
{
    return QFileDialog::getSaveFileName(parent, QCoreApplication::translate("PageDownloads", "Save file"), suggested);
}

// A message box that does not stop the program: downloads end at any time.
void NotifyWithMessageBox(QWidget* parent, const QString& text, bool ok)
{
    auto* box = new QMessageBox(ok ? QMessageBox::Information : QMessageBox::Warning,
                                QApplication::applicationDisplayName(), text, QMessageBox::Ok, parent);
    box->setAttribute(Qt::WA_DeleteOnClose);
    box->setModal(false);
    box->show();
}

TSavePathAsker& Asker()
{
    static TSavePathAsker asker = AskWithDialog;
    return asker;
}

TDownloadNotifier& Notifier()
{
    static TDownloadNotifier notifier = NotifyWithMessageBox;
    return notifier;
}

QString FileName(const QWebEngineDownloadRequest* download)
{
    return download->downloadFileName();
}

} // namespace

TPageDownloads::TPageDownloads(QWebEngineProfile* profile, QStatusBar* bar, QWidget* window)
    : QObject(window)
    , window_(window)
{
    Panel = new QLabel(bar);
    Panel->setObjectName("DownloadPanel");
    Panel->hide();
    bar->addPermanentWidget(Panel);
    connect(profile, &QWebEngineProfile::downloadRequested, this, &TPageDownloads::Start);
}

TSavePathAsker TPageDownloads::SetSavePathAsker(TSavePathAsker asker)
{
    return std::exchange(Asker(), asker ? std::move(asker) : TSavePathAsker(AskWithDialog));
}

TDownloadNotifier TPageDownloads::SetNotifier(TDownloadNotifier notifier)
{
    return std::exchange(Notifier(), notifier ? std::move(notifier) : TDownloadNotifier(NotifyWithMessageBox));
}

QString TPageDownloads::DownloadFolder()
{
    const QString folder = QStandardPaths::writableLocation(QStandardPaths::DownloadLocation);
    return folder.isEmpty() ? QDir::homePath() : folder;
}

void TPageDownloads::Start(QWebEngineDownloadRequest* download)
{
    const QString suggested = QDir(DownloadFolder()).filePath(download->suggestedFileName());
    const QString path = Asker()(window_, suggested);
    if (path.isEmpty()) {
        download->cancel();
        return;
    }
    const QFileInfo target(path);
    download->setDownloadDirectory(target.absolutePath());
    download->setDownloadFileName(target.fileName());
    connect(download, &QWebEngineDownloadRequest::receivedBytesChanged, this,
            [this, download] { ShowProgress(download); });
    connect(download, &QWebEngineDownloadRequest::isFinishedChanged, this, [this, download] {
        if (download->isFinished())
            Finish(download);
    });
    download->accept();
    ShowProgress(download);
}

void TPageDownloads::ShowProgress(const QWebEngineDownloadRequest* download)
{
    const qint64 total = download->totalBytes();
    const QString done = total > 0
        ? QStringLiteral("%1 %").arg(download->receivedBytes() * 100 / total)
        : QLocale().formattedDataSize(download->receivedBytes());
    Panel->setText(QCoreApplication::translate("PageDownloads", "Downloading %1: %2").arg(FileName(download), done));
    Panel->show();
}

void TPageDownloads::Finish(const QWebEngineDownloadRequest* download)
{
    Panel->hide();
    const QString path = QDir(download->downloadDirectory()).filePath(FileName(download));
    switch (download->state()) {
    case QWebEngineDownloadRequest::DownloadCompleted:
        Notifier()(window_,
                   QCoreApplication::translate("PageDownloads", "The file %1 is downloaded.")
                       .arg(QDir::toNativeSeparators(path)),
                   true);
        break;
    case QWebEngineDownloadRequest::DownloadInterrupted:
        Notifier()(window_, QCoreApplication::translate("PageDownloads", "The file %1 could not be downloaded: %2")
                                .arg(QDir::toNativeSeparators(path), download->interruptReasonString()),
                   false);
        break;
    default: // cancelled: the user knows
        break;
    }
}
