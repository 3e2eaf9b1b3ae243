// zorvane-cli settings            prints the stored settings and the carried-over links
// zorvane-cli settings NAME VALUE sets one setting as the setup dialog would, and saves
#include "CliCommands.h"
#include "CliQtApp.h"

#include "settings/dm.h"

#include <iostream>

namespace {

void printSettings(const TData& data)
{
    for (const TSettingDef& def : StoredSettingDefs())
        std::cout << def.Name << '=' << data.GetStoredValue(def.Name).AsText() << '\n';
    std::cout << "Links=";
    for (std::size_t i = 0; i < data.Links.size(); ++i)
        std::cout << (i ? " " : "") << data.Links[i];
    std::cout << '\n';
}

const TSettingDef* findSetting(const std::string& name)
{
    for (const TSettingDef& def : StoredSettingDefs()) {
        if (SameText(def.Name, name))
            return &def;
    }
    return nullptr;
}

// Sets the setting from text as the setup dialog would: a boolean, an integer in the
// setting's range or the text itself. False when the text gives no value of its kind.
bool setFromText(TData& data, const TSettingDef& def, const std::string& text)
{
    switch (def.Default.Kind()) {
    case TStoredValue::TKind::Boolean: {
        const auto value = TextToBoolean(text);
        if (value)
            data.SetStoredValue(def.Name, *value);
        return value.has_value();
    }
    case TStoredValue::TKind::Integer: {
        const auto value = TextToInteger(text);
        const bool valid = value && *value >= def.Low && *value <= def.High;
        if (valid)
            data.SetStoredValue(def.Name, *value);
        return valid;
    }
    case TStoredValue::TKind::Text:
        data.SetStoredValue(def.Name, text);
        return true;
    }
    return false;
}

int runSettings(const cli::Args& args)
{
    if (args.size() != 0 && args.size() != 2) {
        std::cerr << "usage: zorvane-cli settings [NAME VALUE]\n";
        return 2;
    }
    TData data;
    data.RestoreStoredValues();
    if (args.empty()) {
        printSettings(data);
        return 0;
    }
    const TSettingDef* def = findSetting(args[0]);
    if (!def) {
        std::cerr << "zorvane-cli settings: unknown setting '" << args[0] << "'\n";
        return 2;
    }
    if (!setFromText(data, *def, args[1])) {
        std::cerr << "zorvane-cli settings: '" << args[1] << "' is not a valid value of " << def->Name << '\n';
        return 2;
    }
    // A failure is told in Czech.
    const auto app = cli::QtApplicationIfNone();
    data.SaveStoredValues();
    return 0;
}

const cli::CliRegistration registration("settings", "settings [NAME VALUE]", runSettings);

} // namespace
