// The OPML commands of the main window: importing the feeds of an OPML file as new
// channels in the file's folders, and exporting every channel, in its folder, into an
// OPML file.

#include "ui/main/frmRssMain.h"

#include "store/uAddressLogin.h"
#include "store/uFolderTree.h"
#include "store/uOpml.h"
#include "ui/dialogs/uDlgMessages.h"
#include "ui/main/uErrorDisplay.h"
#include "ui/main/uFeedLogins.h"
#include "ui/main/uOpmlFiles.h"
#include "ui/main/uQueueGauge.h"

#include <QFile>
#include <QStringList>

namespace {

std::string localPath(const QString& path)
{
    return QFile::encodeName(path).toStdString();
}

QString addedText(int added)
{
    return TfRssMain::tr("Added %n channel(s)", nullptr, added);
}

// Ends the busy cursor also when the import is left by an error.
class TBusyCursor {
public:
    explicit TBusyCursor(TfRssMain& window) : FWindow(window) { FWindow.BeginWaitCursor(); }
    ~TBusyCursor() { FWindow.EndWaitCursor(); }
    TBusyCursor(const TBusyCursor&) = delete;
    TBusyCursor& operator=(const TBusyCursor&) = delete;

private:
    TfRssMain& FWindow;
};

std::vector<std::string> subscribedAddresses(const TReadingModel& model)
{
    std::vector<std::string> addresses;
    for (const TReadingChannel* channel : model.ChannelsInTreeOrder())
        addresses.push_back(channel->Channel().RssLink());
    return addresses;
}

} // namespace

void TfRssMain::AcImportOpmlExecute()
{
    const QString path = ChooseOpmlFile(this, TOpmlFileAction::Import);
    if (!path.isEmpty())
        ImportOpmlFile(path);
}

void TfRssMain::AcExportOpmlExecute()
{
    const QString path = ChooseOpmlFile(this, TOpmlFileAction::Export);
    if (!path.isEmpty())
        ExportOpmlFile(path);
}

bool TfRssMain::ImportOpmlFile(const QString& path, const std::vector<std::string>& intoFolder)
{
    TOpmlList list;
    try {
        TBusyCursor busy(*this);
        list = ReadOpmlFile(localPath(path));
    } catch (const EOpmlError& error) {
        ShowErrorMessage(tr("The file \"%1\" cannot be imported as OPML:\n%2")
                             .arg(path, QString::fromStdString(error.what())));
        return false;
    }
    // Logins written into the addresses go to the kept logins; the channels are compared
    // and stored by their addresses without them.
    for (TOpmlOutline& outline : list.Outlines) {
        outline.XmlUrl = FeedLogins->KeepAddressLogin(outline.XmlUrl);
        outline.HtmlUrl = AddressWithoutLogin(outline.HtmlUrl);
    }
    const TOpmlSelection selection = SelectNewChannels(list, subscribedAddresses(*Reading), intoFolder);
    {
        TBusyCursor busy(*this);
        ApplyProxyValues();
        // One repaint for the whole batch: thousands of rows may arrive at once.
        const bool updates = RssTree->updatesEnabled();
        RssTree->setUpdatesEnabled(false);
        for (const TOpmlOutline& outline : selection.NewChannels)
            AddChannel(ChannelFromOutline(outline));
        RssTree->setUpdatesEnabled(updates);
        // Empty folders of the file too.
        const std::size_t foldersBefore = Reading->Folders().size();
        for (const TFolderPath& folder : selection.Folders)
            Reading->EnsureFolderPath(folder);
        if (Reading->Folders().size() != foldersBefore)
            DataChanged();
        if (!selection.NewChannels.empty())
            QueueGauge->setEnabled(true);
        UpdateActionStates();
    }
    ShowMessage(this, OpmlImportSummary(static_cast<int>(selection.NewChannels.size()), selection.Skipped));
    return true;
}

bool TfRssMain::ExportOpmlFile(const QString& path)
{
    std::vector<TOpmlOutline> outlines;
    for (const TReadingChannel* channel : Reading->ChannelsInTreeOrder())
        outlines.push_back(OutlineFromChannel(channel->Channel()));
    try {
        SaveOpmlFile(localPath(path), outlines, Reading->FolderRecords());
    } catch (const std::exception& error) {
        ShowErrorMessage(tr("The file \"%1\" cannot be saved:\n%2").arg(path, QString::fromStdString(error.what())));
        return false;
    }
    return true;
}

QString TfRssMain::OpmlImportSummary(int added, const TOpmlSkipped& skipped)
{
    QString text = addedText(added) + tr(", skipped %1").arg(skipped.Total());
    QStringList reasons;
    if (skipped.AlreadySubscribed > 0)
        reasons << tr("already subscribed: %1").arg(skipped.AlreadySubscribed);
    if (skipped.RepeatedInFile > 0)
        reasons << tr("repeated in the file: %1").arg(skipped.RepeatedInFile);
    if (skipped.NotWebAddress > 0)
        reasons << tr("address other than http or https: %1").arg(skipped.NotWebAddress);
    if (!reasons.isEmpty())
        text += QStringLiteral(" (") + reasons.join(QStringLiteral(", ")) + u')';
    return text + u'.';
}
