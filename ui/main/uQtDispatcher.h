#pragma once
// Runs work handed over by worker threads on the thread of a QObject (the main window's
// thread), through Qt's event loop: the loader pool's completion handlers arrive here.

#include "net/uDispatcher.h"

#include <QObject>
#include <QString>

#include <functional>

class TQtDispatcher final : public TMainThreadDispatcher {
public:
    // Functions run on context's thread while context lives; those still queued when it
    // is destroyed are dropped unrun.
    explicit TQtDispatcher(QObject* context);

    // Never runs fn before returning; keeps the posting order (one queued event each).
    void Post(std::function<void()> fn) override;

    // Receives the message of an error that a posted function raised; by default the
    // application's error display shows it.
    void SetOnError(std::function<void(const QString&)> handler) { FOnError = std::move(handler); }

private:
    void report(const QString& message) const;

    QObject* FContext;
    std::function<void(const QString&)> FOnError;
};
