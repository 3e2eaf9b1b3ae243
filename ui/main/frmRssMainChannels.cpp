// The channel commands of the main window: adding a channel by its address (the channel
// dialog, which finds the feed first; a link dropped on the tree, the import of recommended
// channels), editing a channel's address, deleting a channel after a question, the settings
// and about commands, and the one-time offer of the recommended channels on a first start.

#include "ui/main/frmRssMain.h"

#include "net/thHttp.h"
#include "settings/dm.h"
#include "ui/browser/frIEBrowser.h"
#include "ui/browser/frmLogin.h"
#include "ui/dialogs/frmAbout.h"
#include "ui/dialogs/frmImport.h"
#include "ui/dialogs/frmNewChannel.h"
#include "ui/dialogs/frmSetup.h"
#include "ui/dialogs/qzDialogButtons.h"
#include "ui/main/uDropUrls.h"
#include "ui/main/uErrorDisplay.h"
#include "store/uFolderTree.h"
#include "ui/main/uFeedLogins.h"

#include <QAction>
#include <QMessageBox>
#include <QPointer>
#include <QTimer>
#include <QUrl>

#include <exception>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <utility>

namespace {

// The login dialog over the add dialog, for the server of a feed not yet subscribed.
std::optional<TfNewChannel::TGivenLogin> AskForNewFeedLogin(QWidget* parent, const std::string& address,
                                                           const QString& realm, bool refused)
{
    const browser::TLoginRequest request{QUrl(QString::fromStdString(address)), realm, {}, {}, refused};
    const std::optional<browser::TLoginAnswer> answer = browser::AskForLogin(parent, request);
    if (!answer)
        return std::nullopt;
    return TfNewChannel::TGivenLogin{address, {answer->User.toStdString(), answer->Password.toStdString()},
                                     answer->Remember};
}


// The help context of the dialogs: the program's help page.
constexpr int ProgramHelpContext = 1;

// A command handler's error ends the handler and is shown; the window stays usable.
void runHandler(const std::function<void()>& handler)
{
    try {
        handler();
    } catch (const std::exception& error) {
        ShowErrorMessage(QString::fromStdString(error.what()));
    }
}

// The "Složka" choice of the channel dialog: every folder by its path, the folder of
// `current` chosen.
std::vector<std::vector<std::string>> offerFolders(TfNewChannel& dialog, const TReadingModel& model,
                                                   const TReadingFolder& current)
{
    std::vector<std::vector<std::string>> paths;
    QStringList shown;
    int chosen = 0;
    for (const TReadingFolder* folder : model.Folders()) {
        paths.push_back(folder->Path());
        shown << QString::fromStdString(JoinedFolderPath(paths.back(), " / "));
        if (folder == &current)
            chosen = static_cast<int>(paths.size());
    }
    dialog.SetFolders(shown, chosen);
    return paths;
}

// The folder chosen in the dialog, found again by its path (the tree may have changed while
// the dialog was open): the top for "žádná" and for a folder gone meanwhile.
TReadingFolder& chosenFolder(const TfNewChannel& dialog, TReadingModel& model,
                             const std::vector<std::vector<std::string>>& offered)
{
    const int index = dialog.FolderIndex();
    if (index <= 0 || index > static_cast<int>(offered.size()))
        return model.Top();
    const std::vector<std::string>& path = offered[static_cast<size_t>(index - 1)];
    for (TReadingFolder* folder : model.Folders())
        if (folder->Path() == path)
            return *folder;
    return model.Top();
}

} // namespace

