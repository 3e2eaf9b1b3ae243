#include "ui/browser/uNewWindowPolicy.h"

#include "ui/browser/uExternalLinks.h"

#include <QUrl>

namespace browser {

namespace {

bool IsWebAddress(const QUrl& url)
{
    const QString scheme = url.scheme().toLower();
    // blob: documents are made by a web page of its own origin (a generated file to view).
    return scheme == QLatin1String("http") || scheme == QLatin1String("https") || scheme == QLatin1String("blob");
}

} // namespace

bool IsBlankWindowAddress(const QUrl& url)
{
    if (url.isEmpty())
        return true;
    return url.scheme().compare(QLatin1String("about"), Qt::CaseInsensitive) == 0
        && url.path().compare(QLatin1String("blank"), Qt::CaseInsensitive) == 0;
}

TNewWindowVerdict JudgeNewWindow(const QUrl& url, bool userInitiated)
{
    if (!userInitiated)
        return TNewWindowVerdict::Refuse;
    if (IsBlankWindowAddress(url))
        return TNewWindowVerdict::OpenBlank;
    if (IsWebAddress(url))
        return TNewWindowVerdict::Open;
    if (url.isValid() && !IsEngineScheme(url.scheme()))
        return TNewWindowVerdict::OfferExternally;
    return TNewWindowVerdict::Refuse;
}

} // namespace browser
