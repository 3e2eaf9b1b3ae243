#include "ui/main/frmRssMain.h"

#include "decode/dmDecoder.h"
#include "net/thHttp.h"
#include "platform/tpKeyStore.h"
#include "settings/dm.h"
#include "store/dmDesktop.h"
#include "ui/main/uArticleContentPage.h"
#include "ui/main/uBackgroundSave.h"
#include "ui/main/uDocumentLoad.h"
#include "ui/main/uDownloadQueue.h"
#include "ui/main/uErrorDisplay.h"
#include "ui/main/uFeedLogins.h"
#include "ui/main/uLoginStore.h"
#include "ui/main/uPageDownloads.h"
#include "ui/main/uImageLists.h"
#include "ui/main/uMainActions.h"
#include "ui/main/uNextArticle.h"
#include "ui/main/uOwnPageContent.h"
#include "ui/browser/uOwnPages.h"
#include "ui/main/uQueueGauge.h"
#include "ui/main/uReopenPages.h"
#include "ui/main/uShortcuts.h"
#include "ui/main/uSyncRunner.h"
#include "ui/main/uTreeFilter.h"
#include "ui/main/uUnreadCounts.h"
#include "ui/main/uToolbarFit.h"
#include "ui/main/uTreeSplitter.h"
#include "zorvane_version.h"

#include <QApplication>
#include <QCloseEvent>
#include <QComboBox>
#include <QDir>
#include <QElapsedTimer>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QScreen>
#include <QStatusBar>
#include <QStatusTipEvent>
#include <QSystemTrayIcon>
#include <QWebEngineProfile>
#include <QTabBar>
#include <QTabWidget>
#include <QTimer>
#include <QToolBar>
#include <QToolButton>
#include <QVBoxLayout>
#include <QWindow>

#include <algorithm>
#include <cstring>
#include <filesystem>
#include <iterator>
#include <limits>

namespace {

// Status panel 0: 500 pixels wide while the bar has room, narrower when it has not.
class TStatusTextPanel : public QLabel {
public:
    using QLabel::QLabel;
    QSize sizeHint() const override { return {500, QLabel::sizeHint().height()}; }
    QSize minimumSizeHint() const override { return {0, QLabel::minimumSizeHint().height()}; }
};

QLabel* fixedPanel(int width, QWidget* parent)
{
    auto* panel = new QLabel(parent);
    panel->setFixedWidth(width);
    return panel;
}

// After an update a channel shows a row for every article it keeps.
constexpr int AllArticles = std::numeric_limits<int>::max();

} // namespace

TfRssMain::TfRssMain(TXMLDecoder& decoder, TDesktop& desktop, TData& data, QWidget* parent)
    : QMainWindow(parent), FDecoder(decoder), FDesktop(desktop), FData(data), FDispatcher(this)
{
    setObjectName("fRssMain");
    setWindowTitle(QStringLiteral(" Zorvane"));
    setWindowIcon(TImageLists::AppIcon());
    setContextMenuPolicy(Qt::NoContextMenu);
    resize(666, 539);

    createActions();
    createToolBar();
    createTreePanel();
    createBrowserArea();
    createStatusBar();
    createMenus();
    createTimersAndTray();
    connectCommands();
    ApplyShortcuts(this, RssTree);
    CreateInstanceGuard();

    FormCreate();
}

void TfRssMain::ApplyWebImagesSetting()
{
    browser::SetOwnPagesLoadWebImages(FData.GetStoredValue("LoadWebImages").AsBoolean());
}

TfRssMain::~TfRssMain()
{
    // FormDestroy: no more dropped links; the loader pool abandons its downloads. Nothing
    // is saved here: a run that ends without the close (a second instance) keeps no state.
    UnregisterDropTarget();
    EndArticleSearch();
    FLoaders.reset();
    ReleasePages();
    FOwnPages.reset();
    FArticlePages.reset();
    // A save already writing is let finish: the document outlives the window.
    if (FBackgroundSave) {
        FBackgroundSave->DropCopy();
        FBackgroundSave->WaitForWrite();
    }
}

// ---------------------------------------------------------------------------------------
// Building the window

