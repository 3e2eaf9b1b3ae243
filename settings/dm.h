#pragma once
// The configuration module: the program's settings in memory, the channel
// addresses carried over through the store (Links), and the download folder.
// The settings live in the per-user key store under DataModul, scrambled.

#include "settings/rssTypes.h"
#include "settings/uOpenPages.h"

#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

// A setting name that is not one of the settings: a programming error.
class EUnknownSetting : public std::invalid_argument {
public:
    explicit EUnknownSetting(const std::string& name);
};

struct TSettingDef {
    std::string Name;
    TStoredValue Default; // its kind is the setting's kind
    int Low = 0, High = 0; // the range of an integer setting
};

// The settings in the order in which they are read, written and shown.
const std::vector<TSettingDef>& StoredSettingDefs();

// Key of the scrambled settings; part of the stored format.
inline constexpr std::string_view ScrambleKey = "Brisolet";
// Marks a scrambled text that windows-1250 cannot hold: what follows is its UTF-8 bytes,
// scrambled the same way. Scrambled windows-1250 text never holds this prefix.
inline constexpr std::string_view ScrambleUtf8Prefix = "utf8:";

// Each windows-1250 byte of the text XORed with the key byte at its position modulo 8,
// as two lower-case hexadecimal digits.
std::string ScrambleValue(const std::string& text);
// The reverse: pairs of hexadecimal digits in either case, a pair that is not a
// hexadecimal number counting as 32, a last single character ignored.
std::string UnscrambleValue(const std::string& stored);

// One setting read from the store as RestoreStoredValues reads it, before any module exists
// (the language is chosen before the main window reads the rest); throws EUnknownSetting.
TStoredValue ReadStoredSetting(const std::string& name);

class TData {
public:
    // The settings hold their defaults and Links is empty. The module created last is
    // the one that GetStoredValue and SetStoredValue of rssTypes use.
    TData();
    ~TData();

    TData(const TData&) = delete;
    TData& operator=(const TData&) = delete;

    static TData* Current();

    // A copy of the in-memory value; names are matched without regard to letter case.
    TStoredValue GetStoredValue(const std::string& name) const;
    // Replaces the in-memory value; the store changes at the next SaveStoredValues.
    void SetStoredValue(const std::string& name, TStoredValue value);

    // Reads FormVersion, Links, the kept pages and the settings from the store. Every setting
    // becomes text: the stored one, or its default's text form when absent or when it
    // does not read as the setting's kind.
    void RestoreStoredValues();
    // Writes FormVersion, Links, the kept pages and the settings; throws platform::EKeyStoreError
    // when the store cannot be written.
    void SaveStoredValues();

    // The folder "Loaded" in the program folder, ending in '/'.
    std::string GetLoadedDir() const;

    // Channel addresses found in the store, one per line, for the main window to take over.
    std::vector<std::string> Links;

    // The browser pages open at the last close, for the next start (when RestorePages is on).
    TOpenPages OpenPages;

private:
    std::size_t IndexOf(const std::string& name) const;

    std::vector<TStoredValue> FValues; // in the order of StoredSettingDefs()
};
