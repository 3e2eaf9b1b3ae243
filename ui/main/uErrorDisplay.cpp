#include "ui/main/uErrorDisplay.h"

#include <QApplication>
#include <QMessageBox>

namespace {

TErrorDisplay& currentDisplay()
{
    static TErrorDisplay display;
    return display;
}

void showMessageBox(const QString& message)
{
    QMessageBox box(QMessageBox::Critical, QApplication::applicationDisplayName(), message,
                    QMessageBox::Ok, QApplication::activeWindow());
    box.exec();
}

} // namespace

void ShowErrorMessage(const QString& message)
{
    if (currentDisplay())
        currentDisplay()(message);
    else
        showMessageBox(message);
}

TErrorDisplay SetErrorDisplay(TErrorDisplay display)
{
    TErrorDisplay previous = std::move(currentDisplay());
    currentDisplay() = std::move(display);
    return previous;
}
