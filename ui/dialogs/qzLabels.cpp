#include "ui/dialogs/qzLabels.h"

#include "platform/tpKeyStore.h"
#include "zorvane_version.h"

#include <QDesktopServices>
#include <QMouseEvent>
#include <QUrl>

namespace {

const QColor LinkColor(0, 0, 255);
const QColor HoverColor(255, 0, 255);

} // namespace

TqzUrlLabel::TqzUrlLabel(QWidget* parent)
    : TqzUrlLabel(QString(), parent)
{
}

TqzUrlLabel::TqzUrlLabel(const QString& caption, QWidget* parent)
    : QLabel(caption, parent)
{
    setTextFormat(Qt::PlainText);
    setCursor(Qt::PointingHandCursor);
    ShowHover(false);
}

QString TqzUrlLabel::Target() const
{
    const QString prefix = FUrlType == utMailTo ? QStringLiteral("mailto:") : QStringLiteral("http://");
    const QString suffix = FUrlType == utMailTo && !FData.isEmpty() ? QStringLiteral("?Subject=") + FData : QString();
    const bool hasScheme = FUrl.startsWith(prefix) || (FUrlType == utGoWeb && FUrl.startsWith(QStringLiteral("https://")));
    return (hasScheme ? FUrl : prefix + FUrl) + suffix;
}

void TqzUrlLabel::Click()
{
    if (FOnClick)
        FOnClick();
    else
        QDesktopServices::openUrl(QUrl(Target(), QUrl::TolerantMode));
}

void TqzUrlLabel::mouseReleaseEvent(QMouseEvent* event)
{
    QLabel::mouseReleaseEvent(event);
    if (event->button() == Qt::LeftButton && rect().contains(event->position().toPoint()))
        Click();
}

void TqzUrlLabel::enterEvent(QEnterEvent* event)
{
    QLabel::enterEvent(event);
    ShowHover(true);
}

void TqzUrlLabel::leaveEvent(QEvent* event)
{
    QLabel::leaveEvent(event);
    ShowHover(false);
}

// Underlined and fuchsia under the mouse, blue otherwise.
void TqzUrlLabel::ShowHover(bool hover)
{
    QPalette palette = this->palette();
    palette.setColor(QPalette::WindowText, hover ? HoverColor : LinkColor);
    setPalette(palette);
    QFont font = this->font();
    font.setUnderline(hover);
    setFont(font);
}

const TVersionInfo& ProgramVersionInfo()
{
    static const TVersionInfo info = [] {
        TVersionInfo result;
        result.VersionMS = (std::uint32_t{ZORVANE_VERSION_MAJOR} << 16) | ZORVANE_VERSION_MINOR;
        result.VersionLS = std::uint32_t{ZORVANE_VERSION_PATCH} << 16;
        result.ProductName = QStringLiteral("Zorvane");
        result.CompanyName = QString::fromUtf8(platform::ZorvaneOrganization);
        return result;
    }();
    return info;
}

QString FormatFixedVersion(std::uint32_t versionMS, std::uint32_t versionLS)
{
    return QStringLiteral("%1.%2.%3.%4")
        .arg(versionMS >> 16)
        .arg(versionMS & 0xffff)
        .arg(versionLS >> 16)
        .arg(versionLS & 0xffff);
}

QString VersionValue(int versionType, const TVersionInfo& info)
{
    switch (versionType) {
    case vtBuild: return FormatFixedVersion(info.VersionMS, info.VersionLS);
    case vtProductName: return info.ProductName;
    case vtCopyright: return info.LegalCopyright;
    case vtCompanyName: return info.CompanyName;
    case vtDescription: return info.FileDescription;
    default: return QStringLiteral("[VerInfo]");
    }
}

TqzVersionLabel::TqzVersionLabel(QWidget* parent)
    : QLabel(parent), FInfo(ProgramVersionInfo())
{
    setTextFormat(Qt::PlainText);
    UpdateText();
}

void TqzVersionLabel::SetVersionType(int type)
{
    FVersionType = type;
    UpdateText();
}

void TqzVersionLabel::SetTextPrefix(const QString& prefix)
{
    FTextPrefix = prefix;
    UpdateText();
}

void TqzVersionLabel::SetTextSuffix(const QString& suffix)
{
    FTextSuffix = suffix;
    UpdateText();
}

void TqzVersionLabel::SetVersionInfo(const TVersionInfo& info)
{
    FInfo = info;
    UpdateText();
}

void TqzVersionLabel::UpdateText()
{
    setText(FTextPrefix + (FTextPrefix.isEmpty() ? QString() : QStringLiteral(" ")) +
            VersionValue(FVersionType, FInfo) + (FTextSuffix.isEmpty() ? QString() : QStringLiteral(" ")) +
            FTextSuffix);
}
