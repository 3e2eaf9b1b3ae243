#pragma once
// The main window: the channel tree on the left, the browser area on the right, the
// toolbar, the status bar with the download indicator, and the program's start-up and
// shutdown. Closing it ends the program.

#include "ui/main/ChannelTree.h"
#include "ui/main/uQtDispatcher.h"

#include <QMainWindow>
#include <QPoint>
#include <QString>

#include <cstdint>
#include <memory>

class QAction;
class QComboBox;
class QLabel;
class QMenu;
class QSystemTrayIcon;
class QTabWidget;
class QTimer;
class QToolBar;
class TDesktop;
class TData;
class THttpLoaderList;
class TQueueGauge;
class TRSS1Decoder;
class TTreeSplitter;
struct TRestoredPlacement;

class TfRssMain : public QMainWindow {
    Q_OBJECT
public:
    // Builds the window and runs its start-up (FormCreate). The decoder, the document and
    // the settings module belong to the caller and outlive the window.
    TfRssMain(TRSS1Decoder& decoder, TDesktop& desktop, TData& data, QWidget* parent = nullptr);
    // Stops accepting dropped links and destroys the loader pool.
    ~TfRssMain() override;

    // Applies the stored placement (position, size, show state, tree panel width) and
    // shows the window accordingly.
    void ShowWithPlacement();

    // ---- channel tree ----
    // Builds or rebuilds the row of channel id (-1: a new row) from received; returns the
    // row (none when received is empty).
    TChannelRow* UpdateChannelNode(std::int32_t id, std::unique_ptr<TXMLChannel> received);
    TChannelRow* FindChannelNode(std::int32_t id) const { return RssTree->FindChannelNode(id); }
    std::int32_t NextChannelId() { return ++LastChannelId; }
    static TNodeClass ClassifyNode(QTreeWidgetItem* row) { return TRssTree::ClassifyNode(row); }
    void MarkReadByUrl(const QString& url) { RssTree->MarkReadByUrl(url); }
    void IterateNodes(bool deep, const TNodeCallback& callback) const { RssTree->IterateNodes(deep, callback); }
    bool SetRowHeight(QTreeWidgetItem* row) { return RssTree->SetRowHeight(row); }
    void AcExpandExecute();
    void AcCollapseExecute();
    // Re-reads FontSize after the settings dialog: every row takes its new height at once.
    void ApplyFontSizeSetting();
    // The hidden filter bar's choice (0 all, 1 new only, 2 new and unread).
    void CbxViewChange(int index);

    // ---- refresh cycle ----
    void RefreshAllChannels();
    void AcRefreshExecute();
    void AcActualizeChannelExecute();
    void UpdateTimerTimer();
    void ApplyProxyValues();
    void ShowQueueStatus(const QString& text);

    // ---- channel commands used by the start-up ----
    // Appends a row for a channel known only by its address and requests its download.
    void AddChannelByUrl(const QString& url);

    // ---- start-up and shutdown ----
    // Writes the channels into data.xml in tree order; throws EDocumentError.
    void SaveChannels();
    void UpdateActionStates();

    // Members named as the window's parts are named; public for the program's other
    // parts (browser pages, dialogs) and for tests.
    QString HomeUrl;
    bool AutoActualize = true;
    int FontSize = 1;
    bool Loading = false;
    std::int32_t LastChannelId = 0;
    bool FirstRunPending = false;
    QPoint TreeMenuPoint;
    QPoint PageMenuPoint;

    QToolBar* ToolBar1 = nullptr;
    QWidget* TreePanel = nullptr;
    QWidget* FilterBar = nullptr;
    QComboBox* CbxView = nullptr;
    TRssTree* RssTree = nullptr;
    TTreeSplitter* Splitter = nullptr;
    QWidget* IEPanel = nullptr;
    QComboBox* EdAdresa = nullptr;
    QTabWidget* TabSet = nullptr;
    QLabel* StatusText = nullptr;     // status panel 0
    TQueueGauge* QueueGauge = nullptr; // status panel 1
    QLabel* StatusPanel2 = nullptr;   // status panel 2, always empty
    QSystemTrayIcon* TrayIcon = nullptr;
    QMenu* TreeMenu = nullptr;
    QMenu* IEPageMenu = nullptr;
    QTimer* UpdateTimer = nullptr;
    QTimer* Timer1 = nullptr;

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
    QAction* AcRefreshAllItem = nullptr; // AcRefresh in the tree's menu, "Aktualizovat vše"

    THttpLoaderList& Loaders() const { return *FLoaders; }
    TData& Data() const { return FData; }
    TDesktop& Desktop() const { return FDesktop; }

    static constexpr int InitialTreePanelWidth = 214;
    static constexpr int TooltipDisplayMs = 10000;
    static constexpr const char* HomePath = "/redirect.php?ref=rsshome";

signals:
    // The close has saved everything and the window is closed: the program may end.
    void CloseCompleted();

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
    bool LoadChannels();
    void TakeOverCarriedLinks();
    void FormShow();
    // Saves everything a close saves; false (after showing why) when data.xml could not
    // be written and the window must stay open.
    bool FormCloseQuery();
    void SavePlacement();
    void ApplyPlacement(const TRestoredPlacement& placement);
    void Timer1Timer();

    // Notification area.
    void ApplicationEvents1Minimize();
    void ApplicationEvents1Restore();
    void TrayIconDblClick();

    // The tree.
    void RssTreeChange();
    void TreeMenuPopup(const QPoint& pos);
    void TreePanelResize();
    void RegisterDropTarget();

    // Places of the browser pages in the start-up and shutdown: the browser pages attach there.
    void LoadTypedUrls();
    void CreatePagesList();
    void OpenStartPage();
    void SaveTypedUrls();
    void OpenArticleRow(QTreeWidgetItem* row);
    void UpdateBrowserActionStates();
    void IEPageMenuPopup(const QPoint& pos);

    TRSS1Decoder& FDecoder;
    TDesktop& FDesktop;
    TData& FData;
    TQtDispatcher FDispatcher;
    std::unique_ptr<THttpLoaderList> FLoaders;
    bool FPlacementApplied = false;
    bool FShown = false;
};
