#include "settings/dm.h"
#include "settings/uOpenPages.h"

#include "TempConfig.h"

#include <optional>

namespace {

using OpenPagesTest = TempConfigTest;

} // namespace

TEST_F(OpenPagesTest, PagesSurviveSaveAndRestoreAndNoneLeavesNoSubkey)
{
    const TOpenPages open{{{"https://example.cz/a?b=1&c=2", "Zprávy & Ωmega", ""},
                           {"zorvane://channel/3", "Kanál", "http://example.cz/rss.xml"},
                           {"zorvane://help/", "", ""}},
                          1};
    {
        TData data;
        data.OpenPages = open;
        data.SaveStoredValues();
    }
    EXPECT_EQ(Get(OpenPagesSection, "Count"), "3");
    EXPECT_EQ(Get(OpenPagesSection, "Active"), "1");
    EXPECT_EQ(Get(OpenPagesSection, "Feed1"), "http://example.cz/rss.xml");
    EXPECT_FALSE(Get(OpenPagesSection, "Feed0").has_value()) << "a web page has no channel";
    {
        TData data;
        data.RestoreStoredValues();
        EXPECT_EQ(data.OpenPages, open);
        data.OpenPages = {};
        data.SaveStoredValues();
    }
    EXPECT_FALSE(OpenStore().SubkeyExists(OpenPagesSection));
    TData data;
    data.RestoreStoredValues();
    EXPECT_TRUE(data.OpenPages.Pages.empty());
}

TEST_F(OpenPagesTest, DamagedValuesGiveTheUsablePagesAndAnActivePageAmongThem)
{
    struct TCase {
        const char* Name;
        std::vector<std::pair<std::string, std::string>> Values;
        std::vector<std::string> Addresses;
        int Active;
    };
    const TCase cases[] = {
        {"count beyond the values", {{"Count", "9"}, {"Active", "1"}, {"Url0", "http://a/"}, {"Url1", "http://b/"}},
         {"http://a/", "http://b/"}, 1},
        {"count not a number", {{"Count", "tři"}, {"Url0", "http://a/"}}, {}, 0},
        {"active page without an address",
         {{"Count", "3"}, {"Active", "2"}, {"Url0", "http://a/"}, {"Url1", "http://b/"}, {"Url2", ""}},
         {"http://a/", "http://b/"}, 1},
        {"first page missing, active after it",
         {{"Count", "3"}, {"Active", "2"}, {"Url1", "http://b/"}, {"Url2", "http://c/"}},
         {"http://b/", "http://c/"}, 1},
        {"active beyond the pages", {{"Count", "2"}, {"Active", "5"}, {"Url0", "http://a/"}, {"Url1", "http://b/"}},
         {"http://a/", "http://b/"}, 0},
        {"active negative", {{"Count", "2"}, {"Active", "-1"}, {"Url0", "http://a/"}, {"Url1", "http://b/"}},
         {"http://a/", "http://b/"}, 0},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.Name);
        OpenStore().DeleteSubkey(OpenPagesSection);
        for (const auto& [name, value] : c.Values)
            Put(OpenPagesSection, name, value);
        const TOpenPages read = ReadOpenPages(OpenStore());
        std::vector<std::string> addresses;
        for (const TOpenPage& page : read.Pages)
            addresses.push_back(page.Address);
        EXPECT_EQ(addresses, c.Addresses);
        EXPECT_EQ(read.Active, c.Active);
    }
}
