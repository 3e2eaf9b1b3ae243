#include "ui/main/uOwnPageContent.h"

#include "platform/uProgramDir.h"
#include "ui/browser/uOwnPages.h"
#include "ui/main/uChannelPage.h"

#include <QFile>

#include <charconv>
#include <optional>

namespace {

using browser::TOwnContent;

constexpr char ChannelHost[] = "channel";
constexpr char StartHost[] = "start";
constexpr char HelpHost[] = "help";
constexpr char StyleHost[] = "style";

std::optional<QByteArray> fileBytes(const QString& path)
{
    QFile file(path);
    if (path.isEmpty() || !file.open(QIODevice::ReadOnly))
        return std::nullopt;
    return file.readAll();
}

bool isOwnPageOfHost(const QUrl& url, const char* host)
{
    return browser::IsOwnAddress(url) && url.host().compare(QLatin1String(host), Qt::CaseInsensitive) == 0;
}

// The channel id of zorvane://channel/<id>.
std::optional<std::int32_t> channelIdOf(const QUrl& url)
{
    const QByteArray digits = url.path().mid(1).toLatin1();
    std::int32_t id = 0;
    const auto [end, error] = std::from_chars(digits.constData(), digits.constData() + digits.size(), id);
    if (digits.isEmpty() || error != std::errc() || end != digits.constData() + digits.size())
        return std::nullopt;
    return id;
}

std::optional<TOwnContent> channelPage(const TOwnPageSources& sources, const QUrl& url)
{
    const std::optional<std::int32_t> id = channelIdOf(url);
    const TXMLChannel* channel = id ? sources.Channel(*id) : nullptr;
    if (!channel)
        return std::nullopt;
    // The same bytes as the page written to zorvane.htm, the style sheet linked by its
    // own address.
    const std::string bytes = WithCrLfLines(ToCp1250Html(ChannelPageText(*channel, OwnStyleSheetAddress)));
    return TOwnContent{"text/html;charset=windows-1250", QByteArray::fromStdString(bytes)};
}

std::optional<TOwnContent> startPage(const TOwnPageSources& sources)
{
    const bool hasHelp = !HelpPagePath(platform::ExecutableDir(), platform::ProgramDir()).isEmpty();
    const QString html = StartPageHtml(sources.StartChannels(), QString::fromLatin1(OwnStyleSheetAddress),
                                       hasHelp ? HelpPageAddress().toString() : QString());
    return TOwnContent{"text/html;charset=utf-8", html.toUtf8()};
}

std::optional<TOwnContent> helpPage()
{
    const std::optional<QByteArray> bytes = fileBytes(HelpPagePath(platform::ExecutableDir(), platform::ProgramDir()));
    if (!bytes)
        return std::nullopt;
    return TOwnContent{"text/html", *bytes};
}

std::optional<TOwnContent> styleSheet(const QUrl& url)
{
    if (url.path() != QLatin1String("/zorvane.css"))
        return std::nullopt;
    const std::string path = ChannelPageStyleSheetPath(platform::ProgramDir(), platform::ProgramFilesDir());
    const std::optional<QByteArray> bytes = fileBytes(QString::fromStdString(path));
    if (!bytes)
        return std::nullopt;
    return TOwnContent{"text/css", *bytes};
}

} // namespace

QUrl ChannelPageAddress(std::int32_t channelId)
{
    return browser::OwnAddress(ChannelHost, QStringLiteral("/%1").arg(channelId));
}

QUrl StartPageAddress()
{
    return browser::OwnAddress(StartHost);
}

QUrl HelpPageAddress()
{
    return browser::OwnAddress(HelpHost);
}

std::optional<std::int32_t> ChannelIdOfPage(const QUrl& address)
{
    if (!isOwnPageOfHost(address, ChannelHost))
        return std::nullopt;
    return channelIdOf(address);
}

bool IsStartPage(const QUrl& address)
{
    return isOwnPageOfHost(address, StartHost);
}

bool IsHelpPage(const QUrl& address)
{
    return isOwnPageOfHost(address, HelpHost);
}

TOwnPageContent::TOwnPageContent(TOwnPageSources sources) : FSources(std::move(sources))
{
    browser::SetOwnPageProvider(ChannelHost, [this](const QUrl& url) { return channelPage(FSources, url); });
    browser::SetOwnPageProvider(StartHost, [this](const QUrl&) { return startPage(FSources); });
    browser::SetOwnPageProvider(HelpHost, [](const QUrl&) { return helpPage(); });
    browser::SetOwnPageProvider(StyleHost, [](const QUrl& url) { return styleSheet(url); });
}

TOwnPageContent::~TOwnPageContent()
{
    for (const char* host : {ChannelHost, StartHost, HelpHost, StyleHost})
        browser::SetOwnPageProvider(host, {});
}
