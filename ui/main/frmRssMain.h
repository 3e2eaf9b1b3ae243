#pragma once
// The main window: the channel tree on the left, the browser area on the right, the
// toolbar, the status bar with the download indicator, and the program's start-up and
// shutdown. Closing it ends the program.

#include "net/tpDownload.h"
#include "settings/uOpenPages.h"
#include "store/tpFolder.h"
#include "store/uRefreshSchedule.h"
#include "store/uSaveSchedule.h"
#include "ui/main/ChannelTree.h"
#include "ui/main/uChannelItemModel.h"
#include "ui/main/uQtDispatcher.h"
#include "ui/main/uRefreshReport.h"

#include <QList>
#include <QMainWindow>
#include <QPoint>
#include <QString>
#include <QStringList>

#include <chrono>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

class QAction;
class QComboBox;
class QLabel;
class QMenu;
class QSystemTrayIcon;
class QTabWidget;
class QTimer;
class QToolBar;
class QUrl;
class QWebEngineView;
class TAboutForm;
class TArticleContentPages;
class TArticleKeys;
enum class TArticleKey;
class TArticleSearching;
class TBackgroundSave;
class TNextArticle;
class TDesktop;
class TData;
class TDownloadQueue;
class TDropURLTarget;
class TFeedLogins;
class TfImportLinks;
class TfNewChannel;
class TfSetup;
struct TOpmlSkipped;
struct TProbeResult;
class THttpLoaderList;
class TPageDownloads;
class TQueueGauge;
class TXMLDecoder;
class TTreeFilterBar;
class TTrayMenu;
class TSyncRunner;
class TToolbarFit;
class TTreeSplitter;
struct TRestoredPlacement;
struct TSearchResult;
struct TFrameMargins;

namespace support {
class TOneInstance;
}

namespace browser {
class TIEBrowser;
struct TNewWindowRequest;
}
class TDocumentLoad;
class TOwnPageContent;
struct TStartPageChannel;

class TfRssMain : public QMainWindow {
    Q_OBJECT
public:
    // Builds the window and runs its start-up (FormCreate). The decoder, the document and
    // the settings module belong to the caller and outlive the window.
    TfRssMain(TXMLDecoder& decoder, TDesktop& desktop, TData& data, QWidget* parent = nullptr);
    // Stops accepting dropped links and destroys the loader pool.
    ~TfRssMain() override;

    // Applies the stored placement (position, size, show state, tree panel width) and
    // shows the window accordingly.
    void ShowWithPlacement();

    // ---- channel tree ----
    // The folders and channels the window shows, the tree is a view of.
    TReadingModel* Reading = nullptr;
    TChannelItemModel* TreeItems = nullptr;
    // The views above the channels: unread, starred, search results.
    TArticleViews* Views = nullptr;
    // Merges received into channel id, or adds it as a new channel (id -1) to `into` (the
    // folder its FolderPath names when none); returns the channel (none when received is
    // empty). A channel with new articles is opened in the tree.
    TReadingChannel* UpdateChannelNode(std::int32_t id, std::unique_ptr<TXMLChannel> received,
                                       TReadingFolder* into = nullptr);
    TReadingChannel* FindChannel(std::int32_t id) const { return Reading->FindChannel(id); }
    void MarkReadByUrl(const QString& url);
    void AcExpandExecute();
    void AcCollapseExecute();
    // Re-reads FontSize after the settings dialog: every row takes its new height at once.
    void ApplyFontSizeSetting();
    // Reads DefaultAutoLoad into the schedule: channels without their own interval follow it.
    void ApplyDefaultIntervalSetting();
    // Reads KeptArticles: how many articles of each channel the load and the merges keep
    // (starred ones beyond them).
    void ApplyKeptArticlesSetting();
    // The filter bar's choice (0 all, 1 new only, 2 new and unread).
    void CbxViewChange(int index);

