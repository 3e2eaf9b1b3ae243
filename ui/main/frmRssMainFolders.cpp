// The folder commands of the main window: a new folder, renaming and removing one,
// refreshing and marking read every channel below one, and importing an OPML file into one.

#include "ui/main/frmRssMain.h"

#include "ui/dialogs/uDlgMessages.h"
#include "ui/main/uErrorDisplay.h"
#include "ui/main/uFeedLogins.h"
#include "ui/main/uOpmlFiles.h"
#include "ui/main/uQueueGauge.h"
#include "ui/main/uSyncRunner.h"

#include <QAction>
#include <QInputDialog>
#include <QTimer>

namespace {

// Shows the name question modally with name already typed in; it returns the text exactly as
// typed, or nullopt when the dialog is cancelled or closed.
std::optional<QString> askWithInputDialog(QWidget* parent, const QString& caption, const QString& name)
{
    QInputDialog dialog(parent);
    dialog.setObjectName("FolderNameDialog");
    dialog.setWindowTitle(caption);
    dialog.setLabelText(TfRssMain::tr("Folder name:"));
    dialog.setTextValue(name);
    dialog.setOkButtonText(TfRssMain::tr("OK"));
    dialog.setCancelButtonText(TfRssMain::tr("Cancel"));
    if (dialog.exec() != QDialog::Accepted)
        return std::nullopt;
    return dialog.textValue();
}

} // namespace

void TfRssMain::ConnectFolderCommands()
{
    // Every folder command asks for a name through AskFolderName only, so whatever is assigned
    // here decides how the name is asked.
    AskFolderName = [this](const QString& caption, const QString& name) { return askWithInputDialog(this, caption, name); };
    connect(AcNewFolder, &QAction::triggered, this, &TfRssMain::AcNewFolderExecute);
    connect(AcRenameFolder, &QAction::triggered, this, &TfRssMain::AcRenameFolderExecute);
    connect(AcDeleteFolder, &QAction::triggered, this, &TfRssMain::AcDeleteFolderExecute);
    connect(AcRefreshFolder, &QAction::triggered, this, &TfRssMain::AcRefreshFolderExecute);
    connect(AcMarkFolderRead, &QAction::triggered, this, &TfRssMain::AcMarkFolderReadExecute);
    connect(AcImportOpmlIntoFolder, &QAction::triggered, this, &TfRssMain::AcImportOpmlIntoFolderExecute);
}

void TfRssMain::UpdateFolderActionStates()
{
    // The five folder-only actions are enabled just when the first selected row is a folder; a
    // channel row or an empty selection disables all of them.
    const bool folderSelected = SelectedFolderRow() != nullptr;
    for (QAction* action : {AcRenameFolder, AcDeleteFolder, AcRefreshFolder, AcMarkFolderRead, AcImportOpmlIntoFolder})
        action->setEnabled(folderSelected);
}

TReadingFolder* TfRssMain::SelectedFolderRow() const
{
    return RssTree->FolderOf(RssTree->FirstSelectedIndex());
}

QString TfRssMain::DeleteFolderQuestion(const QString& name)
{
    return tr("Really delete the folder \"%1\"?\nIts channels and subfolders move one level up, "
              "no channel is deleted.")
        .arg(name);
}

QString TfRssMain::FolderNameTakenText(const QString& name)
{
    return tr("The folder \"%1\" is already here. Choose another name.").arg(name);
}

// Loops until the answer is usable. Cancel, or text that is blank after trimming, gives nullopt.
// The except folder may keep its own name, so renaming "News" to " News " finds that folder itself
// and returns "News".
std::optional<std::string> TfRssMain::AskFreeFolderName(const QString& caption, const TReadingFolder& parent,
                                                        const QString& name, const TReadingFolder* except)
{
    QString typed = name;
    for (;;) {
        const std::optional<QString> answer = AskFolderName(caption, typed);
        if (!answer)
            return std::nullopt;
        typed = answer->trimmed();
        if (typed.isEmpty())
            return std::nullopt;
        const TReadingFolder* same = parent.FindFolder(typed.toStdString());
        if (!same || same == except)
            return typed.toStdString();
        // A name already used by another child of parent is refused with a message, and the
        // question comes back holding the rejected trimmed text.
        ShowMessage(this, FolderNameTakenText(typed));
    }
}

