#pragma once

// The login a web page or a proxy asks for: the credentials dialog, the logins kept by
// the user's choice, and the answer handed to the engine.

#include <QDialog>
#include <QString>
#include <QUrl>

#include <functional>
#include <optional>

class QAuthenticator;
class QCheckBox;
class QLabel;
class QLineEdit;

namespace browser {

struct TLoginRequest {
    QUrl Url;          // the page that asks
    QString Realm;     // as the server names it
    QString ProxyHost; // the proxy that asks ("host:port" when known); empty when the page's server does
    QString Channel = {}; // the channel whose feed asks; empty for a page
    bool Refused = false; // the login given before was refused
};

struct TLoginAnswer {
    QString User;
    QString Password;
    bool Remember = false; // the user ticked "Zapamatovat"
};

// Where logins the user chose to keep live; keys come from LoginKey().
struct TLoginStore {
    std::function<std::optional<TLoginAnswer>(const QString& key)> Find;
    std::function<void(const QString& key, const TLoginAnswer& login)> Keep;
};

// Asks the user; nullopt when the dialog is cancelled.
using TLoginAsker = std::function<std::optional<TLoginAnswer>(QWidget* parent, const TLoginRequest& request)>;

// Replaces the asker (the dialog by default); returns the previous one. For tests.
TLoginAsker SetLoginAsker(TLoginAsker asker);
// Sets where kept logins are found and kept; none by default (nothing is kept).
void SetLoginStore(TLoginStore store);
// The login the program's settings give for their proxy ("host:port"); an empty user
// means none. It is offered before a kept login when that proxy asks.
void SetProxyLogin(const QString& proxyName, const QString& user, const QString& password);

// "proxy host:port" for a proxy, "scheme://host:port realm" for a page's server.
QString LoginKey(const TLoginRequest& request);
// "feed scheme://host:port" for the server of a feed address: one login for the feeds of
// a server, whatever realm it names (a login written into an address names none).
QString FeedLoginKey(const QUrl& address);

// Asks the user with the current asker (the dialog unless a test replaced it).
std::optional<TLoginAnswer> AskForLogin(QWidget* parent, const TLoginRequest& request);
// The login kept under key in the store set by SetLoginStore; none without a store.
std::optional<TLoginAnswer> FindKeptLogin(const QString& key);
// Keeps the login under key in that store; nothing without a store.
void KeepLogin(const QString& key, const TLoginAnswer& login);

// Answers the engine's question for the page `parent`: with the settings' proxy login,
// then the kept login for the request, each only once (asked again, the engine had it
// refused), else with what the user types. A cancelled dialog leaves the authenticator
// empty, which makes the engine give up. A typed login with "Zapamatovat" ticked waits for
// KeepLoginsThatWorked; asked again for the same key first, it was refused and is not kept.
void AnswerLogin(QWidget* parent, const TLoginRequest& request, QAuthenticator* authenticator);
// The page has loaded: the ticked logins typed for it worked and are kept.
void KeepLoginsThatWorked(QWidget* page);

// The credentials dialog: user name, masked password and "Zapamatovat".
class TfLogin : public QDialog {
    Q_OBJECT

public:
    TfLogin(const TLoginRequest& request, QWidget* parent = nullptr);

    TLoginAnswer Answer() const;

    QLineEdit* EdUser = nullptr;
    QLineEdit* EdPassword = nullptr;
    QCheckBox* ChxRemember = nullptr;
};

} // namespace browser
