#pragma once
// The dialog in which the user enters the RSS address of a channel to add, or changes
// the address of a channel, names it (empty: the feed's title), and picks the channel's
// update interval on a slider, with the interval's name beside it.

#include "ui/dialogs/fBaseDlg.h"

class QLabel;
class QLineEdit;
class QSlider;

class TfNewChannel : public TfDialog {
    Q_OBJECT

public:
    explicit TfNewChannel(QWidget* parent = nullptr);

    // Fills the controls before a showing: the address box (which gets the focus, its
    // text selected), the name box and the slider at the channel's update-interval code.
    void Prepare(const QString& address, int autoLoad, const QString& title = QString());
    // What position 0 of the slider stands for: the default interval's code (0: none).
    void SetDefaultInterval(int code);
    // The controls' contents after a showing that ended with mrOk; the name trimmed.
    QString Address() const;
    int AutoLoad() const;
    QString Title() const;

    QLineEdit* EdTitle = nullptr; // the channel's name; empty: the feed's title
    QLineEdit* EdChannelName = nullptr;
    QSlider* TrackBar = nullptr; // positions 0..9, the update-interval codes
    QLabel* TrackLabel = nullptr;

    // The name of an update-interval code ("Vypnuto" for 0 ... "1 denně" for 9).
    static QString IntervalName(int position);

private:
    void TrackBarChange(int position);

    int FDefaultInterval = 0;
};
