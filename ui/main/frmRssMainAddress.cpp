// The address box with its history of typed addresses, and the two page commands of the
// tree's menu: a channel's home page and the composed channel page.

#include "ui/main/frmRssMain.h"

#include "platform/tpKeyStore.h"
#include "platform/uProgramDir.h"
#include "store/dmDesktop.h"
#include "ui/browser/frIEBrowser.h"
#include "ui/browser/uFeedAddress.h"
#include "ui/main/uChannelPage.h"
#include "ui/main/uErrorDisplay.h"
#include "ui/main/uOwnPageContent.h"
#include "ui/main/uTypedUrls.h"

#include <QComboBox>
#include <QCompleter>
#include <QTimer>

#include <exception>

// ---------------------------------------------------------------------------------------
// History of typed addresses

void TfRssMain::LoadTypedUrls()
{
    EdAdresa->clear();
    // The history drops down while an address is typed.
    if (QCompleter* completer = EdAdresa->completer())
        completer->setCompletionMode(QCompleter::PopupCompletion);
    try {
        const platform::TKeyStore store(platform::ZorvaneOrganization, platform::ZorvaneApplication);
        EdAdresa->addItems(ReadTypedUrls(store));
    } catch (const std::exception&) {
        // An unreadable history leaves the list empty.
    }
    EdAdresa->setCurrentIndex(-1);
    EdAdresa->clearEditText();
}

void TfRssMain::SaveTypedUrls()
{
    QStringList urls;
    for (int i = 0; i < EdAdresa->count(); ++i)
        urls << EdAdresa->itemText(i);
    try {
        platform::TKeyStore store(platform::ZorvaneOrganization, platform::ZorvaneApplication);
        WriteTypedUrls(store, urls);
        store.Flush();
    } catch (const std::exception&) {
        // A store that cannot be written keeps the history of the previous run.
    }
}

// ---------------------------------------------------------------------------------------
// The address box

void TfRssMain::EdAdresaKeyDown()
{
    const QString typed = EdAdresa->currentText();
    FAddressEntered = true;
    FPendingAddressSelect.clear();
    // A refused address (no valid one, a script) is ignored like a failed navigation.
    NavigateFromBox(CurrentPage(), typed);
    EdAdresa->insertItem(0, typed);
    EdAdresa->setEditText(typed);
}

void TfRssMain::EdAdresaSelect(int index)
{
    // Enter has navigated already when the box reports its entry as chosen.
    if (FAddressEntered || index < 0 || index >= EdAdresa->count())
        return;
    // Once the list has closed, and unless an Enter of the same key press navigates.
    FPendingAddressSelect = EdAdresa->itemText(index);
    QTimer::singleShot(0, this, &TfRssMain::ApplyPendingAddressSelect);
}

void TfRssMain::ApplyPendingAddressSelect()
{
    const QString chosen = FPendingAddressSelect;
    FPendingAddressSelect.clear();
    if (chosen.isEmpty())
        return;
    browser::TIEBrowser* page = CurrentPage();
    if (chosen != page->LocationURL())
        NavigateFromBox(page, chosen);
}

// ---------------------------------------------------------------------------------------
// Page commands of the tree's menu

TReadingChannel* TfRssMain::ChannelUnderTreeMenu() const
{
    return RssTree->ChannelOf(RssTree->indexAt(RssTree->viewport()->mapFromGlobal(TreeMenuPoint)));
}

void TfRssMain::AcGoBlogHomeExecute()
{
    const TReadingChannel* channel = ChannelUnderTreeMenu();
    if (!channel)
        return;
    const QString url = QString::fromStdString(UnescapeAmpersands(channel->Channel().Link()));
    BeginWaitCursor();
    browser::TIEBrowser* page = CurrentPage();
    // Only a web or mail address is opened; a refused one would leave the wait to nothing.
    if (!browser::IsFeedAddress(url) || !NavigateFromBox(page, url))
        EndWaitCursor();
    page->FocusDocument();
    UpdateActionStates();
    RssTree->viewport()->update();
}

void TfRssMain::AcChannelToWinExecute()
{
    const TReadingChannel* channel = ChannelUnderTreeMenu();
    if (!channel)
        return;
    // The page is kept in zorvane.htm too; the browser shows it from its own address, on a
    // page that runs no script.
    try {
        WriteChannelPage(channel->Channel(), platform::ProgramDir(), platform::ProgramFilesDir());
    } catch (const std::exception& error) {
        ShowErrorMessage(QString::fromStdString(error.what()));
        return;
    }
    browser::TIEBrowser* page = CurrentPage();
    NavigateFromBox(page, ChannelPageAddress(channel->Id()).toString());
    page->FocusDocument();
}
