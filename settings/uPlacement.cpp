#include "settings/uPlacement.h"

#include "platform/tpKeyStore.h"
#include "settings/rssTypes.h"

#include <algorithm>
#include <vector>

namespace {

std::string positionText(int a, int b, int c, int d)
{
    return std::to_string(a) + ',' + std::to_string(b) + ',' + std::to_string(c) + ',' + std::to_string(d);
}

std::string screenSuffix(int width, int height)
{
    return '(' + std::to_string(width) + 'x' + std::to_string(height) + ')';
}

std::vector<std::string> splitFields(const std::string& text)
{
    std::vector<std::string> fields;
    std::size_t start = 0;
    while (true) {
        const auto comma = text.find(',', start);
        fields.push_back(text.substr(start, comma - start));
        if (comma == std::string::npos)
            return fields;
        start = comma + 1;
    }
}

// Field i as a number; `fallback` when it is missing or not a number.
int fieldOr(const std::vector<std::string>& fields, std::size_t i, int fallback)
{
    return i < fields.size() ? TextToInteger(fields[i]).value_or(fallback) : fallback;
}

} // namespace

TPlacementRect FitOntoArea(const TPlacementRect& rect, const TPlacementRect& area)
{
    const int areaWidth = area.Right - area.Left;
    const int areaHeight = area.Bottom - area.Top;
    if (areaWidth <= 0 || areaHeight <= 0)
        return rect;
    const int width = std::clamp(rect.Right - rect.Left, 1, areaWidth);
    const int height = std::clamp(rect.Bottom - rect.Top, 1, areaHeight);
    const int left = std::clamp(rect.Left, area.Left, area.Right - width);
    const int top = std::clamp(rect.Top, area.Top, area.Bottom - height);
    return {left, top, left + width, top + height};
}

TPlacementRect FitFrameOntoArea(const TPlacementRect& rect, const TFrameMargins& frame, const TPlacementRect& area)
{
    const TPlacementRect framed{rect.Left - frame.Left, rect.Top - frame.Top, rect.Right + frame.Right,
                                rect.Bottom + frame.Bottom};
    const TPlacementRect fitted = FitOntoArea(framed, area);
    const int left = fitted.Left + frame.Left;
    const int top = fitted.Top + frame.Top;
    return {left, top, std::max(fitted.Right - frame.Right, left + 1), std::max(fitted.Bottom - frame.Bottom, top + 1)};
}

TPlacementStore::TPlacementStore(platform::TKeyStore& store, std::string section)
    : FStore(store), FSection(std::move(section))
{
}

int TPlacementStore::ShowCmdOf(TShowState show, bool applicationMinimized)
{
    if (applicationMinimized)
        return 2;
    switch (show) {
    case TShowState::Minimized:
        return 2;
    case TShowState::Maximized:
        return 3;
    case TShowState::Normal:
        break;
    }
    return 1;
}

TRestoredShow TPlacementStore::ShowOfCmd(std::optional<int> showCmd)
{
    switch (showCmd.value_or(0)) {
    case 3:
        return TRestoredShow::Maximized;
    case 2:
    case 6:
    case 7:
        return TRestoredShow::MinimizeApplication;
    case 1:
    case 5:
    case 9:
        return TRestoredShow::Normal;
    default:
        return TRestoredShow::Maximized;
    }
}

void TPlacementStore::Save(const TPlacementToSave& p)
{
    const auto write = [this](const std::string& name, const std::string& value) {
        FStore.WriteString(FSection, name, value);
    };
    const std::string suffix = screenSuffix(p.ScreenWidth, p.ScreenHeight);
    const std::string minMax = positionText(p.MinLeft, p.MinTop, p.MaxLeft, p.MaxTop);
    const std::string norm = positionText(p.Normal.Left, p.Normal.Top, p.Normal.Right, p.Normal.Bottom);
    write("FormVersion", "0");
    write("Flags", std::to_string(p.Flags));
    write("ShowCmd", std::to_string(ShowCmdOf(p.Show, p.ApplicationMinimized)));
    write("PixelsPerInch", std::to_string(p.PixelsPerInch));
    write("MinMaxPos" + suffix, minMax);
    write("MinMaxPos", minMax);
    write("NormPos" + suffix, norm);
    write("NormPos", norm);
    write("Visible", "0");
    write("TreePanel_Width", std::to_string(p.TreePanelWidth));
    FStore.Flush();
}

std::optional<std::string> TPlacementStore::ReadPosition(const std::string& name,
                                                         const TWindowNow& window) const
{
    if (auto value = FStore.ReadString(FSection, name + screenSuffix(window.ScreenWidth, window.ScreenHeight)))
        return value;
    return FStore.ReadString(FSection, name);
}

TRestoredPlacement TPlacementStore::Restore(const TWindowNow& window) const
{
    const auto readInteger = [this](const char* name) -> std::optional<int> {
        const auto text = FStore.ReadString(FSection, name);
        return text ? TextToInteger(*text) : std::nullopt;
    };
    TRestoredPlacement result;
    if (readInteger("FormVersion").value_or(0) < 0)
        return result;
    result.Restored = true;
    result.Flags = readInteger("Flags");

    bool found = ReadPosition("MinMaxPos", window).has_value();
    TPlacementRect rect = window.Bounds;
    if (const auto norm = ReadPosition("NormPos", window)) {
        found = true;
        const auto fields = splitFields(*norm);
        rect.Left = fieldOr(fields, 0, rect.Left);
        rect.Top = fieldOr(fields, 1, rect.Top);
        rect.Right = fieldOr(fields, 2, rect.Right);
        rect.Bottom = fieldOr(fields, 3, rect.Bottom);
    }
    const int storedPixelsPerInch = readInteger("PixelsPerInch").value_or(window.PixelsPerInch);
    if (found && storedPixelsPerInch == window.PixelsPerInch) {
        if (!window.Resizable) {
            rect.Right = rect.Left + (window.Bounds.Right - window.Bounds.Left);
            rect.Bottom = rect.Top + (window.Bounds.Bottom - window.Bounds.Top);
        }
        if (rect.Left < rect.Right)
            result.Bounds = rect;
    }
    result.Show = ShowOfCmd(readInteger("ShowCmd"));
    result.TreePanelWidth = readInteger("TreePanel_Width");
    return result;
}
