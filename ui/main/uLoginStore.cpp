#include "ui/main/uLoginStore.h"

#include "platform/tpKeyStore.h"
#include "settings/dm.h"

#include <QUrl>

#include <exception>

namespace {

// Key store names hold no separators: the key is percent-encoded.
std::string ValueName(const QString& key)
{
    return QUrl::toPercentEncoding(key).toStdString();
}

// "user password", each scrambled (scrambled text holds no blank).
std::optional<browser::TLoginAnswer> ParseLogin(const std::string& stored)
{
    const auto blank = stored.find(' ');
    if (blank == std::string::npos)
        return std::nullopt;
    browser::TLoginAnswer login;
    login.User = QString::fromStdString(UnscrambleValue(stored.substr(0, blank)));
    login.Password = QString::fromStdString(UnscrambleValue(stored.substr(blank + 1)));
    login.Remember = true;
    return login;
}

std::optional<browser::TLoginAnswer> FindLogin(const QString& key)
{
    try {
        const platform::TKeyStore store(platform::ZorvaneOrganization, platform::ZorvaneApplication);
        if (const std::optional<std::string> stored = store.ReadString(LoginsSubkey, ValueName(key)))
            return ParseLogin(*stored);
    } catch (const std::exception&) {
        // An unreadable store keeps nothing: the user is asked.
    }
    return std::nullopt;
}

void KeepLogin(const QString& key, const browser::TLoginAnswer& login)
{
    try {
        platform::TKeyStore store(platform::ZorvaneOrganization, platform::ZorvaneApplication);
        store.WriteString(LoginsSubkey, ValueName(key),
                          ScrambleValue(login.User.toStdString()) + ' ' + ScrambleValue(login.Password.toStdString()));
        store.Flush();
    } catch (const std::exception&) {
        // Not kept: the user is asked again next time.
    }
}

} // namespace

browser::TLoginStore KeyStoreLogins()
{
    return {FindLogin, KeepLogin};
}
