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
        return TSyncAccountBox::tr("%n minute(s)", nullptr, minutes);
    if (minutes == 1440)
        return TSyncAccountBox::tr("once a day");
    return TSyncAccountBox::tr("%n hour(s)", nullptr, minutes / 60);
}

} // namespace

TSyncAccountBox::TSyncAccountBox(QWidget* parent)
    : QGroupBox(tr("Tiny Tiny RSS account"), parent)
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
    BtnTest = new QPushButton(tr("Test the connection"), this);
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
    grid->addWidget(label(tr("Server address"), EdServer), 0, 0);
    grid->addWidget(EdServer, 0, 1, 1, 3);
    grid->addWidget(label(tr("User name"), EdUser), 1, 0);
    grid->addWidget(EdUser, 1, 1);
    grid->addWidget(label(tr("Password"), EdPassword), 1, 2);
    grid->addWidget(EdPassword, 1, 3);
    grid->addWidget(label(tr("Sync"), CbInterval), 2, 0);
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
    LblTestResult->setText(tr("Testing the connection..."));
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
    LblTestResult->setText(reason.isEmpty() ? tr("The connection works, the login succeeded.") : reason);
    emit TestEnded(reason);
}
