#include "ui/main/uDocumentLoad.h"

#include <algorithm>
#include <exception>
#include <utility>

TDocumentLoad::TDocumentLoad(TDesktop& desktop, QObject* parent) : QObject(parent), FDesktop(desktop) {}

TDocumentLoad::~TDocumentLoad()
{
    if (FThread.joinable())
        FThread.join();
    FDesktop.SetOnChannelLoaded(nullptr);
}

void TDocumentLoad::Start()
{
    FDesktop.SetOnChannelLoaded(
        [this](std::int32_t, std::unique_ptr<TXMLChannel> channel) { channelRead(std::move(channel)); });
    FThread = std::thread([this] { run(); });
}

void TDocumentLoad::run()
{
    try {
        FDesktop.LoadDocumentReportingWhileParsing();
        ended(std::nullopt);
    } catch (const std::exception& error) {
        ended(std::string(error.what()));
    } catch (...) {
        ended(std::string("data.xml could not be read"));
    }
}

void TDocumentLoad::channelRead(std::unique_ptr<TXMLChannel> channel)
{
    const std::lock_guard lock(FMutex);
    FRead.push_back(std::move(channel));
    ++FReadInAll;
    notifyLocked();
}

void TDocumentLoad::ended(std::optional<std::string> error)
{
    const std::lock_guard lock(FMutex);
    FError = std::move(error);
    FEnded = true;
    notifyLocked();
}

void TDocumentLoad::notifyLocked()
{
    FChanged.notify_all();
    if (FProgressPosted)
        return;
    FProgressPosted = true;
    QMetaObject::invokeMethod(
        this,
        [this] {
            {
                const std::lock_guard lock(FMutex);
                FProgressPosted = false;
            }
            emit Progress();
        },
        Qt::QueuedConnection);
}

void TDocumentLoad::WaitForMoreThan(std::size_t count)
{
    std::unique_lock lock(FMutex);
    FChanged.wait(lock, [&] { return FEnded || FReadInAll > count; });
}

void TDocumentLoad::WaitForEnd()
{
    std::unique_lock lock(FMutex);
    FChanged.wait(lock, [&] { return FEnded; });
}

TDocumentLoad::TTaken TDocumentLoad::TakeRead(std::size_t most)
{
    const std::lock_guard lock(FMutex);
    TTaken taken;
    const std::size_t count = std::min(most, FRead.size());
    taken.Channels.reserve(count);
    for (std::size_t i = 0; i < count; ++i) {
        taken.Channels.push_back(std::move(FRead.front()));
        FRead.pop_front();
    }
    taken.Last = FEnded && FRead.empty();
    if (!FRead.empty())
        notifyLocked();
    return taken;
}

std::optional<std::string> TDocumentLoad::Error() const
{
    const std::lock_guard lock(FMutex);
    return FError;
}
