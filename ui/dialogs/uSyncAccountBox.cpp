#include "ui/dialogs/uSyncAccountBox.h"

#include "sync/uSyncAccountData.h"

#include <QComboBox>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

namespace {

QString IntervalCaption(int minutes)
{
    if (minutes < 60)
        return QStringLiteral("%1 minut").arg(minutes);
    if (minutes == 60)
        return QStringLiteral("1 hodinu");
    if (minutes == 1440)
        return QStringLiteral("1 denně");
    const int hours = minutes / 60;
    return hours <= 4 ? QStringLiteral("%1 hodiny").arg(hours) : QStringLiteral("%1 hodin").arg(hours);
}

} // namespace

TSyncAccountBox::TSyncAccountBox(QWidget* parent)
    : QGroupBox(QStringLiteral("Účet Tiny Tiny RSS"), parent)
{
    FWorker.setMaxThreadCount(1);
    EdServer = new QLineEdit(this);
    EdServer->setPlaceholderText(QStringLiteral("https://server/tt-rss/"));
    EdUser = new QLineEdit(this);
    EdPassword = new QLineEdit(this);
    EdPassword->setEchoMode(QLineEdit::Password);
    CbInterval = new QComboBox(this);
    for (int minutes : IntervalChoices)
        CbInterval->addItem(IntervalCaption(minutes), minutes);
    BtnTest = new QPushButton(QStringLiteral("Vyzkoušet spojení"), this);
    LblTestResult = new QLabel(this);
    LblTestResult->setWordWrap(true);
    LblTestResult->setTextFormat(Qt::PlainText);

    auto* grid = new QGridLayout(this);
    const auto addRow = [&](int row, const QString& caption, QWidget* field) {
        auto* label = new QLabel(caption, this);
        label->setBuddy(field);
        grid->addWidget(label, row, 0);
        grid->addWidget(field, row, 1);
    };
    addRow(0, QStringLiteral("Adresa serveru"), EdServer);
    addRow(1, QStringLiteral("Jméno"), EdUser);
    addRow(2, QStringLiteral("Heslo"), EdPassword);
    addRow(3, QStringLiteral("Synchronizovat každých"), CbInterval);
    grid->addWidget(BtnTest, 4, 0);
    grid->addWidget(LblTestResult, 4, 1);
    grid->setColumnStretch(1, 1);
    connect(BtnTest, &QPushButton::clicked, this, &TSyncAccountBox::testConnection);
}

TSyncAccountBox::~TSyncAccountBox()
{
    FWorker.waitForDone();
}

void TSyncAccountBox::Load()
{
    FStored = LoadSyncAccount();
    EdServer->setText(QString::fromStdString(FStored.ServerUrl));
    EdUser->setText(QString::fromStdString(FStored.User));
    EdPassword->setText(QString::fromStdString(FStored.Password));
    const int at = CbInterval->findData(FStored.IntervalMinutes);
    CbInterval->setCurrentIndex(at >= 0 ? at : CbInterval->findData(TSyncAccount::DefaultIntervalMinutes));
    LblTestResult->clear();
}

TSyncAccount TSyncAccountBox::Account() const
{
    TSyncAccount account;
    account.ServerUrl = EdServer->text().trimmed().toStdString();
    account.User = EdUser->text().trimmed().toStdString();
    account.Password = EdPassword->text().toStdString();
    account.IntervalMinutes = CbInterval->currentData().toInt();
    return account;
}

bool TSyncAccountBox::Store()
{
    const TSyncAccount typed = Account();
    if (typed == FStored)
        return false;
    if (typed.ServerUrl.empty() && typed.User.empty())
        ForgetSyncAccount();
    else
        StoreSyncAccount(typed);
    FStored = typed;
    return true;
}

void TSyncAccountBox::testConnection()
{
    BtnTest->setEnabled(false);
    LblTestResult->setText(QStringLiteral("Zkouším spojení…"));
    const TSyncAccount account = Account();
    FWorker.start([this, account] {
        const QString reason = TestSyncConnection(account);
        QMetaObject::invokeMethod(this, [this, reason] { showTestResult(reason); }, Qt::QueuedConnection);
    });
}

void TSyncAccountBox::showTestResult(const QString& reason)
{
    BtnTest->setEnabled(true);
    LblTestResult->setText(reason.isEmpty() ? QStringLiteral("Spojení funguje, přihlášení proběhlo.") : reason);
    emit TestEnded(reason);
}
