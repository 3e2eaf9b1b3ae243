#include "settings/uOpenPages.h"

#include "platform/tpKeyStore.h"
#include "store/uInteger.h"

#include <algorithm>

namespace {

std::string valueName(const char* kind, std::size_t index)
{
    return kind + std::to_string(index);
}

int storedNumber(const platform::TKeyStore& store, const char* name)
{
    const auto text = store.ReadString(OpenPagesSection, name);
    return text ? TextToInteger(*text).value_or(0) : 0;
}

} // namespace

TOpenPages ReadOpenPages(const platform::TKeyStore& store)
{
    TOpenPages kept;
    const std::size_t present = store.ValueNames(OpenPagesSection).size();
    const std::size_t count = std::min<std::size_t>(std::max(storedNumber(store, "Count"), 0), present);
    const int stored = storedNumber(store, "Active");
    const int active = stored >= 0 && static_cast<std::size_t>(stored) < count ? stored : 0;
    for (std::size_t i = 0; i < count; ++i) {
        TOpenPage page;
        page.Address = store.ReadString(OpenPagesSection, valueName("Url", i)).value_or("");
        if (page.Address.empty())
            continue;
        page.Title = store.ReadString(OpenPagesSection, valueName("Title", i)).value_or("");
        page.Feed = store.ReadString(OpenPagesSection, valueName("Feed", i)).value_or("");
        // The active page keeps its place among the pages that are left.
        if (static_cast<int>(i) <= active)
            kept.Active = static_cast<int>(kept.Pages.size());
        kept.Pages.push_back(std::move(page));
    }
    return kept;
}

void WriteOpenPages(platform::TKeyStore& store, const TOpenPages& pages)
{
    store.DeleteSubkey(OpenPagesSection);
    if (pages.Pages.empty())
        return;
    store.WriteString(OpenPagesSection, "Count", std::to_string(pages.Pages.size()));
    store.WriteString(OpenPagesSection, "Active", std::to_string(pages.Active));
    for (std::size_t i = 0; i < pages.Pages.size(); ++i) {
        const TOpenPage& page = pages.Pages[i];
        store.WriteString(OpenPagesSection, valueName("Url", i), page.Address);
        if (!page.Title.empty())
            store.WriteString(OpenPagesSection, valueName("Title", i), page.Title);
        if (!page.Feed.empty())
            store.WriteString(OpenPagesSection, valueName("Feed", i), page.Feed);
    }
}