void TfRssMain::ConnectChannelCommands()
{
    const auto bind = [this](QAction* action, void (TfRssMain::*handler)()) {
        connect(action, &QAction::triggered, this, [this, handler] { runHandler([&] { (this->*handler)(); }); });
    };
    bind(AcAddChannel, &TfRssMain::AcAddChannelExecute);
    bind(AcEditLink, &TfRssMain::AcEditLinkExecute);
    bind(AcDeleteLink, &TfRssMain::AcDeleteLinkExecute);
    bind(AcImport, &TfRssMain::AcImportExecute);
    bind(AcSetup, &TfRssMain::AcSetupExecute);
    bind(AcAbout, &TfRssMain::AcAboutExecute);
    bind(AcImportOpml, &TfRssMain::AcImportOpmlExecute);
    bind(AcExportOpml, &TfRssMain::AcExportOpmlExecute);
}

void TfRssMain::CreateDialogs()
{
    if (fSetup)
        return;
    fSetup = new TfSetup(FData, this);
    fSetup->setObjectName("fSetup");
    fNewChannel = new TfNewChannel(this);
    fNewChannel->setObjectName("fNewChannel");
    fImportLinks = new TfImportLinks(FData, this);
    fImportLinks->setObjectName("fImportLinks");
    AboutForm = new TAboutForm(this);
    AboutForm->setObjectName("AboutForm");

    // "Pomoc" of the dialogs opens the help page over the dialog, which stays open.
    const std::pair<QWidget*, TqzDialogButtons*> helped[] = {{fNewChannel, fNewChannel->DlgButtons},
                                                             {fSetup, fSetup->qzDialogButtons1}};
    for (const auto& [dialog, buttons] : helped) {
        SetHelpContext(dialog, ProgramHelpContext);
        connect(buttons, &TqzDialogButtons::HelpRequested, this, [this, dialog = dialog] { ShowHelpOver(dialog); });
    }
}

// ---------------------------------------------------------------------------------------
// Adding, editing and deleting channels

void TfRssMain::ChannelCommand(TChannelOperation operation)
{
    CreateDialogs();
    ApplyProxyValues();
    // On a folder row, editing (F2) renames the folder and deleting removes it.
    if (operation != TChannelOperation::Add && SelectedFolderRow()) {
        if (operation == TChannelOperation::Edit)
            AcRenameFolderExecute();
        else
            AcDeleteFolderExecute();
        return;
    }
    TReadingChannel* selected = RssTree->ChannelOf(RssTree->FirstSelectedIndex());
    if (operation != TChannelOperation::Add && !selected)
        return;

    switch (operation) {
    case TChannelOperation::Add: {
        fNewChannel->setWindowTitle(tr("New channel"));
        fNewChannel->SetDefaultInterval(Scheduler.DefaultAutoLoad());
        fNewChannel->Prepare(QStringLiteral("http://"), 0);
        fNewChannel->SetArticleView(static_cast<int>(TArticleView::Default));
        const auto offered = offerFolders(*fNewChannel, *Reading, RssTree->SelectedFolder());
        fNewChannel->CheckFeedOnOk([this](const std::string& address) { return SubscribedChannelTitle(address); });
        fNewChannel->AskForLoginsWith([this](const std::string& address) { return FeedLogins->KnownLogin(address); },
                                      [this](const std::string& address, const QString& realm, bool refused) {
                                          return AskForNewFeedLogin(fNewChannel, address, realm, refused);
                                      });
        if (fNewChannel->ShowModal() != mrOk)
            return;
        for (const TfNewChannel::TGivenLogin& given : fNewChannel->TakeGivenLogins())
            FeedLogins->GiveLogin(given.Address, given.Login, given.Keep);
        if (std::optional<TProbeResult> found = fNewChannel->TakeFoundFeed()) {
            AddFoundChannel(std::move(*found), fNewChannel->AutoLoad(), fNewChannel->Title(),
                            &chosenFolder(*fNewChannel, *Reading, offered));
            // The channel added is the tree's current row now.
            if (TReadingChannel* added = RssTree->ChannelOf(RssTree->currentIndex()))
                Reading->ChangeChannel(*added, [&](TXMLChannel& stored) {
                    stored.SetArticleView(static_cast<TArticleView>(fNewChannel->ArticleView()));
                });
        }
        break;
    }

    case TChannelOperation::Edit: {
        const std::int32_t id = selected->Id();
        fNewChannel->setWindowTitle(tr("Edit channel"));
        fNewChannel->SetDefaultInterval(Scheduler.DefaultAutoLoad());
        fNewChannel->Prepare(QString::fromStdString(selected->Channel().RssLink()), selected->Channel().AutoLoad(),
                             QString::fromStdString(selected->Channel().ShownTitle()));
        fNewChannel->SetArticleView(static_cast<int>(selected->Channel().ArticleView()));
        const auto offered = offerFolders(*fNewChannel, *Reading, *selected->Folder());
        if (fNewChannel->ShowModal() != mrOk)
            return;
        // Found again: a close request while the dialog was open may have emptied the tree.
        TReadingChannel* channel = FindChannel(id);
        if (!channel)
            return;
        const std::string address = FeedLogins->KeepAddressLogin(fNewChannel->Address().toStdString());
        Reading->ChangeChannel(*channel, [&](TXMLChannel& stored) {
            if (address != stored.RssLink())
                stored.SetValidators({}, {}); // they belong to the old address's document
            stored.SetRssLink(address);
            stored.SetAutoLoad(fNewChannel->AutoLoad());
            stored.SetArticleView(static_cast<TArticleView>(fNewChannel->ArticleView()));
        });
        RenameChannel(*channel, fNewChannel->Title());
        if (TReadingFolder& folder = chosenFolder(*fNewChannel, *Reading, offered); &folder != channel->Folder())
            Reading->Move({}, {channel}, folder);
        // In full, without validators: the article rows are rebuilt from the document.
        Reading->ChangeArticles(*channel, nullptr, 0);
        FeedLogins->ForgetDeclined(id);
        RequestDownload(address, id);
        UpdateTimer->setInterval(BusyTickMs);
        DataChanged();
        break;
    }

    case TChannelOperation::Delete: {
        const std::int32_t id = selected->Id();
        if (!AskYesNo(DeleteQuestion(QString::fromStdString(selected->Channel().ShownTitle())), true))
            return;
        if (TReadingChannel* channel = FindChannel(id)) {
            Reading->RemoveChannel(*channel);
            DataChanged();
        }
        UpdateActionStates();
        break;
    }
    }
}

