#include "ui/main/uBackgroundSave.h"

#include <QElapsedTimer>
#include <QTimer>

#include <exception>
#include <utility>

TBackgroundSave::TBackgroundSave(TDesktop& desktop, TFindChannel findChannel, QObject* parent)
    : QObject(parent), FDesktop(desktop), FFindChannel(std::move(findChannel)), FCopyTimer(new QTimer(this))
{
    // The next slice comes at the next pass of the event loop, after what waited meanwhile.
    FCopyTimer->setInterval(0);
    FCopyTimer->setSingleShot(true);
    connect(FCopyTimer, &QTimer::timeout, this, &TBackgroundSave::copySlice);
}

TBackgroundSave::~TBackgroundSave()
{
    DropCopy();
    WaitForWrite();
}

void TBackgroundSave::Start(std::vector<std::int32_t> channelIds, std::vector<TFolderRecord> folders)
{
    Q_ASSERT(!FRunning);
    WaitForWrite();
    FRunning = true;
    FIds = std::move(channelIds);
    FFolders = std::move(folders);
    FCopied = 0;
    FCopies.clear();
    FCopies.reserve(FIds.size());
    copySlice();
}

void TBackgroundSave::copySlice()
{
    QElapsedTimer slice;
    slice.start();
    while (FCopied < FIds.size() && slice.elapsed() < CopySliceMs) {
        if (const TXMLChannel* channel = FFindChannel(FCopied, FIds[FCopied]))
            FCopies.push_back(channel->Clone());
        ++FCopied;
    }
    if (FCopied < FIds.size())
        FCopyTimer->start();
    else
        write();
}

void TBackgroundSave::write()
{
    FIds.clear();
    FThread = std::thread([this, channels = std::move(FCopies), folders = std::move(FFolders)]() mutable {
        QString error;
        try {
            std::vector<const TXMLChannel*> written;
            written.reserve(channels.size());
            for (const auto& channel : channels)
                written.push_back(channel.get());
            FDesktop.SaveDocument(written, std::move(folders));
        } catch (const std::exception& failure) {
            error = QString::fromStdString(failure.what());
            if (error.isEmpty())
                error = QStringLiteral("data.xml");
        }
        QMetaObject::invokeMethod(this, [this, error] { ended(error); }, Qt::QueuedConnection);
    });
    FCopies.clear();
    FFolders.clear();
}

bool TBackgroundSave::Copying() const
{
    return FCopyTimer->isActive();
}

void TBackgroundSave::WaitForWrite()
{
    if (FThread.joinable())
        FThread.join();
}

void TBackgroundSave::DropCopy()
{
    if (!Copying())
        return;
    FCopyTimer->stop();
    FIds.clear();
    FCopies.clear();
    FRunning = false;
}

void TBackgroundSave::ended(const QString& error)
{
    WaitForWrite();
    FRunning = false;
    emit Finished(error);
}
