/*
 * A bar of standard dialog buttons that docks itself along the bottom or right edge of its parent.
 * The set of kinds becomes buttons in a fixed order, given one shared width and spaced by Arrange.
 * A filter on the parent re-docks the bar on every parent resize, and a second filter on the
 * top-level window turns Esc into a click on Cancel or No. Clicks end a QDialog with the kind's
 * modal result, while Help emits HelpRequested with the nearest help context and Close closes the
 * window.
 */
#include "ui/dialogs/qzDialogButtons.h"

#include <QDialog>
#include <QEvent>
#include <QFrame>
#include <QKeyEvent>
#include <QPushButton>
#include <QStyle>
#include <QVariant>

#include <array>
#include <cmath>

namespace {

constexpr char HelpContextProperty[] = "helpContext";

// The order in which the buttons are created, whatever order the set was written in.
constexpr std::array<TBitBtnKind, 10> CreationOrder = {
    bkAll, bkOK, bkYes, bkNo, bkClose, bkAbort, bkRetry, bkIgnore, bkCancel, bkHelp,
};

QStyle::StandardPixmap pictureOf(TBitBtnKind kind)
{
    switch (kind) {
    case bkOK: return QStyle::SP_DialogOkButton;
    case bkCancel: return QStyle::SP_DialogCancelButton;
    case bkHelp: return QStyle::SP_DialogHelpButton;
    case bkYes: return QStyle::SP_DialogYesButton;
    case bkNo: return QStyle::SP_DialogNoButton;
    case bkClose: return QStyle::SP_DialogCloseButton;
    case bkAbort: return QStyle::SP_DialogAbortButton;
    case bkRetry: return QStyle::SP_DialogRetryButton;
    case bkIgnore: return QStyle::SP_DialogIgnoreButton;
    case bkAll: return QStyle::SP_DialogYesToAllButton;
    case bkCustom: break;
    }
    return QStyle::SP_CustomBase;
}

bool isVertical(TqzDBOrientation orientation)
{
    return orientation == dboVerticalTop || orientation == dboVerticalBottom;
}

// The width a button needs to show its picture and caption unclipped.
int neededWidth(const QPushButton* button)
{
    // Eight pixels of padding for the caption and four between picture and caption: a 60-pixel
    // caption with a 16-pixel icon needs 88.
    int width = button->fontMetrics().horizontalAdvance(button->text()) + 8;
    if (!button->icon().isNull())
        width += button->iconSize().width() + 4;
    return width;
}

} // namespace

int HelpContext(const QWidget* control)
{
    // A control without the property reads as 0, the same as no control, so 0 means no help
    // context.
    return control ? control->property(HelpContextProperty).toInt() : 0;
}

void SetHelpContext(QWidget* control, int context)
{
    control->setProperty(HelpContextProperty, context);
}

// Starts with OK, Cancel and Help, and the buttons exist before the first Dock.
TqzDialogButtons::TqzDialogButtons(QWidget* parent)
    : QWidget(parent), FButtons{bkOK, bkCancel, bkHelp}
{
    FSeparator = new QFrame(this);
    FSeparator->setFrameShadow(QFrame::Sunken);
    FSeparator->hide();
    CreateButtons();
    WatchParentAndWindow();
    Dock();
}

TqzDialogButtons::~TqzDialogButtons() = default;

QString TqzDialogButtons::Caption(TBitBtnKind kind)
{
    switch (kind) {
    case bkOK: return tr("OK");
    case bkCancel: return tr("Cancel");
    case bkHelp: return tr("Help");
    case bkYes: return tr("Yes");
    case bkNo: return tr("No");
    case bkClose: return tr("Close");
    case bkAbort: return tr("Abort");
    case bkRetry: return tr("Retry");
    case bkIgnore: return tr("Ignore");
    case bkAll: return tr("All");
    case bkCustom: break;
    }
    return {};
}

TModalResult TqzDialogButtons::ModalResultOf(TBitBtnKind kind)
{
    switch (kind) {
    case bkOK: return mrOk;
    case bkCancel: return mrCancel;
    case bkYes: return mrYes;
    case bkNo: return mrNo;
    case bkAbort: return mrAbort;
    case bkRetry: return mrRetry;
    case bkIgnore: return mrIgnore;
    case bkAll: return mrAll;
    case bkHelp:
    case bkClose:
    case bkCustom: break;
    }
    return mrNone;
}