    // ---- reading (frmRssMainReading.cpp) ----
    // The new and unread count of every channel row is drawn with it; the total goes into
    // the window title and the tray tooltip.
    void ShowUnreadCounts();
    // The own pages load web images or not, as the settings say.
    void ApplyWebImagesSetting();
    // The channels as the start page lists them.
    QList<TStartPageChannel> StartPageChannels();
    // The channel of the selected row, else of the current row: the target of the
    // commands on "this channel".
    TReadingChannel* TargetChannel() const;
    void AcMarkChannelReadExecute();
    void AcMarkAllReadExecute();
    // N and P: the next or previous new or unread article across channels, opened.
    void AcNextUnreadExecute(bool forward);
    // The filter bar: shown with the focus in its search text, or closed and cleared.
    void AcFilterExecute(bool show);

    // ---- article views and search (frmRssMainViews.cpp) ----
    // The search index takes every channel (on its worker, one channel at a time).
    void StartArticleIndex();
    // Ctrl+Shift+F: the filter bar's search text with the results opened at the top.
    void AcFindInArticlesExecute();
    // The article search for the filter bar's text; the results view goes with an empty one.
    void SearchArticles(const QString& text);
    // Whether the search index holds every channel as it is now.
    bool ArticleIndexComplete() const;
    void AcFocusAddressExecute();
    void AcNewPageExecute();
    // Ctrl+Tab, Ctrl+Shift+Tab: the page step tabs away, round the ends.
    void AcNextPageExecute(int step);
    // The program's help page in a new page.
    void AcHelpExecute();
    // "Pomoc" of a modal dialog: the help page in a window of its own over the dialog,
    // where it can be read and used while the dialog stays open.
    void ShowHelpOver(QWidget* dialog);
    // The help page's address; empty, after telling the user, when there is none.
    QString HelpAddressIfFound() const;

    // ---- articles: stars, unread, the feed's content, reading keys (frmRssMainArticles.cpp) ----
    // The article the reading commands act on: the tree's current article row, else the
    // article opened last; none (index -1) when there is neither.
    TReadingChannel* TargetArticle(int& index) const;
    // S, "Označit hvězdičkou": the target article starred, or its star taken away.
    void AcStarArticleExecute();
    // U, "Označit jako nepřečtené": a read target article becomes unread.
    void AcMarkArticleUnreadExecute();
    // Space: the current page scrolls down; at its end the next unread article opens.
    void ArticleSpaceExecute();
    // Enter on an article, a double click on its row: its web page, whatever the setting.
    void OpenArticleWebPage(const QModelIndex& index, bool focusPage);
    // OpenArticlesAs: articles open as the feed's content (else as their web pages) in
    // channels that do not choose for themselves.
    bool ArticlesOpenAsContentBySetting() const;

    // ---- refresh cycle ----
    void RefreshAllChannels();
    void AcRefreshExecute();
    void AcActualizeChannelExecute();
    // Applies finished downloads for about TickWorkMs, then updates the indicator; after
    // the last download of a refresh, shows its summary (and the new-articles message).
    void UpdateTimerTimer();
    // Requests every channel whose update interval has passed (ScheduleTimer).
    void ScheduleTimerTimer();
    void ApplyProxyValues();
    void ShowQueueStatus(const QString& text);
    // When channels are due by their update interval; its clock is the refresh cycle's.
    TRefreshScheduler Scheduler;

    static constexpr int BusyTickMs = 50;     // UpdateTimer while downloads are in the pool
    static constexpr int IdleTickMs = 1000;   // UpdateTimer otherwise
    static constexpr int TickWorkMs = 30;     // applying results stops after this much work
    static constexpr int ScheduleTickMs = 5000;

