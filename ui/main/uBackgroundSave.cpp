#include "ui/main/uBackgroundSave.h"

#include <exception>
#include <utility>

TBackgroundSave::TBackgroundSave(TDesktop& desktop, QObject* parent) : QObject(parent), FDesktop(desktop) {}

TBackgroundSave::~TBackgroundSave()
{
    WaitForEnd();
}

void TBackgroundSave::Start(std::vector<std::unique_ptr<TXMLChannel>> channels)
{
    Q_ASSERT(!FRunning);
    WaitForEnd();
    FRunning = true;
    FThread = std::thread([this, channels = std::move(channels)] {
        QString error;
        try {
            std::vector<const TXMLChannel*> written;
            written.reserve(channels.size());
            for (const auto& channel : channels)
                written.push_back(channel.get());
            FDesktop.SaveDocument(written);
        } catch (const std::exception& failure) {
            error = QString::fromStdString(failure.what());
            if (error.isEmpty())
                error = QStringLiteral("data.xml");
        }
        QMetaObject::invokeMethod(this, [this, error] { ended(error); }, Qt::QueuedConnection);
    });
}

void TBackgroundSave::WaitForEnd()
{
    if (FThread.joinable())
        FThread.join();
}

void TBackgroundSave::ended(const QString& error)
{
    WaitForEnd();
    FRunning = false;
    emit Finished(error);
}