QString TfRssMain::SubscribedChannelTitle(const std::string& feedAddress)
{
    CompleteChannelLoad();
    for (const TReadingChannel* channel : Reading->ChannelsInTreeOrder())
        if (channel->Channel().RssLink() == feedAddress)
            return QString::fromStdString(channel->Channel().ShownTitle());
    return {};
}

// The feed found by the dialog's check becomes a channel with the articles of the document
// already downloaded, merged as a refresh merges them; it is selected and shown.
void TfRssMain::AddFoundChannel(TProbeResult found, int autoLoad, const QString& userTitle, TReadingFolder* into)
{
    CompleteChannelLoad(); // a new channel goes after every stored one
    const std::string& address = found.Address;
    auto placeholder = std::make_unique<TXMLChannel>(address, address, tr("Unknown").toStdString(), address);
    placeholder->SetAutoLoad(autoLoad);
    TReadingChannel* channel = UpdateChannelNode(-1, std::move(placeholder), into ? into : &Reading->Top());
    channel = UpdateChannelNode(channel->Id(), std::move(found.Channel));
    if (found.Announced)
        Reading->SetAnnouncedRssLink(*channel, address);
    Reading->ChangeChannel(*channel, [&](TXMLChannel& stored) {
        stored.SetValidators(found.Validators.ETag, found.Validators.LastModified);
        stored.SetLastRefresh(Scheduler.Now());
    });
    RenameChannel(*channel, userTitle);
    DataChanged();
    RssTree->RevealNode(*channel);
    const QModelIndex row = RssTree->IndexOf(*channel);
    RssTree->setCurrentIndex(row);
    RssTree->scrollTo(row);
    UpdateActionStates();
}