void TfRssMain::createActions()
{
    using TSlot = QAction* TfRssMain::*;
    static const std::pair<const char*, TSlot> members[] = {
        {"AcExpand", &TfRssMain::AcExpand}, {"AcCollapse", &TfRssMain::AcCollapse},
        {"AcAddChannel", &TfRssMain::AcAddChannel}, {"AcEditLink", &TfRssMain::AcEditLink},
        {"AcDeleteLink", &TfRssMain::AcDeleteLink}, {"AcRefresh", &TfRssMain::AcRefresh},
        {"AcImport", &TfRssMain::AcImport}, {"AcSetup", &TfRssMain::AcSetup},
        {"AcAbout", &TfRssMain::AcAbout}, {"AcBack", &TfRssMain::AcBack},
        {"AcForward", &TfRssMain::AcForward}, {"AcStop", &TfRssMain::AcStop},
        {"AcActualize", &TfRssMain::AcActualize}, {"AcHome", &TfRssMain::AcHome},
        {"AcActualizeChannel", &TfRssMain::AcActualizeChannel}, {"AcGoBlogHome", &TfRssMain::AcGoBlogHome},
        {"AcChannelToWin", &TfRssMain::AcChannelToWin}, {"EAcClosePage", &TfRssMain::EAcClosePage},
        {"AcImportOpml", &TfRssMain::AcImportOpml}, {"AcExportOpml", &TfRssMain::AcExportOpml},
        {"AcMarkChannelRead", &TfRssMain::AcMarkChannelRead}, {"AcMarkAllRead", &TfRssMain::AcMarkAllRead},
        {"AcNextUnread", &TfRssMain::AcNextUnread}, {"AcPreviousUnread", &TfRssMain::AcPreviousUnread},
        {"AcFilter", &TfRssMain::AcFilter}, {"AcFind", &TfRssMain::AcFind},
        {"AcFindInArticles", &TfRssMain::AcFindInArticles},
        {"AcFocusAddress", &TfRssMain::AcFocusAddress},
        {"AcNewPage", &TfRssMain::AcNewPage}, {"AcClosePage", &TfRssMain::AcClosePage},
        {"AcNextPage", &TfRssMain::AcNextPage},
        {"AcPreviousPage", &TfRssMain::AcPreviousPage}, {"AcHelp", &TfRssMain::AcHelp},
        {"AcNewFolder", &TfRssMain::AcNewFolder}, {"AcRenameFolder", &TfRssMain::AcRenameFolder},
        {"AcDeleteFolder", &TfRssMain::AcDeleteFolder}, {"AcRefreshFolder", &TfRssMain::AcRefreshFolder},
        {"AcMarkFolderRead", &TfRssMain::AcMarkFolderRead}, {"AcImportOpmlIntoFolder", &TfRssMain::AcImportOpmlIntoFolder},
        {"AcStarArticle", &TfRssMain::AcStarArticle}, {"AcMarkArticleUnread", &TfRssMain::AcMarkArticleUnread},
    };
    for (const TActionDef& def : MainActionDefs()) {
        const auto slot = std::find_if(std::begin(members), std::end(members),
                                       [&](const auto& entry) { return std::strcmp(entry.first, def.Name) == 0; });
        Q_ASSERT(slot != std::end(members));
        if (slot != std::end(members))
            this->*(slot->second) = CreateAction(def, this);
    }
    // Edit and delete wait for a selected channel row.
    AcEditLink->setEnabled(false);
    AcDeleteLink->setEnabled(false);
    AcRefreshAllItem = new QAction(tr("Refresh all"), this);
    AcRefreshAllItem->setObjectName("AcRefreshAllItem");
    AcRefreshAllItem->setIcon(AcRefresh->icon());
    AcRefreshAllItem->setToolTip(AcRefresh->toolTip());
    AcRefreshAllItem->setStatusTip(AcRefresh->statusTip());
    AcFilter->setCheckable(true);
    // Connected before any command: a command finds every channel of data.xml in the tree.
    for (QAction* action : findChildren<QAction*>(QString(), Qt::FindDirectChildrenOnly))
        connect(action, &QAction::triggered, this, &TfRssMain::CompleteChannelLoad);
}

