#pragma once
// The stored placement of a window (the main window's section MainWin): position,
// size, show state and the width of its tree panel, in plain numbers, so that the
// window code only moves numbers between the window and this store.
//
// Values of the section, all decimal text: FormVersion "0", Flags, ShowCmd (1 normal,
// 2 minimized, 3 maximized), PixelsPerInch, MinMaxPos and NormPos ("%d,%d,%d,%d"), each
// under its plain name and under the name with the screen size "(WIDTHxHEIGHT)",
// Visible "0", TreePanel_Width.

#include <optional>
#include <string>

namespace platform {
class TKeyStore;
}

struct TPlacementRect {
    int Left = 0, Top = 0, Right = 0, Bottom = 0;
    bool operator==(const TPlacementRect&) const = default;
};

enum class TShowState { Normal, Minimized, Maximized };

// What is saved when the window closes.
struct TPlacementToSave {
    int Flags = 0;
    TShowState Show = TShowState::Normal;
    bool ApplicationMinimized = false; // saved as minimized whatever Show says
    TPlacementRect Normal;             // the window's normal (restored) rectangle
    int MinLeft = -1, MinTop = -1;     // the minimized and maximized positions
    int MaxLeft = -1, MaxTop = -1;
    int ScreenWidth = 0, ScreenHeight = 0, PixelsPerInch = 96;
    int TreePanelWidth = 0;
};

// The window and its screen when the placement is restored.
struct TWindowNow {
    TPlacementRect Bounds;
    bool Resizable = true;
    int ScreenWidth = 0, ScreenHeight = 0, PixelsPerInch = 96;
};

enum class TRestoredShow { Normal, Maximized, MinimizeApplication };

struct TRestoredPlacement {
    bool Restored = false;                 // false: nothing stored applies (FormVersion below 0)
    std::optional<TPlacementRect> Bounds;  // the rectangle to give the window, when one applies
    std::optional<int> Flags;
    // MinimizeApplication: the window takes its normal state and the program as a whole
    // is minimized afterwards.
    TRestoredShow Show = TRestoredShow::Maximized;
    std::optional<int> TreePanelWidth;
};

// The rectangle moved, and made smaller where it must, so that it lies wholly within area
// (the screen it opens on, without its panels). An area of no size leaves it as it is.
TPlacementRect FitOntoArea(const TPlacementRect& rect, const TPlacementRect& area);

// The frame the window system draws around a window's own rectangle, on each side.
struct TFrameMargins {
    int Left = 0, Top = 0, Right = 0, Bottom = 0;
};

// The window's own rectangle moved, and made smaller where it must, so that its frame
// lies wholly within area (FitOntoArea of the framed rectangle, without the frame again).
TPlacementRect FitFrameOntoArea(const TPlacementRect& rect, const TFrameMargins& frame, const TPlacementRect& area);

class TPlacementStore {
public:
    explicit TPlacementStore(platform::TKeyStore& store, std::string section = "MainWin");

    // Writes every value and flushes the store (throws platform::EKeyStoreError).
    void Save(const TPlacementToSave& placement);
    TRestoredPlacement Restore(const TWindowNow& window) const;

    // The number saved as ShowCmd.
    static int ShowCmdOf(TShowState show, bool applicationMinimized);
    // How a stored ShowCmd is shown; an absent or unknown one maximizes.
    static TRestoredShow ShowOfCmd(std::optional<int> showCmd);

private:
    std::optional<std::string> ReadPosition(const std::string& name, const TWindowNow& window) const;

    platform::TKeyStore& FStore;
    std::string FSection;
};
