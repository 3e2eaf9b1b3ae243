#include "ui/main/uLocalPages.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QLocale>
#include <QUrl>

#include <stdexcept>

namespace {

QString escaped(const QString& text)
{
    return text.toHtmlEscaped();
}

bool isWebAddress(const QString& link)
{
    const QString scheme = QUrl(link.trimmed()).scheme().toLower();
    return scheme == QLatin1String("http") || scheme == QLatin1String("https");
}

QString channelCard(const TStartPageChannel& channel)
{
    const QString title = escaped(channel.Title.trimmed().isEmpty() ? channel.Link : channel.Title);
    const QString heading = isWebAddress(channel.Link)
                                ? QStringLiteral("<a href=\"%1\">%2</a>").arg(escaped(channel.Link.trimmed()), title)
                                : title;
    const QString counts =
        channel.Unread > 0
            ? QCoreApplication::translate("StartPage", "<b>New and unread: %1</b> of %2")
                  .arg(channel.Unread)
                  .arg(channel.Shown)
            : QCoreApplication::translate("StartPage", "All read (%n article(s))", nullptr, channel.Shown);
    return QStringLiteral("<div class=\"article\"><h3 class=\"atitle\">%1</h3><p class=\"descr\">%2</p></div>")
        .arg(heading, counts);
}

} // namespace

QString StartPageHtml(const QList<TStartPageChannel>& channels, const QString& styleSheetHref,
                      const QString& helpPageHref)
{
    int total = 0;
    for (const TStartPageChannel& channel : channels)
        total += channel.Unread;
    QString page = QStringLiteral("<!DOCTYPE html><html lang=\"%1\"><head><meta charset=\"utf-8\">"
                                  "<link rel=\"stylesheet\" href=\"%2\" type=\"text/css\" media=\"all\">"
                                  "<title>Zorvane</title></head><body>")
                       .arg(QLocale().bcp47Name(), escaped(styleSheetHref));
    page += QStringLiteral("<h2>%1</h2>").arg(QCoreApplication::translate("StartPage", "Your channels"));
    if (channels.isEmpty()) {
        page += QStringLiteral("<div class=\"article\"><p class=\"descr\">%1</p></div>")
                    .arg(QCoreApplication::translate(
                        "StartPage", "You have no channels yet. Add them with the <b>Add</b> button (Ctrl+N), by "
                                     "dragging a link from the web browser onto the list on the left, or with the "
                                     "<b>Import</b> button."));
    } else {
        page += QStringLiteral("<div class=\"article\"><p class=\"descr\">%1</p></div>")
                    .arg(QCoreApplication::translate("StartPage", "Channels: %1, new and unread articles: %2. "
                                                                  "The N key opens the next unread article.")
                             .arg(channels.size())
                             .arg(total));
        for (const TStartPageChannel& channel : channels)
            page += channelCard(channel);
    }
    if (!helpPageHref.isEmpty())
        page += QStringLiteral("<div class=\"article\" style=\"text-align:center\"><a href=\"%1\">%2</a></div>")
                    .arg(escaped(helpPageHref), QCoreApplication::translate("StartPage", "Help"));
    page += QStringLiteral("</body></html>");
    return page;
}

QString HelpPageFileName()
{
    //: The help page of this language, a file of the program's help/ folder.
    return QCoreApplication::translate("HelpPage", "help/help.html");
}

QString HelpPagePath(const std::string& executableDir, const std::string& programDir)
{
    const QString executable = QString::fromStdString(executableDir);
    const QStringList folders = {
        executable,
        QString::fromStdString(programDir),
        QDir::cleanPath(executable + QStringLiteral("../share/zorvane/")) + u'/',
    };
    // The page in the language of the interface first, else the Czech one.
    for (const QString& file : {HelpPageFileName(), QString::fromLatin1(HelpPageFile)})
        for (const QString& folder : folders)
            if (QFileInfo::exists(folder + file))
                return QFileInfo(folder + file).absoluteFilePath();
    return {};
}
