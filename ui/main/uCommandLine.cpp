#include "ui/main/uCommandLine.h"

#include <QCommandLineParser>
#include <QCoreApplication>
#include <QDir>
#include <QUrl>

namespace {

// The address a feed: link wraps: "feed://host/x" (the host follows) or "feed:URL".
QString UnwrapFeedLink(const QString& argument)
{
    static const QString feed = QStringLiteral("feed:");
    if (!argument.startsWith(feed, Qt::CaseInsensitive))
        return argument;
    const QString rest = argument.mid(feed.size());
    return rest.startsWith(QStringLiteral("//")) ? QStringLiteral("http:") + rest : rest;
}

} // namespace

QStringList CommandLineAddresses(const QStringList& arguments)
{
    QCommandLineParser parser;
    parser.setApplicationDescription(QCoreApplication::translate("CommandLine", "RSS channel reader."));
    parser.addHelpOption();
    parser.addVersionOption();
    parser.addPositionalArgument(QCoreApplication::translate("CommandLine", "address"),
                                 QCoreApplication::translate("CommandLine",
                                                             "A channel's address (http://, https://, feed:) or a "
                                                             "file, added as a channel once confirmed."),
                                 QCoreApplication::translate("CommandLine", "[URL|FILE...]"));
    parser.process(arguments);
    QStringList addresses;
    for (const QString& argument : parser.positionalArguments())
        if (const QString address = AddressFromArgument(argument, QDir::currentPath()); !address.isEmpty())
            addresses << address;
    return addresses;
}

QString AddressFromArgument(const QString& argument, const QString& workingDir)
{
    const QString text = UnwrapFeedLink(argument.trimmed());
    if (text.isEmpty())
        return {};
    const QUrl url = QUrl::fromUserInput(text, workingDir);
    return url.isValid() ? url.toString(QUrl::FullyEncoded) : QString();
}

bool IsChannelAddress(const QString& address)
{
    const QUrl url(address, QUrl::StrictMode);
    const QString scheme = url.scheme().toLower();
    return url.isValid() && (scheme == QLatin1String("http") || scheme == QLatin1String("https"))
           && !url.host().isEmpty();
}