void TfRssMain::createToolBar()
{
    ToolBar1 = new QToolBar(this);
    ToolBar1->setObjectName("ToolBar1");
    ToolBar1->setMovable(false);
    ToolBar1->setFloatable(false);
    ToolBar1->setIconSize(QSize(32, 32));
    addToolBar(Qt::TopToolBarArea, ToolBar1);
    // Smaller icons, then icons alone, when the window is too narrow for every command.
    ToolbarFit = new TToolbarFit(ToolBar1);
    const QList<QAction*> groups[] = {
        {AcExpand, AcCollapse, AcFilter},
        {AcAddChannel, AcEditLink, AcDeleteLink},
        {AcRefresh},
        {AcImport, AcSetup},
        {AcAbout, AcHelp},
        {AcBack, AcForward, AcStop, AcActualize, AcHome},
    };
    bool first = true;
    for (const QList<QAction*>& group : groups) {
        if (!first)
            ToolBar1->addSeparator();
        first = false;
        for (QAction* action : group) {
            ToolBar1->addAction(action);
            QWidget* button = ToolBar1->widgetForAction(action);
            button->setObjectName(QStringLiteral("ToolButton_") + action->objectName());
        }
    }
}

void TfRssMain::createTreePanel()
{
    TreePanel = new QWidget(this);
    TreePanel->setObjectName("TreePanel");
    TreePanel->setMinimumWidth(1);
    auto* layout = new QVBoxLayout(TreePanel);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);

    Reading = new TReadingModel(this);
    Reading->setObjectName("Reading");
    TreeItems = new TChannelItemModel(*Reading, this);
    TreeItems->setObjectName("TreeItems");
    CreateArticleViews();
    RssTree = new TRssTree(*TreeItems, TreePanel);
    // The filter bar above the tree: hidden until the filter command shows it.
    FilterBar = new TTreeFilterBar(RssTree, TreePanel);
    CbxView = FilterBar->CbxView;
    FilterBar->hide();
    layout->addWidget(FilterBar);
    layout->addWidget(RssTree, 1);
    TreePanel->installEventFilter(this);
}

void TfRssMain::createBrowserArea()
{
    IEPanel = new QWidget(this);
    IEPanel->setObjectName("IEPanel");
    auto* layout = new QVBoxLayout(IEPanel);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(2);

    auto* addressBar = new QWidget(IEPanel);
    addressBar->setObjectName("AddressBar");
    auto* addressLayout = new QHBoxLayout(addressBar);
    addressLayout->setContentsMargins(4, 2, 2, 0);
    auto* addressLabel = new QLabel(tr("Address"), addressBar);
    EdAdresa = new QComboBox(addressBar);
    EdAdresa->setObjectName("EdAdresa");
    EdAdresa->setEditable(true);
    EdAdresa->setInsertPolicy(QComboBox::NoInsert);
    addressLabel->setBuddy(EdAdresa);
    addressLayout->addWidget(addressLabel);
    addressLayout->addWidget(EdAdresa, 1);
    layout->addWidget(addressBar);

    // The browser pages, one tab each, tabs at the bottom; the tab strip is the tab panel.
    TabSet = new QTabWidget(IEPanel);
    TabSet->setObjectName("TabSet");
    TabSet->setTabPosition(QTabWidget::South);
    TabSet->setDocumentMode(true);
    TabSet->tabBar()->setObjectName("TabPanel");
    TabSet->tabBar()->setContextMenuPolicy(Qt::CustomContextMenu);
    TabSet->tabBar()->hide();
    layout->addWidget(TabSet, 1);

    Splitter = new TTreeSplitter(this);
    Splitter->addWidget(TreePanel);
    Splitter->addWidget(IEPanel);
    Splitter->setStretchFactor(0, 0);
    Splitter->setStretchFactor(1, 1);
    Splitter->setCollapsible(1, false);
    setCentralWidget(Splitter);
    Splitter->SetInitialPanelWidth(InitialTreePanelWidth);

    // Tab goes from the filter bar through the tree to the address box, then into the page.
    QWidget::setTabOrder(FilterBar->EdFilter, CbxView);
    QWidget::setTabOrder(CbxView, RssTree);
    QWidget::setTabOrder(RssTree, EdAdresa);
}

