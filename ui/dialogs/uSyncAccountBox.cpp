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

    // Three rows, so that the settings dialog still fits where it opens; the test's
    // outcome gets a row of its own once there is one.
    auto* grid = new QGridLayout(this);
    grid->setVerticalSpacing(3);
    grid->setContentsMargins(9, 4, 9, 4);
    // The edits take the width the rest of the dialog gives them.
    for (QLineEdit* edit : {EdServer, EdUser, EdPassword}) {
        edit->setMinimumWidth(90);
        edit->setSizePolicy(QSizePolicy::Ignored, edit->sizePolicy().verticalPolicy());
    }
    const auto label = [this](const QString& caption, QWidget* field) {
        auto* text = new QLabel(caption, this);
        text->setBuddy(field);
        return text;
    };
    grid->addWidget(label(QStringLiteral("Adresa serveru"), EdServer), 0, 0);
    grid->addWidget(EdServer, 0, 1, 1, 3);
    grid->addWidget(label(QStringLiteral("Jméno"), EdUser), 1, 0);
    grid->addWidget(EdUser, 1, 1);
    grid->addWidget(label(QStringLiteral("Heslo"), EdPassword), 1, 2);
    grid->addWidget(EdPassword, 1, 3);
    grid->addWidget(label(QStringLiteral("Synchronizovat"), CbInterval), 2, 0);
    grid->addWidget(CbInterval, 2, 1);
    grid->addWidget(BtnTest, 2, 2, 1, 2);
    grid->addWidget(LblTestResult, 3, 0, 1, 4);
    LblTestResult->hide();
    grid->setColumnStretch(1, 1);
    grid->setColumnStretch(3, 1);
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
    LblTestResult->hide();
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
    LblTestResult->show();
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
