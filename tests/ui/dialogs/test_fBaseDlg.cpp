/*
 * Tests TfDialog, the base dialog whose content area, Client, sits above a standard button bar.
 * The tests check its default buttons and layout, that Cancel, Escape and the close box end it
 * without validating, and that OK runs Validate and keeps the dialog open while Validate fails.
 * TNameDialog is the test subclass: its Validate refuses an empty line edit by setting ErrorText
 * and marking the control, and its counters show how often validation and the on-enter handler
 * ran. Modal runs go through dlgtest::ExecWith, which takes the steps to perform while the dialog
 * executes.
 */
#include "ui/dialogs/fBaseDlg.h"

#include "DialogTestKit.h"

#include <QApplication>
#include <QLineEdit>
#include <QPushButton>
#include <QScreen>
#include <QTest>
#include <QVBoxLayout>

#include <gtest/gtest.h>

namespace {

// Refuses an empty name: marks the box and says why.
class TNameDialog : public TfDialog {
public:
    TNameDialog()
    {
        Name = new QLineEdit(Client);
        auto* layout = new QVBoxLayout(Client);
        layout->addWidget(Name);
    }

    QLineEdit* Name;
    int Validations = 0;
    int Entered = 0;

protected:
    bool Validate() override
    {
        ++Validations;
        if (!Name->text().isEmpty())
            return true;
        // ErrorText becomes the text of the message box shown after the failed validation, as the
        // test below checks.
        ErrorText = QStringLiteral("Vyplňte jméno.");
        // Marking changes the edit's base colour and attaches a handler for entering the control;
        // the handler's count lets the test tell when it has been removed.
        MarkControl(Name, [this] { ++Entered; });
        return false;
    }
};

void enterControl(QWidget* control)
{
    // A FocusIn event sent directly stands in for the user tabbing into the control, without
    // depending on which window has focus.
    QFocusEvent focusIn(QEvent::FocusIn, Qt::TabFocusReason);
    QCoreApplication::sendEvent(control, &focusIn);
}

QColor baseColor(const QWidget* control)
{
    return control->palette().color(QPalette::Base);
}

} // namespace

TEST(TfDialog, CarriesTheStandardBarWithTheSeparatorAndOpensMidScreen)
{
    QWidget mainWindow;
    mainWindow.setGeometry(10, 10, 200, 150);
    mainWindow.show();
    TfDialog dialog(&mainWindow);
    EXPECT_EQ(dialog.DlgButtons->Buttons(), (TqzdbButtons{bkOK, bkCancel, bkHelp}));
    EXPECT_EQ(dialog.DlgButtons->Orientation(), dboHorizontalRight);
    EXPECT_TRUE(dialog.DlgButtons->ShowSeparator());
    dialog.show();
    // The content ends where the bar begins.
    EXPECT_EQ(dialog.DlgButtons->geometry().bottom(), dialog.height() - 1);
    EXPECT_LE(dialog.Client->geometry().bottom(), dialog.DlgButtons->geometry().top());
    EXPECT_TRUE(dialog.MarkedControls.empty());
    EXPECT_TRUE(dialog.ErrorText.isEmpty());
    const QPoint middle = dialog.screen()->availableGeometry().center();
    EXPECT_LE((dialog.frameGeometry().center() - middle).manhattanLength(), 4); // within the frame's width
}

TEST(TfDialog, ClosesWithoutValidationUnlessOk)
{
    const std::pair<const char*, std::function<void(TNameDialog&)>> ways[] = {
        {"Storno", [](TNameDialog& d) { QTest::mouseClick(d.DlgButtons->Button(bkCancel), Qt::LeftButton); }},
        {"Esc", [](TNameDialog& d) { QTest::keyClick(d.Name, Qt::Key_Escape); }},
        {"close box", [](TNameDialog& d) { d.close(); }},
    };
    for (const auto& [name, closeIt] : ways) {
        SCOPED_TRACE(name);
        TNameDialog dialog;
        // Structured bindings cannot be captured directly in C++17 lambdas, so closeIt is bound by
        // reference through an init-capture.
        const int result = dlgtest::ExecWith(dialog, [&dialog, &closeIt = closeIt](QWidget*) { closeIt(dialog); });
        EXPECT_EQ(result, mrCancel);
        // Zero validations shows that none of the three ways calls Validate.
        EXPECT_EQ(dialog.Validations, 0);
    }
}

TEST(TfDialog, BaseValidationAcceptsTheFirstOk)
{
    TfDialog dialog;
    const int result = dlgtest::ExecWith(dialog, [&dialog](QWidget*) {
        QTest::mouseClick(dialog.DlgButtons->Button(bkOK), Qt::LeftButton);
    });
    EXPECT_EQ(result, mrOk);
}

TEST(TfDialog, RejectedInputKeepsTheDialogOpenUntilCorrected)
{
    TNameDialog dialog;
    const QColor normal = baseColor(dialog.Name);
    dlgtest::TSeenBox box;
    bool stayedOpen = false;
    bool markedWhileOpen = false;
    const int result = dlgtest::ExecWith(dialog, [&](QWidget*) {
        // The box expectation is armed before Return, because the failed validation opens the box
        // modally inside keyClick.
        dlgtest::ExpectMessageBox(box, &dialog);
        QTest::keyClick(dialog.Name, Qt::Key_Return); // OK with an empty name
        // Checked inside the modal run, since the dialog has closed by the time ExecWith returns.
        stayedOpen = dialog.isVisible() && dialog.result() == mrNone;
        markedWhileOpen = baseColor(dialog.Name) != normal && dialog.MarkedControls.size() == 1;
        enterControl(dialog.Name);
        QTest::keyClicks(dialog.Name, "Jana");
        QTest::keyClick(dialog.Name, Qt::Key_Return);
    });
    EXPECT_TRUE(box.Seen);
    EXPECT_EQ(box.Caption, "Chybně vyplněno!");
    EXPECT_EQ(box.Text, "Vyplňte jméno.");
    EXPECT_TRUE(stayedOpen);
    EXPECT_TRUE(markedWhileOpen);
    EXPECT_EQ(result, mrOk);
    // One validation refused the empty name and the second accepted "Jana".
    EXPECT_EQ(dialog.Validations, 2);
    // The second OK cleared the marks of the first before validating again.
    EXPECT_TRUE(dialog.MarkedControls.empty());
    EXPECT_TRUE(dialog.ErrorText.isEmpty());
    EXPECT_EQ(baseColor(dialog.Name), normal);
    const int entered = dialog.Entered;
    EXPECT_GE(entered, 1); // entering the marked box ran its handler
    // After the accepted OK the marks are gone, so entering the edit again leaves the count
    // unchanged.
    enterControl(dialog.Name);
    EXPECT_EQ(dialog.Entered, entered); // the on-enter handler is gone
}