void TfRssMain::createStatusBar()
{
    QStatusBar* bar = statusBar();
    bar->setObjectName("StatusBar");
    StatusText = new TStatusTextPanel(bar);
    StatusText->setObjectName("StatusText");
    QueueGauge = new TQueueGauge(bar);
    QueueGauge->setFixedWidth(100);
    QueueGauge->setEnabled(false);
    StatusPanel2 = fixedPanel(50, bar);
    StatusPanel2->setObjectName("StatusPanel2");
    bar->addWidget(StatusText);
    bar->addWidget(QueueGauge);
    bar->addWidget(StatusPanel2);
    auto* rest = new QWidget(bar);
    bar->addWidget(rest, 1);
    PageDownloads = new TPageDownloads(QWebEngineProfile::defaultProfile(), bar, this);
    browser::SetLoginStore(KeyStoreLogins());
}

void TfRssMain::createMenus()
{
    TreeMenu = new QMenu(this);
    TreeMenu->setObjectName("TreeMenu");
    TreeMenu->addAction(AcActualizeChannel);
    TreeMenu->addAction(AcRefreshAllItem);
    TreeMenu->addSeparator();
    TreeMenu->addAction(AcMarkChannelRead);
    TreeMenu->addAction(AcMarkAllRead);
    TreeMenu->addSeparator();
    TreeMenu->addAction(AcNewFolder);
    TreeMenu->addAction(AcRenameFolder);
    TreeMenu->addAction(AcDeleteFolder);
    TreeMenu->addAction(AcRefreshFolder);
    TreeMenu->addAction(AcMarkFolderRead);
    TreeMenu->addSeparator();
    TreeMenu->addAction(AcGoBlogHome);
    TreeMenu->addAction(AcChannelToWin);
    TreeMenu->addSeparator();
    TreeMenu->addAction(AcAddChannel);
    TreeMenu->addAction(AcEditLink);
    TreeMenu->addAction(AcDeleteLink);
    TreeMenu->addSeparator();
    TreeMenu->addAction(AcImportOpml);
    TreeMenu->addAction(AcImportOpmlIntoFolder);
    TreeMenu->addAction(AcExportOpml);
    TreeMenu->addSeparator();
    TreeMenu->addAction(AcExpand);
    TreeMenu->addAction(AcCollapse);
    TreeMenu->addAction(AcFind);

    // The window has no menu bar: the toolbar's import button also opens the OPML commands.
    ImportMenu = new QMenu(this);
    ImportMenu->setObjectName("ImportMenu");
    ImportMenu->addAction(AcImportOpml);
    ImportMenu->addAction(AcExportOpml);
    if (auto* importButton = qobject_cast<QToolButton*>(ToolBar1->widgetForAction(AcImport))) {
        importButton->setMenu(ImportMenu);
        importButton->setPopupMode(QToolButton::MenuButtonPopup);
    }

    IEPageMenu = new QMenu(this);
    IEPageMenu->setObjectName("IEPageMenu");
    IEPageMenu->addAction(EAcClosePage);
}

void TfRssMain::createTimersAndTray()
{
    UpdateTimer = new QTimer(this);
    UpdateTimer->setObjectName("UpdateTimer");
    UpdateTimer->setInterval(1000);
    Timer1 = new QTimer(this);
    Timer1->setObjectName("Timer1");
    Timer1->setInterval(1000);
    ScheduleTimer = new QTimer(this);
    ScheduleTimer->setObjectName("ScheduleTimer");
    ScheduleTimer->setInterval(ScheduleTickMs);
    SaveTimer = new QTimer(this);
    SaveTimer->setObjectName("SaveTimer");
    SaveTimer->setSingleShot(true);

    TrayIcon = new QSystemTrayIcon(TImageLists::AppIcon(), this);
    TrayIcon->setObjectName("TrayIcon");
    TrayIcon->setToolTip(QStringLiteral("Zorvane"));
    CreateTrayMenu();
}