    // ---- channel commands used by the start-up ----
    // Adds a channel known only by its address to a folder (its FolderPath's when none) and
    // requests its download; a name given by the user is kept instead of the feed's title.
    void AddChannelByUrl(const QString& url, int autoLoad = 0, const QString& userTitle = QString(),
                         TReadingFolder* into = nullptr);
    // Adds a new channel to a folder (its FolderPath's when none), its lamp dark, and
    // requests its download.
    TReadingChannel* AddChannel(std::unique_ptr<TXMLChannel> channel, TReadingFolder* into = nullptr);
    // Adds the feed the channel dialog found to a folder, with the articles of the document
    // it downloaded (nothing is downloaded again), and selects it in view; a name given by
    // the user is kept instead of the feed's title.
    void AddFoundChannel(TProbeResult found, int autoLoad, const QString& userTitle, TReadingFolder* into = nullptr);
    // The name of the channel whose feed address is feedAddress; empty when there is none.
    QString SubscribedChannelTitle(const std::string& feedAddress);

    // ---- channel commands (frmRssMainChannels.cpp) ----
    enum class TChannelOperation { Add, Edit, Delete };
    // Creates the setup, channel, import and about dialogs once, after the window's
    // start-up has read the settings; the commands create them when still missing.
    void CreateDialogs();
    void ChannelCommand(TChannelOperation operation);
    void AcAddChannelExecute() { ChannelCommand(TChannelOperation::Add); }
    void AcEditLinkExecute() { ChannelCommand(TChannelOperation::Edit); }
    void AcDeleteLinkExecute() { ChannelCommand(TChannelOperation::Delete); }
    void AcImportExecute();
    void AcSetupExecute();
    void AcAboutExecute();
    void DropURLTarget1Drop(const QString& url);
    // The Yes/No question box captioned "Otázka...", modal to the window; true for Yes.
    bool AskYesNo(const QString& text, bool defaultNo);
    static QString DeleteQuestion(const QString& title);
    // The name typed in the channel dialog: the channel is shown by it from now on; empty,
    // or the feed's own title, gives the channel back to the feed's title.
    void RenameChannel(TReadingChannel& channel, const QString& name);
    static QString FirstRunQuestion();

    // ---- folders (frmRssMainFolders.cpp) ----
    // The folder of the selected folder row; none when no folder row is selected.
    TReadingFolder* SelectedFolderRow() const;
    // "Nová složka…": a folder named in a question, in the selected folder (else in the
    // folder of the selected channel, else at the top), selected in view.
    void AcNewFolderExecute();
    // "Přejmenovat složku…" (F2 on a folder row).
    void AcRenameFolderExecute();
    // "Odstranit složku": after a question, the folder goes and what it holds moves up to
    // its parent; no channel is deleted.
    void AcDeleteFolderExecute();
    void AcRefreshFolderExecute();
    void AcMarkFolderReadExecute();
    void AcImportOpmlIntoFolderExecute();
    // Asks for a folder's name (caption, the name to start from); none when cancelled.
    // Tests may answer instead of the user.
    std::function<std::optional<QString>(const QString& caption, const QString& name)> AskFolderName;
    static QString DeleteFolderQuestion(const QString& name);
    static QString FolderNameTakenText(const QString& name);

    // ---- OPML import and export (frmRssMainOpml.cpp) ----
    // Asks for an OPML file and adds its feeds as new channels, then says what was added.
    void AcImportOpmlExecute();
    // Asks for a file and writes every channel into it as OPML, in tree order.
    void AcExportOpmlExecute();
    // Adds the feeds of the OPML file that are not channels yet, in the file's folders
    // under intoFolder (empty: at the top); false (after showing why) when the file cannot
    // be read as OPML, and nothing is added then.
    bool ImportOpmlFile(const QString& path, const std::vector<std::string>& intoFolder = {});
    // Writes the channels, in their folders, to path; false (after showing why) when that fails.
    bool ExportOpmlFile(const QString& path);
    // The message after an import, e.g. "Přidáno 5 kanálů, přeskočeno 2 (…)."
    static QString OpmlImportSummary(int added, const TOpmlSkipped& skipped);

