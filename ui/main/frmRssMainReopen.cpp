// The pages open at the close come back at the next start (RestorePages): the window keeps
// them in the settings when it closes and reopens them when it starts, the active one
// loaded at once and the others when they are first shown.

#include "ui/main/frmRssMain.h"

#include "settings/dm.h"
#include "ui/browser/frIEBrowser.h"
#include "ui/main/uReopenPages.h"

#include <QTabWidget>
#include <QWebEnginePage>
#include <QWebEngineView>

// One setting governs both keeping the pages at the close and reopening them at start.
bool TfRssMain::RestoresPages() const
{
    return FData.GetStoredValue("RestorePages").AsBoolean();
}

// With the setting off, the start behaves as if no pages were kept.
TOpenPages TfRssMain::KeptPagesAtStart() const
{
    return RestoresPages() ? FData.OpenPages : TOpenPages{};
}

TOpenPages TfRssMain::PagesToKeepNow() const
{
    QList<TShownPage> shown;
    for (const browser::TIEBrowser* frame : Pages) {
        // A page that was never shown has loaded nothing. Its waiting address and title are kept
        // instead of the web page's.
        if (const std::optional<TPageToReopen> waiting = WaitingAddress(frame)) {
            shown.append({waiting->Address, waiting->Title});
            continue;
        }
        const QWebEnginePage* page = frame->IE()->page();
        shown.append({page->url(), page->title()});
    }
    // The lookup from channel id to feed address gives an empty string for a channel deleted
    // meanwhile.
    return PagesToKeep(shown, TabSet->currentIndex(), [this](std::int32_t id) {
        const TReadingChannel* channel = FindChannel(id);
        return channel ? channel->Channel().RssLink() : std::string();
    });
}

void TfRssMain::KeepOpenPages()
{
    FData.OpenPages = RestoresPages() ? PagesToKeepNow() : TOpenPages{};
}

void TfRssMain::OpenFirstPages(const TOpenPages& kept)
{
    // Feed addresses go back to channel ids, taking the first channel in tree order with that
    // address.
    const TPagesToReopen reopen = PagesToReopen(kept, [this](const std::string& feed) -> std::optional<std::int32_t> {
        for (const TReadingChannel* channel : Reading->ChannelsInTreeOrder()) {
            if (channel->Channel().RssLink() == feed)
                return channel->Id();
        }
        return std::nullopt;
    });
    if (OnlyTheStartPage(reopen)) {
        OpenStartPage();
        return;
    }
    // Every page is created first. All except the active one keep a waiting address and caption,
    // loaded only once shown through LoadWaitingPage.
    for (int i = 0; i < reopen.Pages.size(); ++i) {
        browser::TIEBrowser* frame = NewBrowserPage();
        if (i == reopen.Active)
            continue;
        SetWaitingAddress(frame, reopen.Pages.at(i));
        frame->TabSheet()->SetCaption(WaitingPageCaption(reopen.Pages.at(i)));
    }
    TabSet->setCurrentIndex(reopen.Active);
    Pages.at(reopen.Active)->setProperty(ReopenedLoad, true);
    NavigateFromBox(Pages.at(reopen.Active), reopen.Pages.at(reopen.Active).Address.toString());
}

void TfRssMain::LoadWaitingPage()
{
    // Pages.value gives null for an index outside the list, so no page means nothing to load.
    browser::TIEBrowser* frame = Pages.value(TabSet->currentIndex());
    if (!frame)
        return;
    // Taking the waiting address removes it, so each waiting page loads once.
    if (const std::optional<TPageToReopen> waiting = TakeWaitingAddress(frame)) {
        frame->setProperty(ReopenedLoad, true);
        NavigateFromBox(frame, waiting->Address.toString());
    }
}
