#pragma once
// The system keyring (the Secret Service, KWallet) through QtKeychain, for passwords that
// must not lie in a file. Every call waits for the keyring at most a few seconds and
// needs a running Qt application object (QCoreApplication); without one, or with
// ZORVANE_KEYRING=off in the environment, there is no keyring.

#include <optional>
#include <string>

namespace keyring {

// Whether the keyring may be asked at all (an application object, not switched off).
bool Usable();
// False when no keyring took the secret.
bool Write(const std::string& key, const std::string& secret);
// Nothing when there is no keyring or it holds no such key.
std::optional<std::string> Read(const std::string& key);
void Remove(const std::string& key);

} // namespace keyring
