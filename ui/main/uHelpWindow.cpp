#include "ui/main/uHelpWindow.h"

#include "ui/browser/frBrowserWindow.h"
#include "ui/browser/frIEBrowser.h"

#include <QCoreApplication>
#include <QScreen>
#include <QWidget>

#include <algorithm>

namespace {

// The help window's size where the screen allows it.
constexpr QSize ReadingSize(760, 640);

// A rectangle of the reading size beside the dialog's centre, kept on the dialog's screen.
QRect placeOnScreen(const QWidget* dialog)
{
    const QScreen* screen = dialog->screen();
    const QRect area = screen ? screen->availableGeometry() : QRect(QPoint(0, 0), ReadingSize);
    const QSize size = ReadingSize.boundedTo(area.size());
    QRect placed(QPoint(0, 0), size);
    placed.moveCenter(dialog->frameGeometry().center() + QPoint(40, 40));
    placed.moveLeft(std::clamp(placed.left(), area.left(), area.right() - size.width() + 1));
    placed.moveTop(std::clamp(placed.top(), area.top(), area.bottom() - size.height() + 1));
    return placed;
}

} // namespace

browser::TBrowserWindow* OpenHelpWindow(QWidget* dialog, QWebEngineProfile* profile, const QString& address)
{
    // A second "Pomoc" brings the dialog's help window forward rather than opening another.
    auto* window = dialog->findChild<browser::TBrowserWindow*>(QStringLiteral("HelpWindow"), Qt::FindDirectChildrenOnly);
    if (!window) {
        window = new browser::TBrowserWindow(dialog, profile);
        window->setObjectName("HelpWindow");
        window->setWindowTitle(QCoreApplication::translate("HelpWindow", "Help"));
        window->setGeometry(placeOnScreen(dialog));
    }
    window->Frame()->Navigate2(address);
    window->show();
    window->raise();
    window->activateWindow();
    return window;
}
