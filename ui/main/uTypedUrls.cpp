#include "ui/main/uTypedUrls.h"

#include "platform/tpKeyStore.h"

#include <algorithm>
#include <string>

namespace {

std::string valueName(int number)
{
    return "Url" + std::to_string(number);
}

} // namespace

QStringList ReadTypedUrls(const platform::TKeyStore& store)
{
    QStringList urls;
    for (int n = 1; n <= MaxTypedUrls; ++n) {
        const std::optional<std::string> url = store.ReadString(TypedUrlsSection, valueName(n));
        if (url && !url->empty())
            urls << QString::fromStdString(*url);
    }
    return urls;
}

void WriteTypedUrls(platform::TKeyStore& store, const QStringList& urls)
{
    const int count = std::min<int>(static_cast<int>(urls.size()), MaxTypedUrls);
    for (int i = 0; i < count; ++i)
        store.WriteString(TypedUrlsSection, valueName(i + 1), urls.at(i).toStdString());
}
