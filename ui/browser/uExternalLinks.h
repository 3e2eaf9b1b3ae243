#pragma once
// Addresses the web engine does not show itself (ssh:, smb:, mailto:, vscode: and the like)
// belong to other programs. Such an address goes to its program only after the user agreed to
// a question that names the scheme and the whole address; the pages never hand it on alone.

#include <QString>

class QUrl;
class QWidget;

namespace browser {

// True for a scheme the engine shows in the page itself: the web's own schemes, local
// documents, the engine's internal pages and any scheme the program registered with the
// engine. Letter case does not matter.
bool IsEngineScheme(const QString& scheme);

// The question asked before an address goes to another program.
QString ExternalLinkQuestion(const QUrl& url);

// Asks the question over `parent` (No is the default) and hands the address to the desktop
// (QDesktopServices) only on Yes. True when it was handed on.
bool OfferExternalLink(QWidget* parent, const QUrl& url);

// OfferExternalLink once the event loop is back, so that a caller inside the engine is not
// held by the question. Nothing is asked when `parent` is gone by then.
void OfferExternalLinkLater(QWidget* parent, const QUrl& url);

} // namespace browser
