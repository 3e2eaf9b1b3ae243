#include "ui/main/uLocalPages.h"

#include <QDir>
#include <QFileInfo>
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
    const QString counts = channel.Unread > 0
                               ? QStringLiteral("<b>Nové a nepřečtené: %1</b> z %2").arg(channel.Unread).arg(channel.Shown)
                               : QStringLiteral("Vše přečteno (%1 článků)").arg(channel.Shown);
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
    QString page = QStringLiteral("<!DOCTYPE html><html lang=\"cs\"><head><meta charset=\"utf-8\">"
                                  "<link rel=\"stylesheet\" href=\"%1\" type=\"text/css\" media=\"all\">"
                                  "<title>Zorvane</title></head><body>")
                       .arg(escaped(styleSheetHref));
    page += QStringLiteral("<h2>Vaše kanály</h2>");
    if (channels.isEmpty()) {
        page += QStringLiteral("<div class=\"article\"><p class=\"descr\">Zatím nemáte žádné kanály. Přidejte je "
                               "tlačítkem <b>Přidat</b> (Ctrl+N), přetažením odkazu z prohlížeče do seznamu vlevo "
                               "nebo tlačítkem <b>Import</b>.</p></div>");
    } else {
        page += QStringLiteral("<div class=\"article\"><p class=\"descr\">Kanálů: %1, nových a nepřečtených "
                               "článků: %2. Klávesou N otevřete další nepřečtený článek.</p></div>")
                    .arg(channels.size())
                    .arg(total);
        for (const TStartPageChannel& channel : channels)
            page += channelCard(channel);
    }
    if (!helpPageHref.isEmpty())
        page += QStringLiteral("<div class=\"article\" style=\"text-align:center\"><a href=\"%1\">Nápověda</a></div>")
                    .arg(escaped(helpPageHref));
    page += QStringLiteral("</body></html>");
    return page;
}

QString HelpPagePath(const std::string& executableDir, const std::string& programDir)
{
    const QString executable = QString::fromStdString(executableDir);
    const QStringList candidates = {
        executable + QLatin1String(HelpPageFile),
        QString::fromStdString(programDir) + QLatin1String(HelpPageFile),
        QDir::cleanPath(executable + QStringLiteral("../share/zorvane/")) + u'/' + QLatin1String(HelpPageFile),
    };
    for (const QString& candidate : candidates)
        if (QFileInfo::exists(candidate))
            return QFileInfo(candidate).absoluteFilePath();
    return {};
}
