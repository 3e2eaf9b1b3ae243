/*
 * Converts stored setting values between their boolean, integer and text forms, and forwards the
 * free GetStoredValue and SetStoredValue to the current configuration module. Text reads as a
 * boolean when it is true or false in any letter case, or a decimal number, where nonzero means
 * true. A conversion that cannot read its text throws EConvertError.
 */
#include "settings/rssTypes.h"

#include "settings/dm.h"
#include "store/uInteger.h"

#include <algorithm>
#include <cctype>

namespace {

bool isDigit(char c)
{
    return c >= '0' && c <= '9';
}

// A decimal number with an optional sign and fraction: its value is 0 exactly when
// every digit is 0. Nothing when the text is not such a number.
std::optional<bool> numberIsNonZero(std::string_view text)
{
    // For example, "-0.00" gives false and "+.5" gives true, while "1.2.3" gives nothing, since
    // the second point falls to the last branch.
    if (!text.empty() && (text.front() == '+' || text.front() == '-'))
        text.remove_prefix(1);
    bool digits = false;
    bool nonZero = false;
    bool point = false;
    for (char c : text) {
        if (c == '.' && !point) {
            point = true;
        } else if (isDigit(c)) {
            digits = true;
            nonZero = nonZero || c != '0';
        } else {
            return std::nullopt;
        }
    }
    // A lone sign or point has no digit, so it does not count as a number.
    if (!digits)
        return std::nullopt;
    return nonZero;
}

std::string describe(std::string_view text)
{
    return "'" + std::string(text) + "'";
}

} // namespace

bool SameText(std::string_view a, std::string_view b)
{
    // The four-iterator form also compares the lengths, so "tru" never equals "true".
    return std::equal(a.begin(), a.end(), b.begin(), b.end(), [](char x, char y) {
        return std::tolower(static_cast<unsigned char>(x)) == std::tolower(static_cast<unsigned char>(y));
    });
}

std::optional<bool> TextToBoolean(std::string_view text)
{
    text = TrimBlanks(text);
    if (SameText(text, "true"))
        return true;
    if (SameText(text, "false"))
        return false;
    return numberIsNonZero(text);
}

bool TStoredValue::AsBoolean() const
{
    if (const bool* value = std::get_if<bool>(&FValue))
        return *value;
    if (const int* value = std::get_if<int>(&FValue))
        return *value != 0;
    const std::string& text = std::get<std::string>(FValue);
    if (const auto value = TextToBoolean(text))
        return *value;
    throw EConvertError(describe(text) + " is not a boolean value");
}

int TStoredValue::AsInteger() const
{
    if (const int* value = std::get_if<int>(&FValue))
        return *value;
    if (const bool* value = std::get_if<bool>(&FValue))
        return *value ? 1 : 0;
    const std::string& text = std::get<std::string>(FValue);
    if (const auto value = TextToInteger(text))
        return *value;
    throw EConvertError(describe(text) + " is not an integer value");
}

std::string TStoredValue::AsText() const
{
    // The capitalised words read back through TextToBoolean, which ignores letter case.
    if (const bool* value = std::get_if<bool>(&FValue))
        return *value ? "True" : "False";
    if (const int* value = std::get_if<int>(&FValue))
        return std::to_string(*value);
    return std::get<std::string>(FValue);
}

namespace {

TData& currentData()
{
    TData* data = TData::Current();
    // Without a live module, the free accessors throw instead of dereferencing a null pointer.
    if (!data)
        throw std::logic_error("the configuration module does not exist");
    return *data;
}

} // namespace

TStoredValue GetStoredValue(const std::string& name)
{
    return currentData().GetStoredValue(name);
}

void SetStoredValue(const std::string& name, const TStoredValue& value)
{
    currentData().SetStoredValue(name, value);
}
