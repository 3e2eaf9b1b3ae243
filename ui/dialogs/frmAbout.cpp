#include "ui/dialogs/frmAbout.h"

#include "ui/dialogs/qzAboutControls.h"
#include "ui/dialogs/qzDialogButtons.h"
#include "ui/dialogs/qzLabels.h"
#include "ui/dialogs/uSite.h"

#include <QApplication>
#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QStyle>
#include <QVBoxLayout>

#include <curl/curl.h>
#include <libxml/xmlversion.h>
#include <libxml/globals.h>

namespace {

QLabel* boldLabel(const QString& text, QWidget* parent)
{
    auto* label = new QLabel(text, parent);
    QFont font = label->font();
    font.setBold(true);
    label->setFont(font);
    return label;
}

QFrame* line(QWidget* parent)
{
    auto* frame = new QFrame(parent);
    frame->setFrameShape(QFrame::HLine);
    frame->setFrameShadow(QFrame::Sunken);
    return frame;
}

QString creditLine(const QString& name, const QString& description, const QString& address)
{
    const auto quoted = [](const QString& field) { return u'"' + field + u'"'; };
    return quoted(name) + u',' + quoted(description) + u',' + quoted(address) + u',' + quoted(address);
}

// The program's icon; the platform's standard application icon when it has none.
QIcon programIcon(const QWidget* parent)
{
    QIcon icon = QApplication::windowIcon();
    if (icon.isNull() && parent)
        icon = parent->window()->windowIcon();
    if (icon.isNull())
        icon = QIcon::fromTheme(QStringLiteral("application-x-executable"),
                                QApplication::style()->standardIcon(QStyle::SP_DesktopIcon));
    return icon;
}

// The site's address without its scheme, as the link shows it.
QString siteCaption()
{
    QString caption = SiteBase();
    for (const QString& scheme : {QStringLiteral("http://"), QStringLiteral("https://")}) {
        if (caption.startsWith(scheme))
            return caption.mid(scheme.size());
    }
    return caption;
}

} // namespace

TAboutForm::TAboutForm(QWidget* parent)
    : QDialog(parent)
{
    setWindowTitle(tr("About"));
    setWindowIcon(programIcon(parent));
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(CreateTopBand());
    layout->addWidget(line(this));
    layout->addWidget(CreateCredits());
    layout->addWidget(line(this));
    layout->addWidget(CreateBottomBand());
    layout->setSizeConstraint(QLayout::SetFixedSize);
}

QString TAboutForm::Motto()
{
    return tr("For your daily dose of utterly useless information from the Internet, without which you "
              "sadly cannot live a full life ;-)");
}

QWidget* TAboutForm::CreateTopBand()
{
    auto* band = new QWidget(this);
    AppIcon = new QLabel(band);
    AppIcon->setPixmap(windowIcon().pixmap(32, 32));
    AppIcon->setFixedSize(32, 32);
    TitleLabel = boldLabel(QStringLiteral("Zorvane"), band);
    MottoLabel = new QLabel(Motto(), band);
    MottoLabel->setWordWrap(true);
    MottoLabel->setFixedWidth(230);
    PoweredLogo = new TqzPoweredLogo(band);
    auto* buildLabel = boldLabel(tr("Build:"), band);
    VersionLabel = new TqzVersionLabel(band);
    VersionLabel->SetVersionType(vtBuild);
    VersionLabel->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    VersionLabel->setFixedWidth(PoweredLogo->width());

    auto* texts = new QVBoxLayout;
    texts->setSpacing(2);
    texts->addWidget(TitleLabel);
    auto* mottoRow = new QHBoxLayout;
    mottoRow->addSpacing(8);
    mottoRow->addWidget(MottoLabel);
    texts->addLayout(mottoRow);
    texts->addStretch(1);

    auto* build = new QVBoxLayout;
    build->setSpacing(0);
    build->addWidget(PoweredLogo);
    build->addWidget(buildLabel);
    build->addWidget(VersionLabel);
    build->addStretch(1);

    auto* row = new QHBoxLayout(band);
    row->setContentsMargins(4, 4, 5, 4);
    row->setSpacing(4);
    row->addWidget(AppIcon, 0, Qt::AlignTop);
    row->addLayout(texts, 1);
    row->addSpacing(10);
    row->addLayout(build);
    return band;
}

QWidget* TAboutForm::CreateCredits()
{
    auto* middle = new QWidget(this);
    auto* heading =
        new QLabel(tr("The application uses the following components/libraries under their licences"), middle);
    CreditBox = new TqzCreditBox(middle);
    // As wide as the window allows, so that long addresses keep clear of the names.
    CreditBox->setMinimumWidth(357);
    CreditBox->setFixedHeight(105);
    CreditBox->SetCredits(ProgramCredits());
    SiteLabel = new TqzUrlLabel(siteCaption(), middle);
    SiteLabel->SetUrlType(utGoWeb);
    SiteLabel->SetUrl(SiteBase());
    QFont bold = SiteLabel->font();
    bold.setBold(true);
    SiteLabel->setFont(bold);

    auto* updates = new QHBoxLayout;
    updates->addStretch(1);
    updates->addWidget(boldLabel(tr("Updates are at"), middle));
    updates->addWidget(SiteLabel);
    updates->addStretch(1);

    auto* layout = new QVBoxLayout(middle);
    layout->setContentsMargins(4, 3, 4, 6);
    layout->setSpacing(3);
    auto* headingRow = new QHBoxLayout;
    headingRow->addSpacing(13);
    headingRow->addWidget(heading, 1);
    layout->addLayout(headingRow);
    layout->addWidget(CreditBox);
    layout->addLayout(updates);
    return middle;
}

QWidget* TAboutForm::CreateBottomBand()
{
    auto* band = new QWidget(this);
    OkButton = new QPushButton(QStringLiteral("OK"), band);
    OkButton->setMinimumSize(75, 25);
    OkButton->setDefault(true);
    connect(OkButton, &QPushButton::clicked, this, [this] { done(mrOk); });
    auto* row = new QHBoxLayout(band);
    row->setContentsMargins(4, 4, 4, 4);
    row->addStretch(1);
    row->addWidget(OkButton);
    row->addStretch(1);
    return band;
}

void TAboutForm::reject()
{
    done(mrCancel);
}

QString TAboutForm::QtVersion()
{
    return QString::fromLatin1(qVersion());
}

// xmlParserVersion holds the version as digits, e.g. "20914" for 2.9.14.
QString TAboutForm::LibXml2Version()
{
    bool ok = false;
    const int number = QString::fromLatin1(xmlParserVersion).toInt(&ok);
    if (!ok)
        return QStringLiteral(LIBXML_DOTTED_VERSION);
    return QStringLiteral("%1.%2.%3").arg(number / 10000).arg(number / 100 % 100).arg(number % 100);
}

QString TAboutForm::LibCurlVersion()
{
    const curl_version_info_data* info = curl_version_info(CURLVERSION_NOW);
    return QString::fromLatin1(info && info->version ? info->version : LIBCURL_VERSION);
}

QStringList TAboutForm::ProgramCredits()
{
    return {
        creditLine(QStringLiteral("Qt ") + QtVersion(), tr("Library for the graphical user interface"),
                   QStringLiteral("https://www.qt.io")),
        creditLine(QStringLiteral("libxml2 ") + LibXml2Version(), tr("Library for working with XML documents"),
                   QStringLiteral("https://gitlab.gnome.org/GNOME/libxml2")),
        creditLine(QStringLiteral("libcurl ") + LibCurlVersion(), tr("Library for HTTP communication"),
                   QStringLiteral("https://curl.se")),
    };
}
