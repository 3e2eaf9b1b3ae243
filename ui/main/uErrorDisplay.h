#pragma once
// The application's default error display: an error that a handler does not catch ends
// that handler and its message is shown in a message box; the window stays usable.

#include <QString>

#include <functional>

// Shows message as the error display does (a modal box captioned with the program's title).
void ShowErrorMessage(const QString& message);

// Replaces the display (tests record the messages instead of opening a modal box);
// an empty function restores the message box. Returns the previous one.
using TErrorDisplay = std::function<void(const QString&)>;
TErrorDisplay SetErrorDisplay(TErrorDisplay display);
