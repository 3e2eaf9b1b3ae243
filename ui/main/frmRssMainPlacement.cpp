// The window's placement on the screen: restored at start (fitted onto the screen it opens
// on, with the frame the window system puts around it) and stored at the close.

#include "ui/main/frmRssMain.h"

#include "platform/tpKeyStore.h"
#include "settings/uPlacement.h"
#include "ui/main/uErrorDisplay.h"
#include "ui/main/uFrameFit.h"
#include "ui/main/uTreeSplitter.h"

#include <QGuiApplication>
#include <QScreen>
#include <QSystemTrayIcon>
#include <QToolBar>
#include <QWindow>

#include <algorithm>

void TfRssMain::ShowWithPlacement()
{
    if (!FPlacementApplied) {
        FPlacementApplied = true;
        try {
            platform::TKeyStore store(platform::ZorvaneOrganization, platform::ZorvaneApplication);
            TWindowNow now;
            const QRect bounds = geometry();
            now.Bounds = {bounds.left(), bounds.top(), bounds.left() + bounds.width(), bounds.top() + bounds.height()};
            const QScreen* screen = this->screen() ? this->screen() : QGuiApplication::primaryScreen();
            if (screen) {
                now.ScreenWidth = screen->geometry().width();
                now.ScreenHeight = screen->geometry().height();
                now.PixelsPerInch = qRound(screen->logicalDotsPerInch());
            }
            ApplyPlacement(TPlacementStore(store).Restore(now));
            return;
        } catch (const std::exception& error) {
            ShowErrorMessage(QString::fromStdString(error.what()));
        }
    }
    show();
}

void TfRssMain::ApplyPlacement(const TRestoredPlacement& placement)
{
    if (!placement.Restored) {
        ApplyFirstPlacement();
        show();
        return;
    }
    // A placement without bounds still says how the window was shown.
    if (placement.Bounds) {
        // Stored on another screen (or at another scale), it is fitted onto this one.
        const TPlacementRect& stored = *placement.Bounds;
        const QPoint centre((stored.Left + stored.Right) / 2, (stored.Top + stored.Bottom) / 2);
        const QScreen* opensOn = QGuiApplication::screenAt(centre);
        if (!opensOn)
            opensOn = this->screen() ? this->screen() : QGuiApplication::primaryScreen();
        TPlacementRect r = stored;
        if (opensOn) {
            const QRect area = opensOn->availableGeometry();
            r = FitFrameOntoArea(stored, FrameMarginsBeforeShow(),
                                 {area.left(), area.top(), area.left() + area.width(), area.top() + area.height()});
        }
        setGeometry(r.Left, r.Top, r.Right - r.Left, r.Bottom - r.Top);
    } else {
        ApplyFirstPlacement();
    }
    // The restored width is the one kept until a drag changes it, so a start that leaves
    // the splitter alone stores it again.
    if (placement.TreePanelWidth && *placement.TreePanelWidth > 1)
        Splitter->SetInitialPanelWidth(*placement.TreePanelWidth);
    switch (placement.Show) {
    case TRestoredShow::Maximized:
        showMaximized();
        break;
    case TRestoredShow::MinimizeApplication:
        show();
        showMinimized();
        break;
    case TRestoredShow::Normal:
        show();
        FitFrameOnceShown(this);
        break;
    }
    // The toolbar spans the window here, so the stored placement leaves its width alone.
}

TFrameMargins TfRssMain::FrameMarginsBeforeShow()
{
    // A window system that knows the frame of a window not shown yet reports it once the
    // window exists; one that learns it only when the window is shown reports none.
    create();
    const QMargins frame = windowHandle() ? windowHandle()->frameMargins() : QMargins();
    return {frame.left(), frame.top(), frame.right(), frame.bottom()};
}

void TfRssMain::ApplyFirstPlacement()
{
    const QScreen* screen = this->screen() ? this->screen() : QGuiApplication::primaryScreen();
    if (!screen)
        return;
    const QRect area = screen->availableGeometry();
    // Wide enough for every toolbar command to show, when the screen allows.
    const int toolbarWidth = ToolBar1->sizeHint().width() + 8;
    const QSize size(std::max({width(), area.width() * 7 / 10, toolbarWidth}),
                     std::max(height(), area.height() * 7 / 10));
    resize(size.boundedTo(area.size()));
    move(area.center() - QPoint(this->width() / 2, this->height() / 2));
}

void TfRssMain::SavePlacement()
{
    TPlacementToSave placement;
    const bool inTray = !isVisible() && TrayIcon->isVisible();
    placement.Show = isMaximized() ? TShowState::Maximized
                     : isMinimized() ? TShowState::Minimized
                                     : TShowState::Normal;
    placement.ApplicationMinimized = inTray || isMinimized();
    const QRect normal = normalGeometry().isValid() ? normalGeometry() : geometry();
    placement.Normal = {normal.left(), normal.top(), normal.left() + normal.width(),
                        normal.top() + normal.height()};
    if (const QScreen* screen = this->screen()) {
        placement.ScreenWidth = screen->geometry().width();
        placement.ScreenHeight = screen->geometry().height();
        placement.PixelsPerInch = qRound(screen->logicalDotsPerInch());
    }
    placement.TreePanelWidth = Splitter->RememberedWidth();
    try {
        platform::TKeyStore store(platform::ZorvaneOrganization, platform::ZorvaneApplication);
        TPlacementStore(store).Save(placement);
    } catch (const std::exception& error) {
        ShowErrorMessage(QString::fromStdString(error.what()));
    }
}
