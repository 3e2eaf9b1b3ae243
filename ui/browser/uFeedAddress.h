#pragma once
// Where feed content may lead: a link of an article or of a channel opens only when it is
// a web or mail address. Addresses the user types are not limited.

#include <QString>

namespace browser {

// True when the address, read as a browser reads typed text (QUrl::fromUserInput), is an
// http, https or mailto address.
bool IsFeedAddress(const QString& address);

} // namespace browser