void TfRssMain::connectCommands()
{
    connect(AcExpand, &QAction::triggered, this, &TfRssMain::AcExpandExecute);
    connect(AcCollapse, &QAction::triggered, this, &TfRssMain::AcCollapseExecute);
    connect(AcRefresh, &QAction::triggered, this, &TfRssMain::AcRefreshExecute);
    connect(AcRefreshAllItem, &QAction::triggered, AcRefresh, &QAction::trigger);
    connect(AcActualizeChannel, &QAction::triggered, this, &TfRssMain::AcActualizeChannelExecute);
    connect(UpdateTimer, &QTimer::timeout, this, &TfRssMain::UpdateTimerTimer);
    connect(Timer1, &QTimer::timeout, this, &TfRssMain::Timer1Timer);
    connect(ScheduleTimer, &QTimer::timeout, this, [this] {
        try {
            ScheduleTimerTimer();
        } catch (const std::exception& error) {
            ShowErrorMessage(QString::fromStdString(error.what()));
        }
    });
    connect(SaveTimer, &QTimer::timeout, this, &TfRssMain::SaveTimerTimer);
    connect(RssTree->selectionModel(), &QItemSelectionModel::selectionChanged, this, &TfRssMain::RssTreeChange);
    connect(Reading, &TReadingModel::TotalChanged, this, &TfRssMain::ShowUnreadCounts);
    connect(RssTree, &QWidget::customContextMenuRequested, this, &TfRssMain::TreeMenuPopup);
    connect(TabSet->tabBar(), &QWidget::customContextMenuRequested, this, &TfRssMain::IEPageMenuPopup);
    ConnectChannelCommands();
    ConnectFolderCommands();
    ConnectBrowserCommands();
    ConnectReadingCommands();
    ConnectArticleCommands();
}

// ---------------------------------------------------------------------------------------
// Start-up

void TfRssMain::FormCreate()
{
    LoadTypedUrls();
    CreatePagesList();
    ToolBar1->setToolButtonStyle(Qt::ToolButtonTextUnderIcon);
    // Drawn for the screen's scale, so that a scaled screen gets sharp lamps and marks.
    RssTree->SetIconSource([](qreal scale) -> TTreeIcons {
        return {TImageLists::TreeImage(TTreeImage::PendingLamp, 16, scale),
                TImageLists::TreeImage(TTreeImage::FreshLamp, 16, scale),
                TImageLists::TreeImage(TTreeImage::NewMark, 16, scale),
                TImageLists::TreeImage(TTreeImage::UnreadMark, 16, scale),
                TImageLists::TreeImage(TTreeImage::FailedLamp, 16, scale)};
    });
    FLoaders = std::make_unique<THttpLoaderList>(FDispatcher);
    CreateFeedLogins();
    CreateSyncRunner();
    DownloadQueue = new TDownloadQueue(
        [this](const std::string& address, std::int32_t id) { RequestDownload(address, id); }, this);
    DownloadQueue->setObjectName("DownloadQueue");
    AcBack->setEnabled(false);
    AcForward->setEnabled(false);

    FData.RestoreStoredValues();
    ApplyProxyValues(); // before the first page asks for anything
    ApplyWebImagesSetting();
    AutoActualize = FData.GetStoredValue("AutoActualize").AsBoolean();
    FontSize = FData.GetStoredValue("FontSize").AsInteger();
    ApplyDefaultIntervalSetting();
    ApplyKeptArticlesSetting();
    ApplyTraySetting();
    QDir().mkpath(QString::fromStdString(FData.GetLoadedDir()));

    RegisterDropTarget();
    for (QAction* action : ToolBar1->actions())
        if (QWidget* button = ToolBar1->widgetForAction(action))
            button->setToolTipDuration(TooltipDisplayMs);

    FOwnPages = std::make_unique<TOwnPageContent>(TOwnPageSources{
        [this](std::int32_t id) -> const TXMLChannel* {
            const TReadingChannel* channel = FindChannel(id);
            return channel ? &channel->Channel() : nullptr;
        },
        [this] { return StartPageChannels(); }});
    HomeUrl = StartPageAddress().toString();
    // Kept channel pages need the channels; the others open before the channels are read.
    const TOpenPages kept = KeptPagesAtStart();
    if (!AnyChannelPage(kept))
        OpenFirstPages(kept);
    RssTree->SetFontSize(FontSize);

    UpdateTimer->start();
    Scheduler.Start();
    ScheduleTimer->start();
    CreateBackgroundSave();
    StartChannelLoad();
    if (AnyChannelPage(kept)) {
        CompleteChannelLoad();
        OpenFirstPages(kept);
    }
}

