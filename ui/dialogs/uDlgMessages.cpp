#include "ui/dialogs/uDlgMessages.h"

#include <QGuiApplication>
#include <QMessageBox>

namespace {

void showBox(QWidget* parent, QMessageBox::Icon icon, const QString& caption, const QString& text)
{
    QMessageBox box(icon, caption, text, QMessageBox::Ok, parent);
    box.setTextFormat(Qt::PlainText);
    box.setEscapeButton(QMessageBox::Ok);
    box.exec();
}

} // namespace

void ShowMessage(QWidget* parent, const QString& text)
{
    showBox(parent, QMessageBox::NoIcon, QGuiApplication::applicationDisplayName(), text);
}

void ShowError(QWidget* parent, const QString& text)
{
    showBox(parent, QMessageBox::Critical, QGuiApplication::applicationDisplayName(), text);
}

void ShowMessageWithCaption(QWidget* parent, const QString& caption, const QString& text)
{
    showBox(parent, QMessageBox::NoIcon, caption, text);
}
