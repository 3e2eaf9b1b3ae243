#pragma once
// The base of the program's dialogs: a button bar (OK, Storno, Pomoc, with the separator)
// along the bottom, and a check of the input when the user confirms with OK.

#include "ui/dialogs/qzDialogButtons.h"

#include <QDialog>
#include <QPointer>
#include <QString>

#include <deque>
#include <functional>
#include <map>

class TfDialog : public QDialog {
    Q_OBJECT

public:
    explicit TfDialog(QWidget* parent = nullptr);
    ~TfDialog() override;

    // Shows the dialog modally and returns its modal result (TModalResult).
    int ShowModal() { return exec(); }

    // The close check: a result other than mrOk closes at once; mrOk clears the marks of
    // the previous attempt and closes only when Validate accepts the input, otherwise
    // ErrorText is shown under the caption "Chybně vyplněno!" and the dialog stays open.
    void done(int result) override;
    // Esc and the close box close with mrCancel.
    void reject() override;
    // Every showing opens in the middle of the screen.
    void setVisible(bool visible) override;

    TqzDialogButtons* DlgButtons = nullptr;
    // The dialog's content: descendants give it a layout and their controls.
    QWidget* Client = nullptr;
    // Controls marked by the last failed validation, in the order they were marked.
    std::deque<QPointer<QWidget>> MarkedControls;
    // The message shown when validation fails.
    QString ErrorText;

    static QString ValidationCaption() { return tr("Not filled in correctly!"); }

protected:
    // Checks the input before an OK closes the dialog; the base accepts everything.
    virtual bool Validate();

    // Marks a control that holds wrong input: its background turns red and onEnter
    // (when given) runs each time it receives the focus, until the next ClearMarks.
    void MarkControl(QWidget* control, std::function<void()> onEnter = {});
    // Takes every control out of MarkedControls in order, removes its on-enter handler,
    // gives it the window background colour again, and empties ErrorText.
    void ClearMarks();

    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void MakeRoomForButtons();
    void CenterOnScreen();

    std::map<const QObject*, std::function<void()>> FOnEnter;
};
