#pragma once
// The message boxes of the dialogs: modal to their dialog, captioned with the program's
// title, with a single OK button.

#include <QString>

class QWidget;

// A plain message (no icon).
void ShowMessage(QWidget* parent, const QString& text);
// An error that ended a command, shown as the program shows errors: with the error icon.
void ShowError(QWidget* parent, const QString& text);
// A message box with its own caption, e.g. the one of a failed validation.
void ShowMessageWithCaption(QWidget* parent, const QString& caption, const QString& text);