void TfRssMain::StartChannelLoad()
{
    FDocumentLoad = new TDocumentLoad(FDesktop, this);
    // The channels read come over in short slices a few times a second: paints and input
    // go on between them, and the window is not drawn again for every few rows.
    auto* slices = new QTimer(FDocumentLoad);
    slices->setSingleShot(true);
    slices->setInterval(LoadSliceIntervalMs);
    connect(slices, &QTimer::timeout, this, &TfRssMain::TakeLoadedSlice);
    connect(FDocumentLoad, &TDocumentLoad::Progress, slices, [slices] {
        if (!slices->isActive())
            slices->start();
    });
    FDocumentLoad->Start();
    // A small store is read whole before the window is built (it takes a few milliseconds);
    // a big one is first painted with as many rows as the tallest screen shows.
    std::error_code sizeError;
    const auto fileSize = std::filesystem::file_size(FDesktop.DocumentFileName(), sizeError);
    if (sizeError || fileSize <= WholeLoadBytes) {
        CompleteChannelLoad();
        return;
    }
    const QScreen* shownOn = screen();
    const int screenful = shownOn ? shownOn->availableGeometry().height() : 2160;
    int rowsHeight = 0;
    while (FDocumentLoad && rowsHeight < screenful) {
        FDocumentLoad->WaitForMoreThan(static_cast<std::size_t>(Reading->ChannelCount()));
        rowsHeight += TakeLoadedChannels(SIZE_MAX);
    }
}

int TfRssMain::TakeLoadedChannels(std::size_t most)
{
    if (!FDocumentLoad)
        return 0;
    TDocumentLoad::TTaken taken = FDocumentLoad->TakeRead(most);
    std::vector<std::unique_ptr<TXMLChannel>>& read = taken.Channels;
    int height = 0;
    if (!read.empty()) {
        // Rows of a store being read appear as they are, not as an expansion the user made.
        const bool animated = RssTree->isAnimated();
        RssTree->setAnimated(false);
        Loading = true;
        const TRowMetrics metrics = RssTree->Metrics();
        bool loginMoved = false;
        for (auto& channel : read) {
            // An address of an earlier run with a login in it is written without it.
            loginMoved = FeedLogins->KeepChannelLogin(*channel) || loginMoved;
            const TReadingChannel* added = UpdateChannelNode(-1, std::move(channel));
            const bool open = RssTree->isExpanded(RssTree->IndexOf(*added));
            height += metrics.ChannelRowHeight + (open ? added->ShownArticles() * metrics.ArticleRowHeight : 0);
        }
        Loading = false;
        RssTree->setAnimated(animated);
        if (loginMoved)
            DataChanged();
    }
    if (taken.Last)
        FinishChannelLoad();
    return height;
}

void TfRssMain::TakeLoadedSlice()
{
    QElapsedTimer work;
    work.start();
    while (FDocumentLoad && work.elapsed() < LoadSliceMs)
        if (TakeLoadedChannels(ChannelsPerStep) == 0)
            break;
}

void TfRssMain::FinishChannelLoad()
{
    const std::optional<std::string> error = FDocumentLoad->Error();
    // The thread has ended; the object goes once the notification being handled is done.
    FDocumentLoad->deleteLater();
    FDocumentLoad = nullptr;
    if (error) {
        // The channels of an unreadable file are not used: the store starts empty.
        Reading->Clear();
        QString message = QString::fromStdString(*error);
        if (!FDesktop.KeptAsideFileName().empty())
            message += tr("\n\nThe unreadable file was set aside as %1.")
                           .arg(QString::fromStdString(FDesktop.KeptAsideFileName()));
        ShowErrorMessage(message);
        StartSync();
        return;
    }
    Reading->ApplyFolderRecords(FDesktop.Folders());
    StartSync();
    StartArticleIndex();
    TakeOverCarriedLinks();
    // A synced account brings its channels: no offer of recommended ones then.
    FirstRunPending = Reading->ChannelCount() == 0 && !SyncRunner->Configured();
    UpdateActionStates();
    ShowUnreadCounts();
    ArmSaveTimer(); // changes made while the file was read waited for its end
}

void TfRssMain::CompleteChannelLoad()
{
    if (!FDocumentLoad)
        return;
    FDocumentLoad->WaitForEnd();
    TakeLoadedChannels(SIZE_MAX);
}

void TfRssMain::TakeOverCarriedLinks()
{
    if (!FData.Links.empty()) {
        const std::vector<std::string> links = FData.Links;
        for (const std::string& link : links)
            AddChannelByUrl(QString::fromStdString(link));
        FData.Links.clear();
        FCarriedLinksInSettings = true;
    } else if (AutoActualize) {
        RefreshAllChannels();
    }
}

