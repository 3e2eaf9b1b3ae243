#pragma once
// A bar of standard dialog buttons with Czech captions. It docks itself at the bottom or
// at the right-hand edge of its parent, lays its buttons out in a row or a column, and
// can draw a separator line between itself and the dialog's content.

#include <QMargins>
#include <QPointer>
#include <QSize>
#include <QWidget>

#include <initializer_list>
#include <vector>

class QFrame;
class QPushButton;

// The results with which a modal dialog closes (QDialog::done); callers test for mrOk.
enum TModalResult : int {
    mrNone = 0,
    mrOk = 1,
    mrCancel = 2,
    mrAbort = 3,
    mrRetry = 4,
    mrIgnore = 5,
    mrYes = 6,
    mrNo = 7,
    mrAll = 8,
};

// The standard button kinds.
enum TBitBtnKind { bkCustom, bkOK, bkCancel, bkHelp, bkYes, bkNo, bkClose, bkAbort, bkRetry, bkIgnore, bkAll };

// A set of button kinds.
class TqzdbButtons {
public:
    constexpr TqzdbButtons() = default;
    constexpr TqzdbButtons(std::initializer_list<TBitBtnKind> kinds)
    {
        for (TBitBtnKind kind : kinds)
            FBits |= bit(kind);
    }

    constexpr bool Contains(TBitBtnKind kind) const { return (FBits & bit(kind)) != 0; }
    constexpr TqzdbButtons& Include(TBitBtnKind kind)
    {
        FBits |= bit(kind);
        return *this;
    }
    constexpr bool operator==(const TqzdbButtons&) const = default;

private:
    static constexpr unsigned bit(TBitBtnKind kind) { return 1u << static_cast<unsigned>(kind); }
    unsigned FBits = 0;
};

// Where the bar sits and how its buttons are lined up.
enum TqzDBOrientation {
    dboHorizontalRight, // at the bottom, the row ending near the right edge
    dboVerticalTop,     // at the right edge, the column starting at the top
    dboHorizontalLeft,  // at the bottom, the row starting at the left edge
    dboVerticalBottom,  // at the right edge, the column ending near the bottom
};

// The help context of a control (0: none); kept as the widget property "helpContext".
int HelpContext(const QWidget* control);
void SetHelpContext(QWidget* control, int context);

class TqzDialogButtons : public QWidget {
    Q_OBJECT

public:
    static constexpr int BarHeight = 32;          // of a bar at the bottom
    static constexpr int BarWidth = 82;           // of a bar at the right edge
    static constexpr int ButtonMargin = 5;        // first button's distance from the edges
    static constexpr int VerticalStep = 30;
    static constexpr int SeparatorThickness = 2;
    static constexpr QSize DefaultButtonSize{75, 25};

    // A bar at the bottom of parent with OK, Storno and Pomoc and no separator.
    explicit TqzDialogButtons(QWidget* parent = nullptr);
    ~TqzDialogButtons() override;

    TqzdbButtons Buttons() const { return FButtons; }
    // Destroys the buttons and creates one per kind of the set in the fixed order
    // All, OK, Yes, No, Close, Abort, Retry, Ignore, Cancel, Help; a set equal to the
    // current one changes nothing.
    void SetButtons(TqzdbButtons buttons);

    TqzDBOrientation Orientation() const { return FOrientation; }
    // Docks the bar at the edge the orientation names and lays the buttons out again.
    void SetOrientation(TqzDBOrientation orientation);

    bool ShowSeparator() const { return FShowSeparator; }
    // Shows or hides the separator line; the buttons stay where they are.
    void SetShowSeparator(bool show);

    // The buttons in creation order.
    const std::vector<QPushButton*>& ButtonList() const { return FButtonList; }
    // The button of a kind, or nullptr when the set lacks it.
    QPushButton* Button(TBitBtnKind kind) const;
    QFrame* Separator() const { return FSeparator; }

    // Places the buttons by orientation, each step the first button's width plus 7 %.
    void Arrange();

    // The part of the parent's client area that the docked bar takes, as margins.
    QMargins DockMargins() const;

    static QString Caption(TBitBtnKind kind);
    // The modal result a button of the kind closes its dialog with (mrNone: it does not).
    static TModalResult ModalResultOf(TBitBtnKind kind);

    QSize sizeHint() const override;

signals:
    // The orientation was set: the bar may have taken another edge of its parent, whose
    // content should make room for it (see DockMargins).
    void Docked();
    // "Pomoc" found a control with this help context.
    void HelpRequested(int helpContext);

protected:
    bool event(QEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    void CreateButtons();
    QPushButton* CreateButton(TBitBtnKind kind);
    void FitButtonWidths();
    void Dock();
    void PlaceSeparator();
    void WatchParentAndWindow();
    void ButtonClicked(TBitBtnKind kind);
    void ShowHelp(QWidget* from);
    QPushButton* EscapeButton() const;

    TqzdbButtons FButtons;
    TqzDBOrientation FOrientation = dboHorizontalRight;
    bool FShowSeparator = false;
    std::vector<QPushButton*> FButtonList;
    std::vector<TBitBtnKind> FKinds; // parallel to FButtonList
    QFrame* FSeparator = nullptr;
    QPointer<QWidget> FWatchedParent;
    QPointer<QWidget> FWatchedWindow;
};
