#include "settings/uSyncAccount.h"

#include "platform/tpKeyStore.h"
#include "settings/dm.h"
#include "settings/uKeyring.h"

#include <cstdlib>
#include <string>

namespace {

constexpr char AccountSection[] = "SyncAccount";
constexpr char KeyringPlace[] = "keyring";

// One keyring entry per account, so that a changed address or user never reads another's.
std::string KeyringKey(const TSyncAccount& account)
{
    return "sync:" + account.Service + ":" + account.User + "@" + account.ServerUrl;
}

platform::TKeyStore OpenStore()
{
    return platform::TKeyStore(platform::ZorvaneOrganization, platform::ZorvaneApplication);
}

// The stored account without its password (the keyring is not asked).
TSyncAccount StoredAccountName(const platform::TKeyStore& store)
{
    TSyncAccount account;
    account.Service = store.ReadString(AccountSection, "Service").value_or(TtRssService);
    account.ServerUrl = store.ReadString(AccountSection, "Server").value_or("");
    account.User = store.ReadString(AccountSection, "User").value_or("");
    const std::string interval = store.ReadString(AccountSection, "Interval").value_or("");
    if (const int minutes = std::atoi(interval.c_str()); minutes > 0)
        account.IntervalMinutes = minutes;
    return account;
}

} // namespace

TSyncAccount LoadSyncAccount()
{
    const platform::TKeyStore store = OpenStore();
    TSyncAccount account = StoredAccountName(store);
    if (store.ReadString(AccountSection, "PasswordIn").value_or("") == KeyringPlace)
        account.Password = keyring::Read(KeyringKey(account)).value_or("");
    else
        account.Password = UnscrambleValue(store.ReadString(AccountSection, "Password").value_or(""));
    return account;
}

TSyncAccount LoadSyncAccountName()
{
    return StoredAccountName(OpenStore());
}

TPasswordPlace SaveSyncAccount(const TSyncAccount& account)
{
    platform::TKeyStore store = OpenStore();
    const TSyncAccount previous = StoredAccountName(store);
    if (previous.Configured() && KeyringKey(previous) != KeyringKey(account))
        keyring::Remove(KeyringKey(previous));
    store.DeleteSubkey(AccountSection);
    store.WriteString(AccountSection, "Service", account.Service);
    store.WriteString(AccountSection, "Server", account.ServerUrl);
    store.WriteString(AccountSection, "User", account.User);
    if (account.IntervalMinutes != TSyncAccount::DefaultIntervalMinutes)
        store.WriteString(AccountSection, "Interval", std::to_string(account.IntervalMinutes));
    TPasswordPlace place = TPasswordPlace::SettingsStore;
    if (keyring::Write(KeyringKey(account), account.Password)) {
        store.WriteString(AccountSection, "PasswordIn", KeyringPlace);
        place = TPasswordPlace::Keyring;
    } else {
        store.WriteString(AccountSection, "Password", ScrambleValue(account.Password));
    }
    store.Flush();
    return place;
}

void ForgetSyncAccount()
{
    platform::TKeyStore store = OpenStore();
    const TSyncAccount previous = StoredAccountName(store);
    if (previous.Configured())
        keyring::Remove(KeyringKey(previous));
    store.DeleteSubkey(AccountSection);
    store.Flush();
}
