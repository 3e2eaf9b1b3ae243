#pragma once
// Which new windows a page may open. A window opens only when the user asked for it (a click
// or a key), never from a page's script alone; and only for a web address, or blank for the
// page to write into. Local files, the program's resources, data and the engine's internal
// pages stay out of new windows, as they stay out of feed links.

class QUrl;

namespace browser {

enum class TNewWindowVerdict {
    Open,             // a web address: the window opens and loads it
    OpenBlank,        // no address or about:blank: the opening page writes the document
    OfferExternally,  // an address of another program: the question, no window
    Refuse,           // no window
};

TNewWindowVerdict JudgeNewWindow(const QUrl& url, bool userInitiated);

// True for the address of a window that its opener fills itself (none, or about:blank).
bool IsBlankWindowAddress(const QUrl& url);

} // namespace browser
