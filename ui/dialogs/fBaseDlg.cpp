#include "ui/dialogs/fBaseDlg.h"

#include "ui/dialogs/uDlgMessages.h"

#include <QApplication>
#include <QEvent>
#include <QScreen>
#include <QVBoxLayout>

namespace {

const QColor MarkColor(255, 200, 200);

} // namespace

TfDialog::TfDialog(QWidget* parent)
    : QDialog(parent)
{
    Client = new QWidget(this);
    auto* frame = new QVBoxLayout(this);
    frame->setSpacing(0);
    frame->addWidget(Client);
    // A fixed dialog border: the dialog keeps the size its content asks for.
    frame->setSizeConstraint(QLayout::SetFixedSize);

    DlgButtons = new TqzDialogButtons(this);
    DlgButtons->SetShowSeparator(true);
    connect(DlgButtons, &TqzDialogButtons::Docked, this, &TfDialog::MakeRoomForButtons);
    MakeRoomForButtons();
}

TfDialog::~TfDialog() = default;

// The content takes what the docked bar leaves, and is at least as long as the bar's buttons.
void TfDialog::MakeRoomForButtons()
{
    layout()->setContentsMargins(DlgButtons->DockMargins());
    const QSize bar = DlgButtons->sizeHint();
    const bool vertical = DlgButtons->DockMargins().right() > 0;
    Client->setMinimumSize(vertical ? QSize(0, bar.height()) : QSize(bar.width(), 0));
}

bool TfDialog::Validate()
{
    return true;
}

void TfDialog::done(int result)
{
    if (result == mrOk) {
        ClearMarks();
        if (!Validate()) {
            setResult(mrNone);
            ShowMessageWithCaption(this, ValidationCaption(), ErrorText);
            return;
        }
    }
    QDialog::done(result);
}

void TfDialog::reject()
{
    done(mrCancel);
}

void TfDialog::setVisible(bool visible)
{
    if (visible && !isVisible())
        CenterOnScreen();
    QDialog::setVisible(visible);
}

void TfDialog::CenterOnScreen()
{
    ensurePolished();
    layout()->activate();
    const QScreen* screen = parentWidget() ? parentWidget()->screen() : this->screen();
    if (screen)
        move(screen->availableGeometry().center() - rect().center());
}

void TfDialog::MarkControl(QWidget* control, std::function<void()> onEnter)
{
    QPalette palette = control->palette();
    palette.setColor(QPalette::Base, MarkColor);
    control->setPalette(palette);
    if (onEnter) {
        if (!FOnEnter.contains(control))
            connect(control, &QObject::destroyed, this, [this](QObject* gone) { FOnEnter.erase(gone); });
        FOnEnter[control] = std::move(onEnter);
        control->installEventFilter(this);
    }
    MarkedControls.push_back(control);
}

void TfDialog::ClearMarks()
{
    while (!MarkedControls.empty()) {
        QPointer<QWidget> control = MarkedControls.front();
        MarkedControls.pop_front();
        if (!control)
            continue;
        if (FOnEnter.erase(control))
            control->removeEventFilter(this);
        QPalette palette = control->palette();
        palette.setColor(QPalette::Base, QApplication::palette(control).color(QPalette::Base));
        control->setPalette(palette);
    }
    ErrorText.clear();
}

bool TfDialog::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::FocusIn) {
        const auto handler = FOnEnter.find(watched);
        if (handler != FOnEnter.end())
            handler->second();
    }
    return QDialog::eventFilter(watched, event);
}