void TfRssMain::showEvent(QShowEvent* event)
{
    QMainWindow::showEvent(event);
    if (!FShown && !event->spontaneous()) {
        FShown = true;
        FormShow();
    }
}

void TfRssMain::FormShow()
{
    if (FirstRunPending)
        Timer1->start();
}

void TfRssMain::Timer1Timer()
{
    if (!FirstRunPending)
        return;
    FirstRunPending = false;
    Timer1->stop();
    OfferRecommendedChannels();
}

// ---------------------------------------------------------------------------------------
// Shutdown

void TfRssMain::closeEvent(QCloseEvent* event)
{
    if (CloseIntoTray(event))
        return;
    if (!FormCloseQuery()) {
        event->ignore();
        return;
    }
    SavePlacement();
    TrayIcon->hide();
    event->accept();
    emit CloseCompleted();
}

bool TfRssMain::FormCloseQuery()
{
    Splitter->SetPanelWidth(Splitter->RememberedWidth());
    KeepOpenPages();
    try {
        FData.SaveStoredValues();
    } catch (const std::exception& error) {
        // The settings are lost for this run; data.xml still gets its chance to be saved.
        ShowErrorMessage(QString::fromStdString(error.what()));
    }
    SaveTypedUrls();
    try {
        SaveChannels();
    } catch (const std::exception& error) {
        ShowErrorMessage(QString::fromStdString(error.what()));
        return false;
    }
    EndBackgroundSaves();
    StopDownloadsForExit();
    Reading->Clear();
    return true;
}

void TfRssMain::StopDownloadsForExit()
{
    // A worker still inside the network library while the process exits can crash it:
    // every download is called off, and the workers get a bounded time to end.
    FLoaders->StopAll();
    WaitForLoaderThreads(ExitWaitForDownloads);
}

void TfRssMain::SaveChannels()
{
    CompleteChannelLoad();
    // The document is the background save's until it has ended; what it wrote may be
    // older than the tree, which is written now.
    if (FBackgroundSave)
        FBackgroundSave->WaitForWrite();
    // Each channel is encoded just before it is written, never all of them at once.
    FDesktop.SaveDocument(ChannelsInTreeOrder(), Reading->FolderRecords());
}

// ---------------------------------------------------------------------------------------
// Notification area

void TfRssMain::changeEvent(QEvent* event)
{
    QMainWindow::changeEvent(event);
    if (event->type() == QEvent::WindowStateChange && isMinimized())
        QTimer::singleShot(0, this, &TfRssMain::ApplicationEvents1Minimize);
}

void TfRssMain::ApplicationEvents1Minimize()
{
    // Without a notification area the window stays on the taskbar, or it could not come back.
    if (!isMinimized() || !SystemTrayAvailable())
        return;
    TrayIcon->show();
    hide();
}

void TfRssMain::ApplicationEvents1Restore()
{
    if (!KeepsRunningInTray())
        TrayIcon->hide();
}

void TfRssMain::TrayIconDblClick()
{
    // Back in the state it had before it was minimized: a maximized window maximized.
    setWindowState(windowState() & ~Qt::WindowMinimized);
    show();
    raise();
    activateWindow();
    ApplicationEvents1Restore();
}

// ---------------------------------------------------------------------------------------
// Status text

bool TfRssMain::event(QEvent* event)
{
    if (event->type() == QEvent::StatusTip) {
        // ApplicationEvents1Hint: panel 0 shows the current hint.
        StatusText->setText(static_cast<QStatusTipEvent*>(event)->tip());
        return true;
    }
    return QMainWindow::event(event);
}

bool TfRssMain::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == TreePanel && event->type() == QEvent::Resize)
        TreePanelResize();
    return QMainWindow::eventFilter(watched, event);
}

// ---------------------------------------------------------------------------------------
// The channel tree

