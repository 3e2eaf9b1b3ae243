#include "ui/main/uFrameFit.h"

#include "settings/uPlacement.h"

#include <QPointer>
#include <QRect>
#include <QScreen>
#include <QTimer>
#include <QWidget>

#include <memory>

namespace {

// When the frame may have become known: soon, and later for a slow window manager.
constexpr int kChecksMs[] = {150, 600, 2000};

TPlacementRect PlacementRectOf(const QRect& rect)
{
    return {rect.left(), rect.top(), rect.left() + rect.width(), rect.top() + rect.height()};
}

// True when the window was fitted (or needs no fit with its frame known).
bool FitFrameNow(QWidget& window)
{
    if (!window.isVisible() || (window.windowState() & (Qt::WindowMaximized | Qt::WindowMinimized | Qt::WindowFullScreen)))
        return true;
    const QRect frame = window.frameGeometry();
    const QRect client = window.geometry();
    if (frame == client)
        return false; // the frame is not known yet
    const QScreen* screen = window.screen();
    if (!screen)
        return true;
    const QRect area = screen->availableGeometry();
    if (area.contains(frame))
        return true;
    const TFrameMargins margins{client.left() - frame.left(), client.top() - frame.top(),
                                frame.right() - client.right(), frame.bottom() - client.bottom()};
    const TPlacementRect fitted = FitFrameOntoArea(PlacementRectOf(client), margins, PlacementRectOf(area));
    window.setGeometry(fitted.Left, fitted.Top, fitted.Right - fitted.Left, fitted.Bottom - fitted.Top);
    return true;
}

} // namespace

void FitFrameOnceShown(QWidget* window)
{
    const QPointer<QWidget> guard(window);
    const QRect shownAt = window->geometry();
    auto done = std::make_shared<bool>(false);
    for (const int delay : kChecksMs)
        QTimer::singleShot(delay, window, [guard, shownAt, done] {
            if (*done || !guard)
                return;
            if (guard->geometry() != shownAt) {
                *done = true; // moved or resized since: the user's placement stays
                return;
            }
            *done = FitFrameNow(*guard);
        });
}
