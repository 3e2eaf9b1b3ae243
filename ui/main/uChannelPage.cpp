#include "ui/main/uChannelPage.h"

#include "settings/uCp1250.h"
#include "store/dmDesktop.h"
#include "store/tpChannel.h"
#include "store/uHtml.h"
#include "ui/dialogs/uSite.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <QSaveFile>
#include <QString>
#include <QUrl>

#include <stdexcept>
#include <unordered_map>

namespace {

// Code point -> windows-1250 byte for the upper half of the code page.
const std::unordered_map<char32_t, char>& cp1250UpperHalf()
{
    static const std::unordered_map<char32_t, char> table = [] {
        std::unordered_map<char32_t, char> map;
        for (int byte = 0x80; byte <= 0xFF; ++byte) {
            const std::string bytes(1, static_cast<char>(byte));
            const QList<uint> decoded = QString::fromStdString(cp1250::ToUtf8(bytes)).toUcs4();
            if (decoded.size() == 1)
                map.emplace(static_cast<char32_t>(decoded.constFirst()), static_cast<char>(byte));
        }
        return map;
    }();
    return table;
}

std::string utf8(const QString& text)
{
    return text.toStdString();
}

// The host of the site's base address without a leading "www.".
QString mailDomain()
{
    QString host = QUrl(SiteBase()).host();
    if (host.startsWith(QStringLiteral("www.")))
        host = host.mid(4);
    return host;
}

} // namespace

std::string ChannelPageStyleSheetPath(const std::string& programDir, const std::string& programFilesDir)
{
    const std::string inProgramDir = programDir + ChannelPageStyleSheet;
    const std::string shipped = programFilesDir + ChannelPageStyleSheet;
    if (!QFileInfo::exists(QString::fromStdString(inProgramDir)) && QFileInfo::exists(QString::fromStdString(shipped)))
        return shipped;
    return inProgramDir;
}

std::string ChannelPageFooter()
{
    const std::string site = HtmlEscape(utf8(SiteBase()));
    const std::string mail = HtmlEscape(utf8(QStringLiteral("zorvane@") + mailDomain()));
    const QString siteLink = QStringLiteral("<a href=\"%1/\">").arg(QString::fromStdString(site));
    const QString mailLink = QStringLiteral("<a href=\"mailto:%1\">%1</a>").arg(QString::fromStdString(mail));
    //: The channel page's footer; %1 and %2 are the opening tags of links to the maker's site.
    const QString maker =
        QCoreApplication::translate("ChannelPage", "%1Zorvane</a> is a product of %2Quenzel Software</a>")
            .arg(siteLink, siteLink);
    //: The channel page's footer; %1 is a link to the maker's mail address.
    const QString questions = QCoreApplication::translate("ChannelPage", "Questions and comments to %1").arg(mailLink);
    return "<div class=\"article\" style=\"font-size:90%;width:auto;float:none;text-align:center\">" +
           utf8(maker) + "<br>" + utf8(questions) + "</div>";
}

std::string ChannelPageText(const TXMLChannel& channel, const std::string& styleSheetPath)
{
    std::string page = "<html><head><meta http-equiv=\"Content-Type\" content=\"text/html; charset=windows-1250\">";
    page += "<link rel=\"stylesheet\" href=\"" + HtmlEscape(styleSheetPath) + "\" type=\"text/css\" media=\"all\" >";
    page += "<title>" + HtmlEscape(channel.ShownTitle()) + "</title></head><body>";
    page += TDesktop::ChannelPageContent(channel);
    page += ChannelPageFooter();
    page += "</body></html>";
    return page;
}

std::string ToCp1250Html(std::string_view utf8Text)
{
    const auto& upperHalf = cp1250UpperHalf();
    const QList<uint> codePoints =
        QString::fromUtf8(utf8Text.data(), static_cast<qsizetype>(utf8Text.size())).toUcs4();
    std::string bytes;
    bytes.reserve(utf8Text.size());
    for (const uint codePoint : codePoints) {
        if (codePoint < 0x80) {
            bytes += static_cast<char>(codePoint);
            continue;
        }
        const auto found = upperHalf.find(static_cast<char32_t>(codePoint));
        if (found != upperHalf.end())
            bytes += found->second;
        else
            bytes += "&#" + std::to_string(codePoint) + ";";
    }
    return bytes;
}

std::string WithCrLfLines(std::string_view text)
{
    std::string lines;
    lines.reserve(text.size() + text.size() / 32 + 2);
    for (std::size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        if (c == '\r' || c == '\n') {
            lines += "\r\n";
            if (c == '\r' && i + 1 < text.size() && text[i + 1] == '\n')
                ++i;
        } else {
            lines += c;
        }
    }
    // Every line ends with CR LF, the last one too (an empty text is no line).
    if (!text.empty() && text.back() != '\r' && text.back() != '\n')
        lines += "\r\n";
    return lines;
}

std::string WriteChannelPage(const TXMLChannel& channel, const std::string& programDir,
                             const std::string& programFilesDir)
{
    const std::string path = programDir + ChannelPageFileName;
    const std::string styleSheet = ChannelPageStyleSheetPath(programDir, programFilesDir);
    const std::string bytes = WithCrLfLines(ToCp1250Html(ChannelPageText(channel, styleSheet)));
    QSaveFile file(QString::fromStdString(path));
    if (!file.open(QIODevice::WriteOnly)
        || file.write(bytes.data(), static_cast<qint64>(bytes.size())) != static_cast<qint64>(bytes.size())
        || !file.commit()) {
        throw std::runtime_error(utf8(QCoreApplication::translate("ChannelPage",
                                                                  "The channel page cannot be written to the file %1: %2")
                                          .arg(QString::fromStdString(path), file.errorString())));
    }
    return path;
}
