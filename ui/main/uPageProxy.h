#pragma once

// The web pages' proxy: with "Použít proxy" the pages go through the same proxy as the
// channels' downloads, otherwise they follow the system's settings.

#include "net/thHttp.h"

#include <QNetworkProxy>

// The proxy the values name: an HTTP proxy with the values' login, or NoProxy when the
// proxy is off or has no host. Without a port of its own the host text may carry one
// ("host:8080"); with neither, 1080 as for the downloads.
QNetworkProxy PageProxyFor(const TProxyValues& values);

// Hands the values to the web engine, which takes them up before its next request (see
// browser::ProxyChangeInProgress); the login goes to the pages' login handling, offered
// when the proxy asks for one.
void ApplyPageProxy(const TProxyValues& values);
