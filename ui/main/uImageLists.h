#pragma once
// The program's pictures, drawn at start: the four pictures of the channel tree and the
// sixteen toolbar pictures (normal and disabled), each clear at 16 and at 32 pixels.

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

    // A tree picture of size x size pixels on a transparent background.
    static QPixmap TreeImage(TTreeImage image, int size = 16);
    // A toolbar picture of size x size pixels; disabled gives its greyed form.
    static QPixmap ToolImage(TToolImage image, int size = 32, bool disabled = false);
    // The picture at 16 and 32 pixels, with its disabled form.
    static QIcon ToolIcon(TToolImage image);
    // The window's and the notification area's icon: a green lamp over a channel page.
    static QIcon AppIcon();
};