TReadingChannel* TfRssMain::UpdateChannelNode(std::int32_t id, std::unique_ptr<TXMLChannel> received,
                                              TReadingFolder* into)
{
    if (!received)
        return nullptr;
    TReadingChannel* channel = FindChannel(id);
    if (!channel) {
        channel = into ? &Reading->AddChannel(std::move(received), into)
                       : &Reading->AddChannelToItsFolder(std::move(received));
    } else {
        // The articles a load of data.xml would drop go now, so that the rows are the same
        // before and after a restart.
        const auto merge = [&](TXMLChannel& stored) {
            TDesktop::MergeChannel(stored, *received, FDesktop.KeptArticles());
            stored.KeepFirstArticles(FDesktop.KeptArticles());
        };
        Reading->ChangeArticles(*channel, merge, AllArticles);
    }
    Reading->SetPending(*channel, Loading);
    if (channel->Counts().New > 0)
        RssTree->expand(RssTree->IndexOf(*channel));
    return channel;
}

void TfRssMain::AcExpandExecute()
{
    // Every folder stays open also after a restart. The tree opens every row in one layout
    // first; the folders opened one at a time would each shift all the rows below them.
    const TUnanimatedTree atOnce(*RssTree);
    RssTree->expandAll();
    for (TReadingFolder* folder : Reading->Folders())
        Reading->SetExpanded(*folder, true);
}

void TfRssMain::AcCollapseExecute()
{
    const TUnanimatedTree atOnce(*RssTree);
    RssTree->collapseAll();
    for (TReadingFolder* folder : Reading->Folders())
        Reading->SetExpanded(*folder, false);
}

void TfRssMain::ApplyFontSizeSetting()
{
    FontSize = FData.GetStoredValue("FontSize").AsInteger();
    RssTree->SetFontSize(FontSize);
}

void TfRssMain::ApplyKeptArticlesSetting()
{
    FDesktop.SetKeptArticles(FData.GetStoredValue("KeptArticles").AsInteger());
}

void TfRssMain::ApplyDefaultIntervalSetting()
{
    Scheduler.SetDefaultAutoLoad(FData.GetStoredValue("DefaultAutoLoad").AsInteger());
}

void TfRssMain::CbxViewChange(int index)
{
    CbxView->setCurrentIndex(std::clamp(index, 0, 2));
}

void TfRssMain::TreePanelResize()
{
    RssTree->setVisible(TreePanel->width() > 1);
}

void TfRssMain::TreeMenuPopup(const QPoint& pos)
{
    TreeMenuPoint = RssTree->viewport()->mapToGlobal(pos);
    // A right click has made the row under the pointer the selected one.
    UpdateActionStates();
    TreeMenu->popup(TreeMenuPoint);
}

void TfRssMain::RssTreeChange()
{
    OpenRowFromTree(RssTree->FirstSelectedIndex());
    UpdateActionStates();
    RssTree->viewport()->update();
}

void TfRssMain::UpdateActionStates()
{
    // A selected article row stands for its channel (a right click selects without opening).
    const QModelIndex selected = RssTree->FirstSelectedIndex();
    const bool channelSelected = RssTree->ChannelOf(selected) != nullptr;
    // On a folder row they rename and remove the folder.
    const bool folderSelected = RssTree->FolderOf(selected) != nullptr;
    AcEditLink->setEnabled(channelSelected || folderSelected);
    AcDeleteLink->setEnabled(channelSelected || folderSelected);
    AcMarkChannelRead->setEnabled(TargetChannel() != nullptr);
    UpdateFolderActionStates();
    UpdateBrowserActionStates();
}

void TfRssMain::AddChannelByUrl(const QString& url, int autoLoad, const QString& userTitle, TReadingFolder* into)
{
    const std::string address = FeedLogins->KeepAddressLogin(url.toStdString());
    auto channel = std::make_unique<TXMLChannel>(address, address, tr("Unknown").toStdString(), address);
    channel->SetAutoLoad(autoLoad);
    channel->SetUserTitle(userTitle.toStdString());
    AddChannel(std::move(channel), into);
}

TReadingChannel* TfRssMain::AddChannel(std::unique_ptr<TXMLChannel> channel, TReadingFolder* into)
{
    CompleteChannelLoad(); // a new channel goes after every stored one
    FeedLogins->KeepChannelLogin(*channel);
    const std::string address = channel->RssLink();
    TReadingChannel* added = UpdateChannelNode(-1, std::move(channel), into);
    // The lamp stays dark until the first download has been applied.
    Reading->SetPending(*added, true);
    DownloadQueue->Add(address, added->Id());
    UpdateTimer->setInterval(BusyTickMs);
    DataChanged();
    return added;
}
