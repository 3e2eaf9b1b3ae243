#pragma once
// Driving modal dialogs in tests: every wait is bounded, and a dialog that a test fails
// to close is closed by a watchdog so that no exec() waits forever.

#include <QString>

#include <functional>

class QDialog;
class QWidget;

namespace dlgtest {

// Processes events until pred holds or boundMs pass; returns whether it holds.
bool WaitUntil(const std::function<bool()>& pred, int boundMs = 5000);

// Runs action once with the active modal window as soon as one other than `except` is
// shown; fails the test when none appears within boundMs.
void OnNextModal(std::function<void(QWidget*)> action, const QWidget* except = nullptr, int boundMs = 5000);

// A message box seen by ExpectMessageBox.
struct TSeenBox {
    bool Seen = false;
    QString Caption;
    QString Text;
};

// Records the next message box shown over `except` and presses its OK button.
void ExpectMessageBox(TSeenBox& seen, const QWidget* except = nullptr);

// Runs show (which opens a modal window and returns its result) with a watchdog: a modal
// window still open after boundMs fails the test and is closed.
int RunModal(const std::function<int()>& show, int boundMs = 15000);

// Shows the dialog modally with whileOpen run on it once it is up.
int ExecWith(QDialog& dialog, std::function<void(QWidget*)> whileOpen);

} // namespace dlgtest
