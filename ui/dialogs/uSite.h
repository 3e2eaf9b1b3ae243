#pragma once
// The maker's web site: the start page, the list of recommended channels and the links
// of the about box all live below one base address.

#include <QString>

// The base address without a trailing '/': the environment variable ZORVANE_SITE_BASE
// when it is set and not empty, else the address the program was built with.
QString SiteBase();

// SiteBase() followed by path, which begins with '/' (e.g. "/rssimports/importme.php").
QString SiteUrl(const QString& path);
