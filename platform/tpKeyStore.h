#pragma once
// A per-user store of keys holding named string values: the registry of the
// current user on Windows (HKEY_CURRENT_USER\Software\<organization>\<application>),
// an INI file $XDG_CONFIG_HOME/<organization>/<application>.conf elsewhere.
//
// A key has subkeys, each holding string values by name. Names are kept exactly
// as given (the INI file is case-sensitive, the registry is not, so callers use
// one spelling). The subkey "" is the key itself.
//
// On platforms with a settings file the file is readable by its owner only: it is
// created with mode 0600 before anything is written into it, and a file found with
// a wider mode is narrowed before it is written.

#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

namespace platform {

// The program's own key: Software\Quenzel Software\Zorvane.
inline constexpr char ZorvaneOrganization[] = "Quenzel Software";
inline constexpr char ZorvaneApplication[] = "Zorvane";

// Writing the store to its medium failed.
class EKeyStoreError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

class TKeyStore {
public:
    // Opens the key of the current user; nothing is created until something is written.
    TKeyStore(const std::string& organization, const std::string& application);
    // Writes what was changed (as Flush, but failures are not reported).
    ~TKeyStore();

    TKeyStore(const TKeyStore&) = delete;
    TKeyStore& operator=(const TKeyStore&) = delete;

    // The value's text, or nothing when the value does not exist.
    std::optional<std::string> ReadString(const std::string& subkey, const std::string& name) const;
    // Creates the subkey when missing.
    void WriteString(const std::string& subkey, const std::string& name, const std::string& value);
    void DeleteValue(const std::string& subkey, const std::string& name);
    // Deletes the subkey with all its values and subkeys.
    void DeleteSubkey(const std::string& subkey);

    bool SubkeyExists(const std::string& subkey) const;
    // Names of the values directly in the subkey.
    std::vector<std::string> ValueNames(const std::string& subkey) const;

    // Writes pending changes to the medium; throws EKeyStoreError when that fails.
    void Flush();

    // The settings file, or the registry path on Windows.
    std::string Location() const;

private:
    struct TImpl;
    std::unique_ptr<TImpl> FImpl;
};

} // namespace platform