    // ---- notification area (frmRssMainTray.cpp) ----
    // A click on the icon shows a window that is away and puts a shown one into the tray.
    void TrayIconActivated(int reason);
    // The window hidden with its icon in the tray (minimized where there is no tray).
    void PutIntoTray();
    // The setting KeepInTray, where a notification area exists: a close of the user's
    // hides the window and the icon stays.
    bool KeepsRunningInTray() const;
    // After the start and the settings dialog: the icon shown while KeepInTray holds.
    void ApplyTraySetting();
    // "Ukončit" of the icon's menu: the window closes and the program ends.
    void QuitFromTray();
    // Whether the desktop has a notification area; tests put one in.
    static bool (*SystemTrayAvailable)();

    // ---- single instance (frmRssMainInstance.cpp) ----
    // A second start asked this instance to come forward: the window is restored (also
    // from the notification area) and raised, with an open modal dialog on top of it.
    void RaiseFromSecondInstance();
    // Addresses given on the command line: the first instance offers them as channels once
    // its message loop runs (and drops the first-run offer); a second one hands them to
    // the first through the guard when it ends.
    void OpenCommandLineAddresses(const QStringList& addresses);
    // Offers each address as a channel, one question at a time: a web address is added
    // after "Přidat kanál ...?" is answered Yes; any other address is refused with a
    // message. Addresses arriving while a question is open wait their turn.
    void OfferChannelAddresses(const QStringList& addresses);
    static QString AddAddressQuestion(const QString& address);
    static QString NotAChannelAddressText(const QString& address);

    // ---- browser pages (frmRssMainBrowser.cpp) ----
    // One frame per tab of TabSet, in tab order; the tab strip owns them.
    QList<browser::TIEBrowser*> Pages;
    // Opens a page on no address, captioned "Načítám...", and makes it the active tab.
    browser::TIEBrowser* NewBrowserPage();
    // The frame of the active tab (the first one when none is active); a new page when
    // there is none yet.
    browser::TIEBrowser* CurrentPage();
    // The web view of CurrentPage().
    QWebEngineView* CurrentBrowser();
    // Shows the tab strip when CatchWin is on or more than one page is open, hides it
    // otherwise (after a page is opened and after the settings dialog).
    void UpdateTabPanelVisibility();
    // Closes the page of tab index; false, closing nothing, when there is no such tab or
    // it is the last page. The tab to its right (else its left) takes its place.
    bool ClosePage(int index);
    // "Zavři stránku": closes the page under the point where the tab menu opened.
    void EAcClosePageExecute();
    // The caption of tab index as the user reads it.
    QString PageCaption(int index) const;
    void AcBackExecute();
    void AcForwardExecute();
    void AcStopExecute();
    void AcActualizeExecute();
    void AcHomeExecute();
    // The nested wait cursor: the first Begin shows the hourglass, the matching End
    // restores the cursor; End without Begin does nothing.
    void BeginWaitCursor();
    void EndWaitCursor();
    int WaitCursorDepth() const { return FWaitCursorDepth; }

    // ---- address box and channel pages (frmRssMainAddress.cpp) ----
    // Enter in the address box: the current page goes to the text as typed, which is
    // put at the top of the history.
    void EdAdresaKeyDown();
    // An entry of the history was chosen: the current page goes there unless it is
    // there already.
    void EdAdresaSelect(int index);
    // "Přejít na kanál" and "Kanál do okna" on the channel of the row under TreeMenuPoint.
    void AcGoBlogHomeExecute();
    void AcChannelToWinExecute();

    // ---- pages kept for the next start (frmRssMainReopen.cpp) ----
    // RestorePages: the pages open at the close come back at the next start.
    bool RestoresPages() const;
    // The pages open now as the next start reopens them.
    TOpenPages PagesToKeepNow() const;

    // ---- start-up and shutdown ----
    // data.xml is read on a thread while the window shows the channels read so far; the
    // window is built with the first screenful. Whatever works on the whole set of
    // channels (commands, refreshes, the save) first waits here for the rest of them.
    void CompleteChannelLoad();
    bool ChannelLoadRunning() const { return FDocumentLoad != nullptr; }
    // A data.xml up to this size is read whole before the window is built.
    static constexpr std::uintmax_t WholeLoadBytes = 256 * 1024;
    // Writes the channels into data.xml in tree order, after a background save that runs;
    // throws EDocumentError.
    void SaveChannels();
    // After the save at close: abandons every download and waits at most
    // ExitWaitForDownloads for the loader threads to end.
    void StopDownloadsForExit();
    static constexpr std::chrono::milliseconds ExitWaitForDownloads{2000};
    void UpdateActionStates();

