#pragma once
// The settings dialog's part for the synced account: the server's address, the user name,
// the password, how often to sync, and "Vyzkoušet spojení", which logs in with what is
// typed (on a worker thread) and says in Czech what is wrong. The account is stored only
// by Store(), the password into the system keyring or scrambled into the settings store.

#include "settings/uSyncAccount.h"

#include <QGroupBox>
#include <QThreadPool>

class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;

class TSyncAccountBox : public QGroupBox {
    Q_OBJECT
public:
    // The choices of the interval, in minutes.
    static constexpr int IntervalChoices[] = {5, 10, 15, 30, 60, 120, 360, 720, 1440};

    explicit TSyncAccountBox(QWidget* parent = nullptr);
    // Waits for a connection test still running (bounded by the client's time-out).
    ~TSyncAccountBox() override;

    // The controls from the stored account.
    void Load();
    // The account as typed.
    TSyncAccount Account() const;
    // Stores the typed account when it differs from the stored one (an empty address and
    // user name remove it); true when it changed.
    bool Store();

    QLineEdit* EdServer = nullptr;
    QLineEdit* EdUser = nullptr;
    QLineEdit* EdPassword = nullptr; // masked
    QComboBox* CbInterval = nullptr;
    QPushButton* BtnTest = nullptr;  // "Vyzkoušet spojení"
    QLabel* LblTestResult = nullptr;

signals:
    // A connection test has ended; reason is empty when the login worked.
    void TestEnded(const QString& reason);

private:
    void testConnection();
    void showTestResult(const QString& reason);

    TSyncAccount FStored;
    QThreadPool FWorker;
};
