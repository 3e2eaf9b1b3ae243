#pragma once
// The account of a feed server the program syncs with: its kind, address, user name and
// password. Address and user name live in the settings store; the password goes to the
// system keyring where one runs, else into the settings store scrambled as the proxy
// password is. It never goes into data.xml, an OPML file or a log.

#include <string>

// The kinds of server an account can be with; each has a sync unit of its own.
inline constexpr char TtRssService[] = "ttrss";

struct TSyncAccount {
    std::string Service = TtRssService;
    std::string ServerUrl;
    std::string User;
    std::string Password;
    // How often the program syncs while it runs, in minutes.
    int IntervalMinutes = DefaultIntervalMinutes;
    static constexpr int DefaultIntervalMinutes = 30;

    bool Configured() const { return !ServerUrl.empty() && !User.empty(); }
    bool operator==(const TSyncAccount&) const = default;
};

enum class TPasswordPlace { Keyring, SettingsStore };

// The stored account; not Configured() when none was stored.
TSyncAccount LoadSyncAccount();
// The stored account without its password: the keyring is not asked.
TSyncAccount LoadSyncAccountName();
// Replaces the stored account; says where the password went. Throws
// platform::EKeyStoreError when the settings store cannot be written.
TPasswordPlace SaveSyncAccount(const TSyncAccount& account);
// Removes the account and its password from the keyring and the settings store.
void ForgetSyncAccount();