    // ---- saving while the program runs (frmRssMainSave.cpp) ----
    // Every change of what data.xml holds is reported here; it is written a moment later,
    // on a thread, as SaveSchedule says.
    void DataChanged();
    // Only bookkeeping changed (when channels were last refreshed): it goes with the next
    // save, at the latest TSaveSchedule::RoutineMs later.
    void RoutineDataChanged();
    // What has changed is written without waiting for the quiet moment (after a refresh).
    void SaveChangesSoon();
    // Starts the background save once it is due, unless data.xml is still being read or
    // a save runs; whatever holds it back arms SaveTimer again when it ends.
    void SaveTimerTimer();
    bool BackgroundSaveRunning() const;
    // The status bar's text when a background save fails ("Data nelze uložit: …").
    static QString SaveFailedText(const QString& error);
    // When the changes are saved; tests may set its clock.
    TSaveSchedule SaveSchedule;

    // Members named as the window's parts are named; public for the program's other
    // parts (browser pages, dialogs) and for tests.
    QString HomeUrl;
    bool AutoActualize = true;
    int FontSize = 1;
    bool Loading = false;
    bool FirstRunPending = false;
    QPoint TreeMenuPoint;
    QPoint PageMenuPoint;

    QToolBar* ToolBar1 = nullptr;
    TToolbarFit* ToolbarFit = nullptr; // the toolbar's look for the window's width
    QWidget* TreePanel = nullptr;
    TTreeFilterBar* FilterBar = nullptr;
    QComboBox* CbxView = nullptr;
    TRssTree* RssTree = nullptr;
    TTreeSplitter* Splitter = nullptr;
    QWidget* IEPanel = nullptr;
    QComboBox* EdAdresa = nullptr;
    QTabWidget* TabSet = nullptr;
    QLabel* StatusText = nullptr;     // status panel 0
    TQueueGauge* QueueGauge = nullptr; // status panel 1
    QLabel* StatusPanel2 = nullptr;   // status panel 2, always empty
    TPageDownloads* PageDownloads = nullptr; // the pages' downloads, with their status panel
    QSystemTrayIcon* TrayIcon = nullptr;
    TTrayMenu* TrayMenu = nullptr; // the icon's right-click menu
    QMenu* TreeMenu = nullptr;
    QMenu* IEPageMenu = nullptr;
    QMenu* ImportMenu = nullptr; // the OPML commands under the toolbar's import button
    QTimer* UpdateTimer = nullptr;
    QTimer* Timer1 = nullptr;
    QTimer* ScheduleTimer = nullptr;
    QTimer* SaveTimer = nullptr;

