#pragma once
// The download module's proxy values, copied from the stored settings of the same names.

#include "net/thHttp.h"
#include "settings/dm.h"

TProxyValues ProxyValuesFromSettings(const TData& data);

// Copies the five proxy settings into the download module, as done before every refresh.
void ApplyProxyValues(const TData& data);
