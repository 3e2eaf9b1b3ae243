#pragma once
// The value of a setting (a boolean, an integer or a text) with the conversions every
// reader uses, and the settings of the program's configuration module by name.

#include "store/uInteger.h"

#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <variant>

// A value cannot be read as the kind asked for.
class EConvertError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

class TStoredValue {
public:
    enum class TKind { Boolean, Integer, Text };

    TStoredValue(bool value) : FValue(value) {}
    TStoredValue(int value) : FValue(value) {}
    TStoredValue(std::string value) : FValue(std::move(value)) {}
    TStoredValue(const char* value) : FValue(std::string(value)) {}

    TKind Kind() const { return static_cast<TKind>(FValue.index()); }

    // A boolean as it is; an integer: not 0; a text: "True" or "False" in any letter
    // case, or a number (0 is false, any other number true). Throws EConvertError.
    bool AsBoolean() const;
    // An integer as it is; a boolean: 1 or 0; a text: a decimal integer. Throws EConvertError.
    int AsInteger() const;
    // "True" / "False", decimal digits with "-" before a negative number, a text itself.
    std::string AsText() const;

    bool operator==(const TStoredValue&) const = default;

private:
    std::variant<bool, int, std::string> FValue;
};

// The reading of a text used by AsBoolean; blanks around it are ignored. AsInteger reads
// a text with TextToInteger (store/uInteger.h).
std::optional<bool> TextToBoolean(std::string_view text);
// Equal without regard to the letter case of ASCII letters.
bool SameText(std::string_view a, std::string_view b);

// The settings of the program's configuration module (the TData created last, see dm.h).
// Names are matched without regard to letter case; a name that is not one of the
// settings throws EUnknownSetting; no module throws std::logic_error.
TStoredValue GetStoredValue(const std::string& name);
void SetStoredValue(const std::string& name, const TStoredValue& value);