void TqzDialogButtons::SetButtons(TqzdbButtons buttons)
{
    // An unchanged set keeps the existing buttons, so pointers from Button stay valid; any other
    // set deletes and rebuilds them all.
    if (buttons == FButtons)
        return;
    FButtons = buttons;
    CreateButtons();
}

void TqzDialogButtons::CreateButtons()
{
    for (QPushButton* button : FButtonList)
        delete button;
    FButtonList.clear();
    FKinds.clear();
    for (TBitBtnKind kind : CreationOrder) {
        if (FButtons.Contains(kind)) {
            FButtonList.push_back(CreateButton(kind));
            FKinds.push_back(kind);
        }
    }
    FitButtonWidths();
    Arrange();
}

QPushButton* TqzDialogButtons::CreateButton(TBitBtnKind kind)
{
    auto* button = new QPushButton(this);
    button->setIcon(style()->standardIcon(pictureOf(kind), nullptr, button));
    button->setText(Caption(kind));
    button->resize(DefaultButtonSize);
    // Only a provisional place; FitButtonWidths and Arrange set the final size and position.
    button->move(0, ButtonMargin);
    // Enter presses OK (or Yes); Esc presses Storno (or Ne), see eventFilter.
    button->setDefault(kind == bkOK || (kind == bkYes && !FButtons.Contains(bkOK)));
    connect(button, &QPushButton::clicked, this, [this, kind] { ButtonClicked(kind); });
    button->show();
    return button;
}

// The buttons share one width: the default one, or more when a caption needs it.
void TqzDialogButtons::FitButtonWidths()
{
    int width = DefaultButtonSize.width();
    for (const QPushButton* button : FButtonList)
        width = std::max(width, neededWidth(button));
    for (QPushButton* button : FButtonList)
        button->resize(width, DefaultButtonSize.height());
}

QPushButton* TqzDialogButtons::Button(TBitBtnKind kind) const
{
    // FKinds and FButtonList are filled in step, so one index pairs a kind with its button; an
    // absent kind gives nullptr.
    for (std::size_t i = 0; i < FKinds.size(); ++i) {
        if (FKinds[i] == kind)
            return FButtonList[i];
    }
    return nullptr;
}

void TqzDialogButtons::Arrange()
{
    const int count = static_cast<int>(FButtonList.size());
    if (count == 0)
        return;
    // All buttons share one width after FitButtonWidths, so the first stands for all. The gap is
    // 7% of it: a width of 75 gives 5.25, rounded to 5, a step of 80; a width of 50 gives 3.5,
    // rounded to 4.
    const int buttonWidth = FButtonList.front()->width();
    // std::lrint rounds a half to the even neighbour.
    const int horizontalStep = buttonWidth + static_cast<int>(std::lrint(buttonWidth / 100.0 * 7));
    int start = ButtonMargin;
    // Right-aligned rows end flush with the bar's right edge, with no margin after the last
    // button: three 80-pixel steps in a 400-pixel bar start at 160. Bottom-aligned columns work
    // the same way with VerticalStep.
    if (FOrientation == dboHorizontalRight)
        start = width() - count * horizontalStep;
    else if (FOrientation == dboVerticalBottom)
        start = height() - count * VerticalStep;
    for (int i = 0; i < count; ++i) {
        if (isVertical(FOrientation))
            FButtonList[i]->move(ButtonMargin, start + i * VerticalStep);
        else
            FButtonList[i]->move(start + i * horizontalStep, ButtonMargin);
    }
}

void TqzDialogButtons::SetOrientation(TqzDBOrientation orientation)
{
    FOrientation = orientation;
    Dock();
    Arrange();
    emit Docked();
}

void TqzDialogButtons::SetShowSeparator(bool show)
{
    FShowSeparator = show;
    PlaceSeparator();
}

void TqzDialogButtons::PlaceSeparator()
{
    const int thickness = FShowSeparator ? SeparatorThickness : 0;
    if (isVertical(FOrientation)) {
        FSeparator->setFrameShape(QFrame::VLine);
        FSeparator->setGeometry(0, 0, thickness, height());
    } else {
        FSeparator->setFrameShape(QFrame::HLine);
        FSeparator->setGeometry(0, 0, width(), thickness);
    }
    FSeparator->setVisible(FShowSeparator);
}

QMargins TqzDialogButtons::DockMargins() const
{
    return isVertical(FOrientation) ? QMargins(0, 0, BarWidth, 0) : QMargins(0, 0, 0, BarHeight);
}

