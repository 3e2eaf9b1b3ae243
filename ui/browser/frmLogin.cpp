#include "ui/browser/frmLogin.h"

#include <QAuthenticator>
#include <QCheckBox>
#include <QCoreApplication>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QSet>
#include <QVBoxLayout>

#include <functional>
#include <utility>
#include <vector>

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

// The settings' proxy ("host:port") and its login.
struct TProxyLogin {
    QString Name;
    TLoginAnswer Login;
};

TProxyLogin& ConfiguredProxyLogin()
{
    static TProxyLogin login;
    return login;
}

// Logins handed to the engine, with the key they were for. Asked again for the same key,
// the engine had the login refused: it is not offered again and the user is asked. (The
// engine itself remembers a login that worked.)
QSet<QString>& LoginsTried()
{
    static QSet<QString> tried;
    return tried;
}

// Ticked logins typed for a page, kept once that page has loaded: a refused one is asked
// for again before that and is dropped then.
struct TLoginToKeep {
    QPointer<QWidget> Page;
    QString Key;
    TLoginAnswer Login;
};

std::vector<TLoginToKeep>& LoginsToKeep()
{
    static std::vector<TLoginToKeep> logins;
    return logins;
}

void ForgetLoginsToKeep(const std::function<bool(const TLoginToKeep&)>& which)
{
    std::erase_if(LoginsToKeep(), [&](const TLoginToKeep& login) { return !login.Page || which(login); });
}

QString TriedEntry(const QString& key, const TLoginAnswer& login)
{
    return key + QLatin1Char('\n') + login.User + QLatin1Char('\n') + login.Password;
}

std::optional<TLoginAnswer> SettingsLoginFor(const TLoginRequest& request)
{
    const TProxyLogin& configured = ConfiguredProxyLogin();
    if (request.ProxyHost.isEmpty() || configured.Login.User.isEmpty()
        || request.ProxyHost.compare(configured.Name, Qt::CaseInsensitive) != 0)
        return std::nullopt;
    return configured.Login;
}

std::optional<TLoginAnswer> KeptLoginFor(const QString& key)
{
    return Store().Find ? Store().Find(key) : std::nullopt;
}

// The first login for the request the engine has not had yet: the settings' proxy login,
// then the kept one.
std::optional<TLoginAnswer> UntriedLogin(const TLoginRequest& request, const QString& key)
{
    for (const std::optional<TLoginAnswer>& login : {SettingsLoginFor(request), KeptLoginFor(key)}) {
        if (!login)
            continue;
        const QString entry = TriedEntry(key, *login);
        if (!LoginsTried().contains(entry)) {
            LoginsTried().insert(entry);
            return login;
        }
    }
    return std::nullopt;
}

QString ServerPrompt(const TLoginRequest& request)
{
    const QString realm = request.Realm.toHtmlEscaped();
    if (!request.ProxyHost.isEmpty())
        return QCoreApplication::translate("Login", "Proxy server <b>%1</b> asks for a login.")
            .arg(request.ProxyHost.toHtmlEscaped());
    const QString server = request.Url.host().toHtmlEscaped();
    if (realm.isEmpty())
        return QCoreApplication::translate("Login", "Server <b>%1</b> asks for a login.").arg(server);
    //: %2 is the realm the server names.
    return QCoreApplication::translate("Login", "Server <b>%1</b> asks for a login: %2").arg(server, realm);
}

QString Prompt(const TLoginRequest& request)
{
    QString prompt = ServerPrompt(request);
    if (!request.Channel.isEmpty())
        prompt = QCoreApplication::translate("Login", "Channel <b>%1</b>").arg(request.Channel.toHtmlEscaped()) +
                 QStringLiteral("<br>") + prompt;
    if (request.Refused)
        prompt += QStringLiteral("<br>") +
                  QCoreApplication::translate("Login", "The server refused the login entered.");
    return prompt;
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

QString FeedLoginKey(const QUrl& address)
{
    const int defaultPort = address.scheme().compare(QLatin1String("https"), Qt::CaseInsensitive) == 0 ? 443 : 80;
    return QStringLiteral("feed %1://%2:%3").arg(address.scheme().toLower(), address.host(),
                                                 QString::number(address.port(defaultPort)));
}

std::optional<TLoginAnswer> AskForLogin(QWidget* parent, const TLoginRequest& request)
{
    return Asker()(parent, request);
}

std::optional<TLoginAnswer> FindKeptLogin(const QString& key)
{
    return KeptLoginFor(key);
}

void KeepLogin(const QString& key, const TLoginAnswer& login)
{
    if (Store().Keep)
        Store().Keep(key, login);
}

void SetProxyLogin(const QString& proxyName, const QString& user, const QString& password)
{
    ConfiguredProxyLogin() = {proxyName, {user, password, false}};
}

void AnswerLogin(QWidget* parent, const TLoginRequest& request, QAuthenticator* authenticator)
{
    const QString key = LoginKey(request);
    // Asked again: whatever this page was given for the key was refused.
    ForgetLoginsToKeep([&](const TLoginToKeep& login) { return login.Page == parent && login.Key == key; });
    if (const std::optional<TLoginAnswer> untried = UntriedLogin(request, key)) {
        authenticator->setUser(untried->User);
        authenticator->setPassword(untried->Password);
        return;
    }
    const std::optional<TLoginAnswer> answer = Asker()(parent, request);
    if (!answer) {
        *authenticator = QAuthenticator(); // cancelled: the engine shows the refusal
        return;
    }
    // Kept or not, a typed login is not offered again unasked once it was refused.
    LoginsTried().insert(TriedEntry(key, *answer));
    authenticator->setUser(answer->User);
    authenticator->setPassword(answer->Password);
    if (answer->Remember && parent)
        LoginsToKeep().push_back({parent, key, *answer});
}

void KeepLoginsThatWorked(QWidget* page)
{
    std::vector<TLoginToKeep> worked;
    ForgetLoginsToKeep([&](const TLoginToKeep& login) {
        if (login.Page != page)
            return false;
        worked.push_back(login);
        return true;
    });
    for (const TLoginToKeep& login : worked)
        if (Store().Keep)
            Store().Keep(login.Key, login.Login);
}

TfLogin::TfLogin(const TLoginRequest& request, QWidget* parent)
    : QDialog(parent)
{
    setWindowTitle(request.ProxyHost.isEmpty() ? QCoreApplication::translate("Login", "Login")
                                                : QCoreApplication::translate("Login", "Login to the proxy server"));
    auto* prompt = new QLabel(Prompt(request), this);
    prompt->setWordWrap(true);
    EdUser = new QLineEdit(this);
    EdUser->setObjectName("EdUser");
    EdPassword = new QLineEdit(this);
    EdPassword->setObjectName("EdPassword");
    EdPassword->setEchoMode(QLineEdit::Password);
    ChxRemember = new QCheckBox(QCoreApplication::translate("Login", "Remember"), this);
    ChxRemember->setObjectName("ChxRemember");
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    buttons->button(QDialogButtonBox::Ok)->setText(QCoreApplication::translate("Login", "OK"));
    buttons->button(QDialogButtonBox::Cancel)->setText(QCoreApplication::translate("Login", "Cancel"));
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);

    auto* form = new QFormLayout;
    form->addRow(QCoreApplication::translate("Login", "&User:"), EdUser);
    form->addRow(QCoreApplication::translate("Login", "&Password:"), EdPassword);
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
