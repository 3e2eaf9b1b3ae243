#pragma once

// Logins of web pages and proxies the user ticked "Zapamatovat" for: kept in the per-user
// key store under Logins, scrambled as the proxy password is.

#include "ui/browser/frmLogin.h"

inline constexpr char LoginsSubkey[] = "Logins";

browser::TLoginStore KeyStoreLogins();
