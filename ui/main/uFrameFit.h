#pragma once
// A window system with a window manager tells the frame around a window (title bar,
// borders) only once the window is shown. A window placed to fill the screen before that
// then has its title bar past the screen's edge: shortly after the show, a window in its
// normal state whose frame stands past the screen's free area is fitted onto it once,
// unless the user moved or resized it in the meantime.

class QWidget;

void FitFrameOnceShown(QWidget* window);
