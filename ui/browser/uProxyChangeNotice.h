#pragma once

// The engine reads the application proxy again only when one of its requests asks for the
// proxy settings, and the answer then holds for the requests after that one: the first
// page after a change would still go the old way. A page nobody sees asks once, right
// after the change, at a listener of ours on the loopback (never through any proxy).

class QWebEngineProfile;

namespace browser {

// Has the pages of `profile` take the application proxy set just now.
void NoticeProxyChange(QWebEngineProfile* profile);

// True from NoticeProxyChange until the engine has asked (or a few seconds went by).
bool ProxyChangeInProgress();

} // namespace browser
