// Saving while the program runs: every change of what data.xml holds is reported to
// DataChanged, and a moment later (SaveSchedule) the channels are copied, a slice per
// pass of the event loop, and written on a thread of their own, so that the window goes
// on. A failed save is shown in the status bar and tried again later; the close still
// saves everything itself (SaveChannels) and reports its own failure.

#include "ui/main/frmRssMain.h"

#include "settings/dm.h"
#include "support/OneInstance.h"
#include "ui/main/uBackgroundSave.h"

#include <QLabel>
#include <QTimer>

#include <algorithm>
#include <exception>

void TfRssMain::CreateBackgroundSave()
{
    FBackgroundSave = new TBackgroundSave(
        FDesktop,
        [this](std::size_t, std::int32_t id) -> const TXMLChannel* {
            const TReadingChannel* channel = FindChannel(id);
            return channel ? &channel->Channel() : nullptr;
        },
        this);
    FBackgroundSave->setObjectName("BackgroundSave");
    connect(FBackgroundSave, &TBackgroundSave::Finished, this, &TfRssMain::BackgroundSaveFinished);
}

void TfRssMain::DataChanged()
{
    SaveSchedule.Changed();
    ArmSaveTimer();
}

void TfRssMain::RoutineDataChanged()
{
    SaveSchedule.RoutineChanged();
    ArmSaveTimer();
}

void TfRssMain::SaveChangesSoon()
{
    SaveSchedule.SaveRequested();
    ArmSaveTimer();
}

bool TfRssMain::BackgroundSaveRunning() const
{
    return FBackgroundSave && FBackgroundSave->Running();
}

QString TfRssMain::SaveFailedText(const QString& error)
{
    return tr("The data cannot be saved: %1").arg(error);
}

// A second instance ends without the close and keeps no state: it never saves.
bool TfRssMain::SavesAllowed() const
{
    return !FBackgroundSavesEnded && (!OneInstance1 || OneInstance1->IsFirstInstance());
}

void TfRssMain::ArmSaveTimer()
{
    const std::optional<std::int64_t> due = SaveSchedule.DueAt();
    // The end of a running save, or of the load of data.xml, arms the timer again.
    if (!due || !SavesAllowed() || BackgroundSaveRunning() || ChannelLoadRunning()) {
        SaveTimer->stop();
        return;
    }
    const std::int64_t wait = std::clamp<std::int64_t>(*due - SaveSchedule.Now(), 0, TSaveSchedule::RetryMs);
    SaveTimer->start(static_cast<int>(wait));
}

void TfRssMain::SaveTimerTimer()
{
    // Before the whole of data.xml is in the tree, a save would write part of it.
    if (!SavesAllowed() || BackgroundSaveRunning() || ChannelLoadRunning())
        return;
    const std::optional<std::int64_t> due = SaveSchedule.DueAt();
    if (!due)
        return;
    if (*due > SaveSchedule.Now()) {
        ArmSaveTimer();
        return;
    }
    // The channels are copied from here on, a slice per pass of the event loop: a change
    // made meanwhile waits for the next save.
    std::vector<std::int32_t> ids;
    ids.reserve(static_cast<size_t>(Reading->ChannelCount()));
    for (const TReadingChannel* channel : Reading->ChannelsInTreeOrder())
        ids.push_back(channel->Id());
    SaveSchedule.Started();
    FBackgroundSave->Start(std::move(ids), Reading->FolderRecords());
}

void TfRssMain::BackgroundSaveFinished(const QString& error)
{
    if (FBackgroundSavesEnded)
        return;
    if (!error.isEmpty()) {
        SaveSchedule.Failed();
        FSaveFailure = SaveFailedText(error);
        StatusText->setText(FSaveFailure);
    } else {
        if (!FSaveFailure.isEmpty() && StatusText->text() == FSaveFailure)
            StatusText->clear();
        FSaveFailure.clear();
        ForgetCarriedLinks();
    }
    ArmSaveTimer();
}

// The carried-over addresses are channels in data.xml now: the settings let go of them,
// or the next start would add them once more.
void TfRssMain::ForgetCarriedLinks()
{
    if (!FCarriedLinksInSettings)
        return;
    try {
        FData.SaveStoredValues();
        FCarriedLinksInSettings = false;
    } catch (const std::exception&) {
        // Tried again after the next save; the close writes the settings as well.
    }
}

std::vector<const TXMLChannel*> TfRssMain::ChannelsInTreeOrder() const
{
    std::vector<const TXMLChannel*> channels;
    channels.reserve(static_cast<size_t>(Reading->ChannelCount()));
    for (const TReadingChannel* channel : Reading->ChannelsInTreeOrder())
        channels.push_back(&channel->Channel());
    return channels;
}

void TfRssMain::EndBackgroundSaves()
{
    FBackgroundSavesEnded = true;
    SaveTimer->stop();
    FBackgroundSave->DropCopy();
}
