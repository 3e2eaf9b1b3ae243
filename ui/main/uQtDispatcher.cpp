#include "ui/main/uQtDispatcher.h"

#include "ui/main/uErrorDisplay.h"

#include <QCoreApplication>
#include <QMetaObject>

#include <exception>

TQtDispatcher::TQtDispatcher(QObject* context) : FContext(context) {}

void TQtDispatcher::report(const QString& message) const
{
    if (FOnError)
        FOnError(message);
    else
        ShowErrorMessage(message);
}

void TQtDispatcher::Post(std::function<void()> fn)
{
    // An error must not unwind through Qt's event loop: it ends this one handler and is
    // shown, as any handler's error is.
    auto guarded = [this, fn = std::move(fn)] {
        try {
            fn();
        } catch (const std::exception& error) {
            report(QString::fromStdString(error.what()));
        } catch (...) {
            report(QCoreApplication::translate("QtDispatcher", "Unknown error"));
        }
    };
    QMetaObject::invokeMethod(FContext, std::move(guarded), Qt::QueuedConnection);
}