void TfRssMain::RenameChannel(TReadingChannel& channel, const QString& name)
{
    // The feed's own title given back, or nothing, leaves the channel to the feed's title.
    const std::string given = name.toStdString();
    Reading->ChangeChannel(channel, [&](TXMLChannel& stored) {
        stored.SetUserTitle(given == stored.Title() ? std::string() : given);
    });
}

QString TfRssMain::DeleteQuestion(const QString& title)
{
    return tr("Really delete \"%1\"?").arg(title);
}

void TfRssMain::RegisterDropTarget()
{
    if (!DropURLTarget1) {
        DropURLTarget1 = new TDropURLTarget(this);
        DropURLTarget1->setObjectName("DropURLTarget1");
        connect(DropURLTarget1, &TDropURLTarget::Drop, this, &TfRssMain::DropURLTarget1Drop);
    }
    // Rows dragged inside the tree are the tree's own.
    DropURLTarget1->Register(RssTree, {TChannelItemModel::MimeType});
}

void TfRssMain::UnregisterDropTarget()
{
    if (DropURLTarget1)
        DropURLTarget1->Unregister();
}

void TfRssMain::DropURLTarget1Drop(const QString& url)
{
    runHandler([&] { AddChannelByUrl(url, 0, QString(), &RssTree->SelectedFolder()); });
}

// ---------------------------------------------------------------------------------------
// Import, settings, about

void TfRssMain::AcImportExecute()
{
    CreateDialogs();
    ApplyProxyValues();
    fImportLinks->SetOnAddChannel([this](const QString& url) { AddChannelByUrl(url); });
    fImportLinks->ShowModal();
}

void TfRssMain::AcSetupExecute()
{
    CreateDialogs();
    // The offline box belongs to the page in view when the dialog opens, also when another
    // page comes into view while it is open.
    const QPointer<browser::TIEBrowser> page = CurrentPage();
    fSetup->SetOfflineAccess({[page] { return page && page->Offline(); },
                              [page](bool offline) {
                                  if (page)
                                      page->SetOffline(offline);
                              }});
    if (fSetup->ShowModal() != mrOk)
        return;
    ApplyProxyValues(); // the pages go through the new proxy at once
    ApplyWebImagesSetting();
    ApplyFontSizeSetting();
    ApplyDefaultIntervalSetting();
    ApplyKeptArticlesSetting();
    ApplyTraySetting();
    SyncAfterSetup(fSetup->SyncAccountChanged());
    RssTree->viewport()->update();
    UpdateTabPanelVisibility();
}

void TfRssMain::AcAboutExecute()
{
    CreateDialogs();
    AboutForm->ShowModal();
}

// ---------------------------------------------------------------------------------------
// Questions and the first-run offer

bool TfRssMain::AskYesNo(const QString& text, bool defaultNo)
{
    QString shown = text;
    shown.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    QMessageBox box(QMessageBox::Question, tr("Question..."), shown, QMessageBox::Yes | QMessageBox::No, this);
    box.setObjectName("AskYesNo");
    // Channel titles come from the feeds: shown as they are, never as markup.
    box.setTextFormat(Qt::PlainText);
    box.setDefaultButton(defaultNo ? QMessageBox::No : QMessageBox::Yes);
    box.setEscapeButton(QMessageBox::No);
    return box.exec() == QMessageBox::Yes;
}

QString TfRssMain::FirstRunQuestion()
{
    return tr("As you have no channels yet, you can start with the ones we recommend. "
              "Do you want them?\r\n(If you choose NO, you can open the list later with the IMPORT button)");
}

void TfRssMain::OfferRecommendedChannels()
{
    browser::TIEBrowser* page = CurrentPage();
    page->Stop();
    page->Navigate2(QStringLiteral("about:blank"));
    if (AskYesNo(FirstRunQuestion(), false))
        AcImport->trigger();
    CurrentPage()->Navigate2(HomeUrl);
}
