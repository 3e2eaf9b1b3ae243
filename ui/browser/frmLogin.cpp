#include "ui/browser/frmLogin.h"

#include <QAuthenticator>
#include <QCheckBox>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSet>
#include <QVBoxLayout>

#include <utility>

namespace browser {

namespace {

std::optional<TLoginAnswer> AskWithDialog(QWidget* parent, const TLoginRequest& request)
{
    TfLogin dialog(request, parent);
    if (dialog.exec() != QDialog::Accepted)
        return std::nullopt;
    return dialog.Answer();
}

TLoginAsker& Asker()
{
    static TLoginAsker asker = AskWithDialog;
    return asker;
}

TLoginStore& Store()
{
    static TLoginStore store;
    return store;
}

// Keys whose kept login was handed to the engine: asked again, it was refused, and the
// user is asked from then on (the engine itself remembers a login that worked).
QSet<QString>& KeptLoginsTried()
{
    static QSet<QString> tried;
    return tried;
}

QString Prompt(const TLoginRequest& request)
{
    const QString realm = request.Realm.toHtmlEscaped();
    if (!request.ProxyHost.isEmpty())
        return QStringLiteral("Proxy <b>%1</b> žádá přihlášení.").arg(request.ProxyHost.toHtmlEscaped());
    const QString server = request.Url.host().toHtmlEscaped();
    if (realm.isEmpty())
        return QStringLiteral("Server <b>%1</b> žádá přihlášení.").arg(server);
    return QStringLiteral("Server <b>%1</b> žádá přihlášení: %2").arg(server, realm);
}

} // namespace

TLoginAsker SetLoginAsker(TLoginAsker asker)
{
    return std::exchange(Asker(), asker ? std::move(asker) : TLoginAsker(AskWithDialog));
}

void SetLoginStore(TLoginStore store)
{
    Store() = std::move(store);
}

QString LoginKey(const TLoginRequest& request)
{
    if (!request.ProxyHost.isEmpty())
        return QStringLiteral("proxy ") + request.ProxyHost;
    const QUrl origin = request.Url.adjusted(QUrl::RemovePath | QUrl::RemoveQuery | QUrl::RemoveFragment
                                             | QUrl::RemoveUserInfo);
    return origin.toString() + QLatin1Char(' ') + request.Realm;
}

void AnswerLogin(QWidget* parent, const TLoginRequest& request, QAuthenticator* authenticator)
{
    const QString key = LoginKey(request);
    if (Store().Find && !KeptLoginsTried().contains(key)) {
        if (const std::optional<TLoginAnswer> kept = Store().Find(key)) {
            KeptLoginsTried().insert(key);
            authenticator->setUser(kept->User);
            authenticator->setPassword(kept->Password);
            return;
        }
    }
    const std::optional<TLoginAnswer> answer = Asker()(parent, request);
    if (!answer) {
        *authenticator = QAuthenticator(); // cancelled: the engine shows the refusal
        return;
    }
    authenticator->setUser(answer->User);
    authenticator->setPassword(answer->Password);
    if (answer->Remember && Store().Keep)
        Store().Keep(key, *answer);
}

TfLogin::TfLogin(const TLoginRequest& request, QWidget* parent)
    : QDialog(parent)
{
    setWindowTitle(QStringLiteral("Přihlášení"));
    auto* prompt = new QLabel(Prompt(request), this);
    prompt->setWordWrap(true);
    EdUser = new QLineEdit(this);
    EdUser->setObjectName("EdUser");
    EdPassword = new QLineEdit(this);
    EdPassword->setObjectName("EdPassword");
    EdPassword->setEchoMode(QLineEdit::Password);
    ChxRemember = new QCheckBox(QStringLiteral("Zapamatovat"), this);
    ChxRemember->setObjectName("ChxRemember");
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    buttons->button(QDialogButtonBox::Ok)->setText(QStringLiteral("OK"));
    buttons->button(QDialogButtonBox::Cancel)->setText(QStringLiteral("Storno"));
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);

    auto* form = new QFormLayout;
    form->addRow(QStringLiteral("&Uživatel:"), EdUser);
    form->addRow(QStringLiteral("&Heslo:"), EdPassword);
    form->addRow(QString(), ChxRemember);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(prompt);
    layout->addLayout(form);
    layout->addWidget(buttons);
}

TLoginAnswer TfLogin::Answer() const
{
    return {EdUser->text(), EdPassword->text(), ChxRemember->isChecked()};
}

} // namespace browser