    QAction* AcExpand = nullptr;
    QAction* AcCollapse = nullptr;
    QAction* AcAddChannel = nullptr;
    QAction* AcEditLink = nullptr;
    QAction* AcDeleteLink = nullptr;
    QAction* AcRefresh = nullptr;
    QAction* AcImport = nullptr;
    QAction* AcSetup = nullptr;
    QAction* AcAbout = nullptr;
    QAction* AcBack = nullptr;
    QAction* AcForward = nullptr;
    QAction* AcStop = nullptr;
    QAction* AcActualize = nullptr;
    QAction* AcHome = nullptr;
    QAction* AcActualizeChannel = nullptr;
    QAction* AcGoBlogHome = nullptr;
    QAction* AcChannelToWin = nullptr;
    QAction* EAcClosePage = nullptr;
    QAction* AcImportOpml = nullptr;
    QAction* AcExportOpml = nullptr;
    QAction* AcRefreshAllItem = nullptr; // AcRefresh in the tree's menu, "Aktualizovat vše"
    QAction* AcMarkChannelRead = nullptr;
    QAction* AcMarkAllRead = nullptr;
    QAction* AcNextUnread = nullptr;
    QAction* AcPreviousUnread = nullptr;
    QAction* AcFilter = nullptr; // the filter bar shown or hidden
    QAction* AcFind = nullptr;   // the filter bar shown with the focus in its search text
    QAction* AcFindInArticles = nullptr; // the same, the search's results in view
    QAction* AcFocusAddress = nullptr;
    QAction* AcNewPage = nullptr;
    QAction* AcClosePage = nullptr; // the page in view (Ctrl+W)
    QAction* AcNextPage = nullptr;
    QAction* AcPreviousPage = nullptr;
    QAction* AcHelp = nullptr;
    QAction* AcNewFolder = nullptr;
    QAction* AcRenameFolder = nullptr;
    QAction* AcDeleteFolder = nullptr;
    QAction* AcRefreshFolder = nullptr;
    QAction* AcMarkFolderRead = nullptr;
    QAction* AcImportOpmlIntoFolder = nullptr;
    QAction* AcStarArticle = nullptr;
    QAction* AcMarkArticleUnread = nullptr;

    TfSetup* fSetup = nullptr;
    TfNewChannel* fNewChannel = nullptr;
    TfImportLinks* fImportLinks = nullptr;
    TAboutForm* AboutForm = nullptr;
    TDropURLTarget* DropURLTarget1 = nullptr;
    TDownloadQueue* DownloadQueue = nullptr; // downloads of new channels, handed to the pool in slices
    TFeedLogins* FeedLogins = nullptr; // logins of feeds behind HTTP authentication
    support::TOneInstance* OneInstance1 = nullptr;
    TSyncRunner* SyncRunner = nullptr; // the synced account's syncs (frmRssMainSync.cpp)

    THttpLoaderList& Loaders() const { return *FLoaders; }
    TData& Data() const { return FData; }
    TDesktop& Desktop() const { return FDesktop; }

