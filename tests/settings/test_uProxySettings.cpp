#include "settings/uProxySettings.h"

#include "TempConfig.h"

class ProxySettingsTest : public TempConfigTest {};

TEST_F(ProxySettingsTest, CopiesTheFiveStoredValuesIntoTheDownloadModule)
{
    {
        TData data;
        data.RestoreStoredValues();
        data.SetStoredValue("UseProxy", TStoredValue(true));
        data.SetStoredValue("ProxyHost", TStoredValue(std::string("proxy.local")));
        data.SetStoredValue("ProxyPort", TStoredValue(std::string("3128")));
        data.SetStoredValue("ProxyUser", TStoredValue(std::string("jana")));
        data.SetStoredValue("ProxyPwd", TStoredValue(std::string("tajné")));
        data.SaveStoredValues();
    }
    TData restored;
    restored.RestoreStoredValues();
    ApplyProxyValues(restored);
    const TProxyValues values = GetProxyValues();
    EXPECT_TRUE(values.UseProxy);
    EXPECT_EQ(values.ProxyHost, "proxy.local");
    EXPECT_EQ(values.ProxyPort, "3128");
    EXPECT_EQ(values.ProxyUser, "jana");
    EXPECT_EQ(values.ProxyPwd, "tajné");

    SetProxyValues(TProxyValues{});
}
