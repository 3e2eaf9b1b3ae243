#include "settings/dm.h"

#include "platform/tpKeyStore.h"
#include "platform/uProgramDir.h"
#include "settings/uCp1250.h"

#include <QString>

#include <algorithm>

namespace {

constexpr char DataSection[] = "DataModul";
constexpr char LinksSection[] = "DataModul.Links_Strings";
constexpr int NoPair = 32; // the value of a stored pair that is not hexadecimal

TData* currentModule = nullptr;

std::string scrambledHex(std::string_view bytes)
{
    static constexpr char digits[] = "0123456789abcdef";
    std::string hex;
    hex.reserve(bytes.size() * 2);
    for (std::size_t i = 0; i < bytes.size(); ++i) {
        const auto byte = static_cast<unsigned char>(bytes[i] ^ ScrambleKey[i % ScrambleKey.size()]);
        hex += digits[byte >> 4];
        hex += digits[byte & 0x0f];
    }
    return hex;
}

int hexDigit(char c)
{
    if (c >= '0' && c <= '9')
        return c - '0';
    if (c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    if (c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    return -1;
}

std::string unscrambledBytes(std::string_view hex)
{
    std::string bytes;
    bytes.reserve(hex.size() / 2);
    for (std::size_t i = 0; i + 1 < hex.size(); i += 2) {
        const int high = hexDigit(hex[i]);
        const int low = hexDigit(hex[i + 1]);
        const int pair = high < 0 || low < 0 ? NoPair : high * 16 + low;
        bytes += static_cast<char>(pair ^ ScrambleKey[(i / 2) % ScrambleKey.size()]);
    }
    return bytes;
}

std::string validUtf8(const std::string& bytes)
{
    return QString::fromUtf8(bytes).toStdString();
}

// A stored integer: absent, or text that is not a number, reads as 0.
int readNumber(const platform::TKeyStore& store, const char* subkey, const char* name)
{
    const auto text = store.ReadString(subkey, name);
    return text ? TextToInteger(*text).value_or(0) : 0;
}

// The stored list of channel addresses, or nothing when the store holds none.
std::optional<std::vector<std::string>> readLinks(const platform::TKeyStore& store)
{
    try {
        // A count beyond the values the subkey holds would only add empty lines.
        const auto present = store.ValueNames(LinksSection).size();
        const auto count = std::min<std::size_t>(std::max(readNumber(store, LinksSection, "Count"), 0), present);
        if (count == 0)
            return std::nullopt;
        std::vector<std::string> lines;
        lines.reserve(count);
        for (std::size_t i = 0; i < count; ++i)
            lines.push_back(store.ReadString(LinksSection, "Item" + std::to_string(i)).value_or(""));
        return lines;
    } catch (const std::exception&) {
        return std::nullopt;
    }
}

bool readsAsKind(const std::string& text, const TSettingDef& def)
{
    switch (def.Default.Kind()) {
    case TStoredValue::TKind::Boolean:
        return TextToBoolean(text).has_value();
    case TStoredValue::TKind::Integer: {
        const auto value = TextToInteger(text);
        return value && *value >= def.Low && *value <= def.High;
    }
    case TStoredValue::TKind::Text:
        return true;
    }
    return false;
}

} // namespace

EUnknownSetting::EUnknownSetting(const std::string& name)
    : std::invalid_argument("unknown setting '" + name + "'")
{
}

const std::vector<TSettingDef>& StoredSettingDefs()
{
    static const std::vector<TSettingDef> defs = {
        {"AutoActualize", true},
        {"FontSize", 1, 0, 2},
        {"UseProxy", false},
        {"ProxyHost", ""},
        {"ProxyPort", ""},
        {"ProxyUser", ""},
        {"ProxyPwd", ""},
        {"CatchWin", false},
        // A message in the notification area when a refresh brings new articles while
        // the window is minimized or hidden.
        {"NotifyNewArticles", true},
        // The update-interval code (0..9) of channels whose own code is 0; 0: none.
        {"DefaultAutoLoad", 0, 0, 9},
        // Closing the window leaves the program running in the notification area.
        {"KeepInTray", false},
        // The program's own pages (the channel page) load images from the web.
        {"LoadWebImages", true},
        // The browser pages open at the close come back at the next start.
        {"RestorePages", true},
        // How many articles of each channel, from the top, are kept from one start to the
        // next (starred ones beyond them too).
        {"KeptArticles", 51, 1, 1000},
        // The language of the user interface from the next start: 0 the system's, 1 Czech,
        // 2 English (settings/uLanguage.h).
        {"Language", 0, 0, 2},
        // How articles open in channels that do not choose for themselves: 0 their web
        // pages, 1 the feed's own content.
        {"OpenArticlesAs", 0, 0, 1},
    };
    return defs;
}

std::string ScrambleValue(const std::string& text)
{
    if (const auto bytes = cp1250::FromUtf8(text))
        return scrambledHex(*bytes);
    return std::string(ScrambleUtf8Prefix) + scrambledHex(text);
}

std::string UnscrambleValue(const std::string& stored)
{
    const std::string_view view(stored);
    if (view.starts_with(ScrambleUtf8Prefix))
        return validUtf8(unscrambledBytes(view.substr(ScrambleUtf8Prefix.size())));
    return cp1250::ToUtf8(unscrambledBytes(view));
}

TData::TData()
{
    for (const TSettingDef& def : StoredSettingDefs())
        FValues.push_back(def.Default);
    currentModule = this;
}

TData::~TData()
{
    if (currentModule == this)
        currentModule = nullptr;
}

TData* TData::Current()
{
    return currentModule;
}

std::size_t TData::IndexOf(const std::string& name) const
{
    const auto& defs = StoredSettingDefs();
    for (std::size_t i = 0; i < defs.size(); ++i) {
        if (SameText(defs[i].Name, name))
            return i;
    }
    throw EUnknownSetting(name);
}

TStoredValue TData::GetStoredValue(const std::string& name) const
{
    return FValues[IndexOf(name)];
}

void TData::SetStoredValue(const std::string& name, TStoredValue value)
{
    FValues[IndexOf(name)] = std::move(value);
}

void TData::RestoreStoredValues()
{
    const platform::TKeyStore store(platform::ZorvaneOrganization, platform::ZorvaneApplication);
    if (readNumber(store, DataSection, "FormVersion") < 0)
        return;
    if (auto lines = readLinks(store))
        Links = std::move(*lines);
    OpenPages = ReadOpenPages(store);
    const auto& defs = StoredSettingDefs();
    for (std::size_t i = 0; i < defs.size(); ++i) {
        const auto stored = store.ReadString(DataSection, defs[i].Name);
        std::string text = stored ? UnscrambleValue(*stored) : defs[i].Default.AsText();
        if (!readsAsKind(text, defs[i]))
            text = defs[i].Default.AsText();
        FValues[i] = TStoredValue(std::move(text));
    }
}

TStoredValue ReadStoredSetting(const std::string& name)
{
    const auto& defs = StoredSettingDefs();
    const auto def = std::find_if(defs.begin(), defs.end(), [&](const TSettingDef& d) { return SameText(d.Name, name); });
    if (def == defs.end())
        throw EUnknownSetting(name);
    const platform::TKeyStore store(platform::ZorvaneOrganization, platform::ZorvaneApplication);
    if (readNumber(store, DataSection, "FormVersion") < 0)
        return def->Default;
    const auto stored = store.ReadString(DataSection, def->Name);
    const std::string text = stored ? UnscrambleValue(*stored) : def->Default.AsText();
    return readsAsKind(text, *def) ? TStoredValue(text) : def->Default;
}

void TData::SaveStoredValues()
{
    platform::TKeyStore store(platform::ZorvaneOrganization, platform::ZorvaneApplication);
    store.WriteString(DataSection, "FormVersion", "0");
    store.DeleteSubkey(LinksSection);
    if (!Links.empty()) {
        store.WriteString(LinksSection, "Count", std::to_string(Links.size()));
        for (std::size_t i = 0; i < Links.size(); ++i)
            store.WriteString(LinksSection, "Item" + std::to_string(i), Links[i]);
    }
    WriteOpenPages(store, OpenPages);
    const auto& defs = StoredSettingDefs();
    for (std::size_t i = 0; i < defs.size(); ++i)
        store.WriteString(DataSection, defs[i].Name, ScrambleValue(FValues[i].AsText()));
    store.Flush();
}

std::string TData::GetLoadedDir() const
{
    return platform::ProgramDir() + "Loaded/";
}