void TfRssMain::AcNewFolderExecute()
{
    CompleteChannelLoad();
    TReadingFolder& parent = RssTree->SelectedFolder();
    const std::optional<std::string> name = AskFreeFolderName(tr("New folder"), parent, QString(), nullptr);
    if (!name)
        return;
    // The parent may be gone: a close request while the question was open empties the tree.
    const std::vector<TReadingFolder*> folders = Reading->Folders();
    // The top is accepted as it stands; any other parent must still be among the model's folders,
    // or the command ends without adding anything.
    if (&parent != &Reading->Top() && std::find(folders.begin(), folders.end(), &parent) == folders.end())
        return;
    TReadingFolder* added = Reading->AddFolder(parent, *name);
    // AddFolder may give no folder back, and then nothing is marked as changed.
    if (!added)
        return;
    DataChanged();
    // The new folder is revealed, made the current row and scrolled into view, in that order.
    RssTree->RevealNode(*added);
    const QModelIndex row = RssTree->IndexOf(*added);
    RssTree->setCurrentIndex(row);
    RssTree->scrollTo(row);
    UpdateActionStates();
}

void TfRssMain::AcRenameFolderExecute()
{
    TReadingFolder* folder = SelectedFolderRow();
    if (!folder)
        return;
    // The path is kept before the question, because the pointer may no longer be valid once the
    // dialog closes.
    const std::vector<std::string> path = folder->Path();
    const std::optional<std::string> name = AskFreeFolderName(
        tr("Rename folder"), *folder->Parent(), QString::fromStdString(folder->Name()), folder);
    // Found again by its path: the tree may have changed while the question was open.
    const std::vector<TReadingFolder*> folders = Reading->Folders();
    const auto same = std::find_if(folders.begin(), folders.end(), [&](const TReadingFolder* at) { return at->Path() == path; });
    // Cancelling and a folder that has gone both end the command; DataChanged then runs only when
    // RenameFolder reports success.
    if (!name || same == folders.end())
        return;
    if (Reading->RenameFolder(**same, *name))
        DataChanged();
}

void TfRssMain::AcDeleteFolderExecute()
{
    TReadingFolder* folder = SelectedFolderRow();
    if (!folder)
        return;
    const std::vector<std::string> path = folder->Path();
    // The question defaults to No, so pressing Enter keeps the folder.
    if (!AskYesNo(DeleteFolderQuestion(QString::fromStdString(folder->Name())), true))
        return;
    const std::vector<TReadingFolder*> folders = Reading->Folders();
    // Found again by its path after the question, like the rename does.
    const auto same = std::find_if(folders.begin(), folders.end(), [&](const TReadingFolder* at) { return at->Path() == path; });
    if (same == folders.end())
        return;
    Reading->RemoveFolder(**same);
    DataChanged();
    UpdateActionStates();
}

void TfRssMain::AcRefreshFolderExecute()
{
    const TReadingFolder* folder = SelectedFolderRow();
    if (!folder)
        return;
    ApplyProxyValues();
    // Each channel under the folder first has its declined logins forgotten, as an edited channel
    // does before its download, and is then requested.
    for (TReadingChannel* channel : Reading->ChannelsOf(*folder)) {
        FeedLogins->ForgetDeclined(channel->Id());
        RequestChannel(*channel);
    }
    // The gauge is enabled and the timer set to BusyTickMs, as after a channel edit.
    QueueGauge->setEnabled(true);
    UpdateTimer->setInterval(BusyTickMs);
}

void TfRssMain::AcMarkFolderReadExecute()
{
    const TReadingFolder* folder = SelectedFolderRow();
    // The sync note is recorded whenever a folder is selected, before the local marking;
    // DataChanged runs only when MarkRead returns true.
    if (folder)
        SyncRunner->NoteMarkRead(*folder);
    if (folder && Reading->MarkRead(*folder))
        DataChanged();
}

void TfRssMain::AcImportOpmlIntoFolderExecute()
{
    const TReadingFolder* folder = SelectedFolderRow();
    if (!folder)
        return;
    // The folder is passed on by its path, which ImportOpmlFile hands to SelectNewChannels as the
    // target folder for the file's channels.
    const std::vector<std::string> path = folder->Path();
    const QString file = ChooseOpmlFile(this, TOpmlFileAction::Import);
    // An empty choice means the file dialog was cancelled, and nothing is imported.
    if (!file.isEmpty())
        ImportOpmlFile(file, path);
}