// Takes the bottom or right-hand edge of the parent, as far as the parent reaches.
void TqzDialogButtons::Dock()
{
    const QWidget* parent = parentWidget();
    // Without a parent, the bar's own size stands in as the area.
    const QSize area = parent ? parent->size() : size();
    if (isVertical(FOrientation))
        setGeometry(area.width() - BarWidth, 0, BarWidth, area.height());
    else
        setGeometry(0, area.height() - BarHeight, area.width(), BarHeight);
    // Raised above its siblings each time it docks, which includes every parent resize.
    raise();
    PlaceSeparator();
}

QSize TqzDialogButtons::sizeHint() const
{
    const int count = static_cast<int>(FButtonList.size());
    const int buttonWidth = count ? FButtonList.front()->width() : DefaultButtonSize.width();
    // The same step as in Arrange, plus one leading margin; with no buttons the hint is that
    // margin alone.
    const int horizontalStep = buttonWidth + static_cast<int>(std::lrint(buttonWidth / 100.0 * 7));
    if (isVertical(FOrientation))
        return {BarWidth, count * VerticalStep + ButtonMargin};
    return {count * horizontalStep + ButtonMargin, BarHeight};
}

void TqzDialogButtons::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    PlaceSeparator();
    Arrange();
}

bool TqzDialogButtons::event(QEvent* event)
{
    if (event->type() == QEvent::ParentChange) {
        WatchParentAndWindow();
        Dock();
    } else if (event->type() == QEvent::Show) {
        // The top-level window can change when an ancestor is reparented, which sends no
        // ParentChange here, so it is checked again on every show.
        WatchParentAndWindow();
    }
    return QWidget::event(event);
}

void TqzDialogButtons::WatchParentAndWindow()
{
    QWidget* parent = parentWidget();
    // When the bar is its own window, there is no separate window to watch.
    QWidget* topLevel = window() == this ? nullptr : window();
    if (FWatchedParent != parent) {
        if (FWatchedParent)
            FWatchedParent->removeEventFilter(this);
        FWatchedParent = parent;
        if (parent)
            parent->installEventFilter(this);
    }
    if (FWatchedWindow != topLevel) {
        // The old window's filter stays when it is also the watched parent, since removing it
        // would drop the parent's resize watch; likewise it is installed only once when window and
        // parent coincide.
        if (FWatchedWindow && FWatchedWindow != FWatchedParent)
            FWatchedWindow->removeEventFilter(this);
        FWatchedWindow = topLevel;
        if (topLevel && topLevel != parent)
            topLevel->installEventFilter(this);
    }
}

bool TqzDialogButtons::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == FWatchedParent && event->type() == QEvent::Resize)
        Dock();
    if (watched == FWatchedWindow && event->type() == QEvent::KeyPress) {
        const auto* key = static_cast<QKeyEvent*>(event);
        QPushButton* escape = EscapeButton();
        // Only a bare Esc counts, and only while Cancel or No can be clicked; the key is then
        // consumed so it goes no further.
        if (key->key() == Qt::Key_Escape && key->modifiers() == Qt::NoModifier && escape &&
            escape->isEnabled() && escape->isVisible()) {
            escape->click();
            return true;
        }
    }
    return QWidget::eventFilter(watched, event);
}

QPushButton* TqzDialogButtons::EscapeButton() const
{
    if (QPushButton* cancel = Button(bkCancel))
        return cancel;
    return Button(bkNo);
}

void TqzDialogButtons::ButtonClicked(TBitBtnKind kind)
{
    if (kind == bkHelp) {
        ShowHelp(Button(bkHelp));
        return;
    }
    if (kind == bkClose) {
        window()->close();
        return;
    }
    const TModalResult result = ModalResultOf(kind);
    // Custom kinds map to mrNone and do nothing, as does any click when the window is not a
    // QDialog.
    if (auto* dialog = qobject_cast<QDialog*>(window()); dialog && result != mrNone)
        dialog->done(result);
}

// The nearest control with a help context, from the button outward through the bar and
// the dialog. Without one nothing happens.
void TqzDialogButtons::ShowHelp(QWidget* from)
{
    // The walk stops at the first window, so a help context on a widget outside the dialog is
    // never used.
    for (QWidget* control = from; control; control = control->parentWidget()) {
        if (const int context = HelpContext(control)) {
            emit HelpRequested(context);
            return;
        }
        if (control->isWindow())
            return;
    }
}
