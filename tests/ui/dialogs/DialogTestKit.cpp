#include "DialogTestKit.h"

#include <QAbstractButton>
#include <QApplication>
#include <QDialog>
#include <QElapsedTimer>
#include <QMessageBox>
#include <QPointer>
#include <QTimer>

#include <gtest/gtest.h>

namespace dlgtest {

bool WaitUntil(const std::function<bool()>& pred, int boundMs)
{
    QElapsedTimer clock;
    clock.start();
    while (!pred()) {
        if (clock.elapsed() > boundMs)
            return false;
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
    }
    return true;
}

void OnNextModal(std::function<void(QWidget*)> action, const QWidget* except, int boundMs)
{
    auto* poll = new QTimer(qApp);
    auto clock = std::make_shared<QElapsedTimer>();
    clock->start();
    poll->setInterval(10);
    QObject::connect(poll, &QTimer::timeout, poll, [poll, clock, except, boundMs, action = std::move(action)] {
        QWidget* modal = QApplication::activeModalWidget();
        if (modal && modal != except && modal->isVisible()) {
            poll->stop();
            poll->deleteLater();
            action(modal);
        } else if (clock->elapsed() > boundMs) {
            poll->stop();
            poll->deleteLater();
            ADD_FAILURE() << "no modal window appeared";
        }
    });
    poll->start();
}

void ExpectMessageBox(TSeenBox& seen, const QWidget* except)
{
    OnNextModal(
        [&seen](QWidget* modal) {
            auto* box = qobject_cast<QMessageBox*>(modal);
            if (!box) {
                ADD_FAILURE() << "a modal window that is not a message box: " << modal->metaObject()->className();
                return;
            }
            seen.Seen = true;
            seen.Caption = box->windowTitle();
            seen.Text = box->text();
            QAbstractButton* ok = box->button(QMessageBox::Ok);
            ASSERT_NE(ok, nullptr);
            ok->click();
        },
        except);
}

int RunModal(const std::function<int()>& show, int boundMs)
{
    QTimer watchdog;
    watchdog.setInterval(boundMs);
    QObject::connect(&watchdog, &QTimer::timeout, [&watchdog] {
        watchdog.setInterval(100);
        if (auto* dialog = qobject_cast<QDialog*>(QApplication::activeModalWidget())) {
            ADD_FAILURE() << "a modal window stayed open: " << dialog->windowTitle().toStdString();
            dialog->done(-1);
        }
    });
    watchdog.start();
    return show();
}

int ExecWith(QDialog& dialog, std::function<void(QWidget*)> whileOpen)
{
    OnNextModal(std::move(whileOpen));
    return RunModal([&dialog] { return dialog.exec(); });
}

} // namespace dlgtest