    static constexpr int InitialTreePanelWidth = 214;
    static constexpr int TooltipDisplayMs = 10000;

signals:
    // The close has saved everything and the window is closed: the program may end.
    void CloseCompleted();
    // A refresh brought new articles while the window was away; the notification area
    // shows this message.
    void NewArticlesAnnounced(const QString& title, const QString& text);

protected:
    void closeEvent(QCloseEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void changeEvent(QEvent* event) override;
    bool event(QEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    // Building the window's parts.
    void createActions();
    void createToolBar();
    void createTreePanel();
    void createBrowserArea();
    void createStatusBar();
    void createMenus();
    void createTimersAndTray();
    void connectCommands();

    // Start-up and shutdown.
    void FormCreate();
    void StartChannelLoad();
    // Adds rows for up to `most` of the channels read and not yet shown; the end of the
    // load completes the start-up. Returns the height of the rows added.
    int TakeLoadedChannels(std::size_t most);
    static constexpr std::size_t ChannelsPerStep = 16;
    // Takes channels read for up to LoadSliceMs, ChannelsPerStep at a time; a slice follows
    // the last one by LoadSliceIntervalMs at the earliest.
    void TakeLoadedSlice();
    static constexpr int LoadSliceMs = 25;
    static constexpr int LoadSliceIntervalMs = 100;
    void FinishChannelLoad();
    void TakeOverCarriedLinks();
    void FormShow();
    // Saves everything a close saves; false (after showing why) when data.xml could not
    // be written and the window must stay open.
    bool FormCloseQuery();
    void SavePlacement();
    void ApplyPlacement(const TRestoredPlacement& placement);
    // The frame the window system puts around the window, where it is known before the show.
    TFrameMargins FrameMarginsBeforeShow();
    // Without a stored placement: about 70% of the screen (wider when the toolbar needs it), centred.
    void ApplyFirstPlacement();
    void Timer1Timer();

    // Notification area.
    void ApplicationEvents1Minimize();
    void ApplicationEvents1Restore();
    void TrayIconDblClick();
    // (frmRssMainTray.cpp)
    void CreateTrayMenu();
    void ShowUnreadCountOnTray(int total);
    // A close of the user's is taken over when the window is kept in the tray: true then.
    bool CloseIntoTray(QCloseEvent* event);
    bool FQuitRequested = false; // "Ukončit": the close ends the program whatever KeepInTray says
    int FTrayCount = 0;          // the count the tray icon shows

    // The tree.
    void RssTreeChange();
    void TreeMenuPopup(const QPoint& pos);
    void TreePanelResize();
    void RegisterDropTarget();
    void UnregisterDropTarget();

    // Reading commands, counts, filter and pages by keyboard (frmRssMainReading.cpp).
    void ConnectReadingCommands();
    void CreateArticleViews();
    void ConnectArticleSearch();
    void EndArticleSearch();
    void ShowSearchResults(const QString& text, const TSearchResult& result);
    TArticleSearching* FSearching = nullptr; // the index, its worker, the search running
    // Opens an article row; from the keyboard the focus stays in the tree.
    void OpenRowFromTree(const QModelIndex& index);

    // Articles (frmRssMainArticles.cpp).
    void ConnectArticleCommands();
    // A reading key from the tree or a page; true when it was used.
    bool ArticleKeyPressed(TArticleKey key, QObject* where);
    void RememberOpenedArticle(const TReadingChannel& channel, int index);
    // Whether the address is the link of the article the user marked unread last, not opened
    // again since: a page of it that ends loading after the mark leaves it unread.
    bool KeptUnread(const QString& url) const;
    // Whether the current page shows the article (its web page or its content).
    bool PageShowsArticle(const TReadingChannel& channel, int index);
    void UpdateArticleActionStates();
    // The article shown last, by its channel and link (its position changes as new ones arrive).
    struct TOpenedArticle {
        std::int32_t ChannelId = 0;
        int Index = -1;
        std::string Link;
    };
    TOpenedArticle FOpenedArticle;
    std::string FKeptUnreadLink;
    std::unique_ptr<TArticleContentPages> FArticlePages;
    // Where N and P go (a view's list or the channels).
    std::unique_ptr<TNextArticle> FNextArticle;
    TArticleKeys* FArticleKeys = nullptr;

    // Folder commands (frmRssMainFolders.cpp).
    void ConnectFolderCommands();
    void UpdateFolderActionStates();
    // Asks for a name until it is free among the folder's sub-folders (but for `except`);
    // none when cancelled.
    std::optional<std::string> AskFreeFolderName(const QString& caption, const TReadingFolder& parent,
                                                 const QString& name, const TReadingFolder* except);

    // Channel commands and the first-run offer (frmRssMainChannels.cpp).
    void ConnectChannelCommands();
    void OfferRecommendedChannels();
    // The single-instance guard, created while the window is loaded (frmRssMainInstance.cpp).
    void CreateInstanceGuard();

    // The browser pages' steps of the start-up and shutdown, and their tree and tab handlers
    // (frmRssMainBrowser.cpp, frmRssMainAddress.cpp).
    void LoadTypedUrls();
    void CreatePagesList();
    void OpenStartPage();
    // The kept pages the start reopens; none with RestorePages off.
    TOpenPages KeptPagesAtStart() const;
    // The kept pages that still come back, the active one loading; the start page when
    // none does (or only the start page).
    void OpenFirstPages(const TOpenPages& kept);
    // A page that came back loads when it is first shown.
    void LoadWaitingPage();
    // The frame property of a page loading what came back from the last run.
    static constexpr char ReopenedLoad[] = "zorvaneReopenedLoad";
    // Before the settings are written at the close.
    void KeepOpenPages();
    void SaveTypedUrls();
    // Opens an article row in the current page, as its feed's content or its web page as
    // the channel and the settings say (or its web page in any case); focusPage gives the
    // page the keyboard focus.
    enum class TArticleOpening { AsChosen, WebPage };
    void OpenArticleRow(const QModelIndex& index, bool focusPage, TArticleOpening opening = TArticleOpening::AsChosen);
    void UpdateBrowserActionStates();
    void IEPageMenuPopup(const QPoint& pos);

    // Browser pages and the address box (frmRssMainBrowser.cpp, frmRssMainAddress.cpp).
    void ConnectBrowserCommands();
    void ReleasePages();
    void TabSetChange();
    void BrowserNavigateComplete2(browser::TIEBrowser* page, const QUrl& url, bool completed);
    // Puts address into the address box and sends page there; false when the address is
    // refused (no valid one, a script).
    bool NavigateFromBox(browser::TIEBrowser* page, const QString& address);
    browser::TIEBrowser* BrowserNewWindow2(const browser::TNewWindowRequest& request);
    void BrowserStatusTextChange(const QString& text);
    bool AddressBoxHasFocus() const;
    void ApplyPendingAddressSelect();
    TReadingChannel* ChannelUnderTreeMenu() const;
    void OfferChannelAddress(const QString& address);
    int FWaitCursorDepth = 0;
    QStringList FOfferedAddresses; // waiting for their question
    bool FOfferingAddresses = false;
    bool FAddressEntered = false;
    QString FPendingAddressSelect;

    // Refresh cycle (frmRssMainRefresh.cpp).
    struct TRefreshRound {
        int Updated = 0;
        int Failed = 0;
        QList<TNewArticlesByChannel> NewArticles;
    };
    void RequestChannel(TReadingChannel& channel);
    // Hands the download of the channel's address to the pool, with the login known for it.
    void RequestDownload(const std::string& address, std::int32_t id, const TValidators& validators = {});
    // The login handling for the feeds (uFeedLogins), wired to the pool and the tree.
    void CreateFeedLogins();
    // Applies finished downloads until TickWorkMs have passed; true when it stopped for time.
    bool ApplyFinishedDownloads();
    void ApplyDownload(std::int32_t id, TDownloadResult result);
    // Applies a download as it came, also a server's refusal to give the feed.
    void ApplyReceived(std::int32_t id, TDownloadResult result);
    TDownloadedFeed ReadDownload(const TReadingChannel& channel, const std::string& text);
    void FollowAnnouncedFeed(TReadingChannel& channel, const std::string& address);
    void PutInTreeOrder(QList<TNewArticlesByChannel>& channels) const;
    void FinishRefreshRound();
    TRefreshRound FRound;

    // The synced account (frmRssMainSync.cpp).
    void CreateSyncRunner();
    // Once data.xml has been read (the account's folder is known by then).
    void StartSync();
    // A channel of the synced account: its articles come from the server, never from its feed.
    bool SyncedChannel(const TReadingChannel& channel) const;
    void SyncAfterSetup(bool accountChanged);

    // Saving while the program runs (frmRssMainSave.cpp).
    void CreateBackgroundSave();
    bool SavesAllowed() const;
    void ArmSaveTimer();
    void BackgroundSaveFinished(const QString& error);
    void ForgetCarriedLinks();
    // The stored channels in tree order.
    std::vector<const TXMLChannel*> ChannelsInTreeOrder() const;
    // After the close's save: the tree is emptied next and must never be written.
    void EndBackgroundSaves();
    TBackgroundSave* FBackgroundSave = nullptr;
    bool FBackgroundSavesEnded = false;
    QString FSaveFailure; // the status bar's text while the last background save failed
    QString FHoveredLink; // the link address the status bar shows while the pointer is over it
    // Addresses carried over in the settings became channels; the settings still hold them
    // until they are written after those channels were saved.
    bool FCarriedLinksInSettings = false;

    TXMLDecoder& FDecoder;
    TDesktop& FDesktop;
    TData& FData;
    TQtDispatcher FDispatcher;
    std::unique_ptr<THttpLoaderList> FLoaders;
    TDocumentLoad* FDocumentLoad = nullptr; // a child of the window while data.xml is read
    std::unique_ptr<TOwnPageContent> FOwnPages; // serves the channel, start and help pages
    bool FPlacementApplied = false;
    bool FShown = false;
};
