#include "settings/uProxySettings.h"

TProxyValues ProxyValuesFromSettings(const TData& data)
{
    TProxyValues values;
    values.UseProxy = data.GetStoredValue("UseProxy").AsBoolean();
    values.ProxyHost = data.GetStoredValue("ProxyHost").AsText();
    values.ProxyPort = data.GetStoredValue("ProxyPort").AsText();
    values.ProxyUser = data.GetStoredValue("ProxyUser").AsText();
    values.ProxyPwd = data.GetStoredValue("ProxyPwd").AsText();
    return values;
}

void ApplyProxyValues(const TData& data)
{
    SetProxyValues(ProxyValuesFromSettings(data));
}
