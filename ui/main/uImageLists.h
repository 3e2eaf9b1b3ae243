#pragma once
// The program's pictures, drawn rather than scaled: the pictures of the channel tree and
// the sixteen toolbar pictures (normal and disabled), sharp at every size and screen scale.

#include <QIcon>
#include <QPixmap>

// Entries of the toolbar picture list, in list order.
enum class TToolImage {
    DeleteChannel = 0,
    EditChannel = 1,
    AddChannel = 2,
    Expand = 3,
    Collapse = 4,
    RefreshAll = 5,
    About = 6,
    Setup = 7,
    Back = 8,
    Forward = 9,
    Stop = 10,
    ReloadPage = 11,
    Home = 12,
    Import = 13,
    Filter = 14,
    Help = 15,
};

enum class TTreeImage { PendingLamp, FreshLamp, NewMark, UnreadMark, FailedLamp };

class TImageLists {
public:
    static constexpr int ToolImageCount = 16;

    // A tree picture of size x size pixels on a transparent background, drawn for a
    // screen of that scale (its device pixel ratio): size * scale pixels of the device.
    static QPixmap TreeImage(TTreeImage image, int size = 16, qreal scale = 1.0);
    // A toolbar picture of size x size pixels; disabled gives its greyed form.
    static QPixmap ToolImage(TToolImage image, int size = 32, bool disabled = false);
    // The picture, with its disabled form, drawn at whatever size it is shown.
    static QIcon ToolIcon(TToolImage image);
    // The window's and the notification area's icon: a green lamp over a channel page;
    // a count above 0 is shown on it in a red badge ("99+" above 99).
    static QIcon AppIcon(int count = 0);
    static QPixmap AppImage(int size, int count = 0);
};
