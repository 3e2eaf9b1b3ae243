/*
 * Tests the About form and the controls it is built from: link labels that build and open a web or
 * mail target, the version label, the scrolling box of credits, logo images with an optional
 * transparent colour, and the form itself. TUrlRecorder registers itself as the desktop handler
 * for http, https and mailto, so each click is recorded instead of opening anything; it must live
 * until those clicks are done. A credit is a string of four quoted fields that ParseCreditLine
 * splits into name, description, shown text and address.
 */
#include "ui/dialogs/frmAbout.h"
#include "ui/dialogs/qzAboutControls.h"
#include "ui/dialogs/qzDialogButtons.h"
#include "ui/dialogs/qzLabels.h"
#include "ui/dialogs/uSite.h"

#include "DialogTestKit.h"
#include "zorvane_version.h"

#include <QDesktopServices>
#include <QEnterEvent>
#include <QPainter>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QTest>
#include <QUrl>

#include <curl/curl.h>
#include <libxml/xmlversion.h>

#include <gtest/gtest.h>

namespace {

// Takes the place of the system's handler of web and mail addresses.
class TUrlRecorder : public QObject {
    Q_OBJECT

public:
    TUrlRecorder()
    {
        // QDesktopServices calls the handler through the slot named "Open", so it must stay a slot
        // taking a QUrl; Q_OBJECT and the moc include at the end of the file make the slot
        // callable.
        for (const char* scheme : {"http", "https", "mailto"})
            QDesktopServices::setUrlHandler(QString::fromLatin1(scheme), this, "Open");
    }
    ~TUrlRecorder() override
    {
        // Removing the handlers returns the schemes to the system, so no later test calls into a
        // destroyed recorder.
        for (const char* scheme : {"http", "https", "mailto"})
            QDesktopServices::unsetUrlHandler(QString::fromLatin1(scheme));
    }

    QList<QUrl> Opened;

public slots:
    void Open(const QUrl& url) { Opened << url; }
};

// The powered-by picture, with its top-left colour left out.
class TTransparentLogo : public TqzCustomLogoImage {
public:
    TTransparentLogo() { LoadPicture(); }

protected:
    // With this resource the picture's top-left pixel matches TqzPoweredLogo's, which the test
    // uses as the reference colour.
    QString GetResourceName() const override { return QStringLiteral("PWLOGO"); }
};

QImage rendered(QWidget& widget)
{
    QImage image(widget.size(), QImage::Format_ARGB32);
    // Filling with transparent first means any pixel the widget leaves undrawn keeps alpha 0,
    // which is what the transparency test reads.
    image.fill(Qt::transparent);
    // DrawChildren without DrawWindowBackground keeps the widget's background from covering the
    // pixels it leaves undrawn.
    widget.render(&image, QPoint(), QRegion(), QWidget::DrawChildren);
    return image;
}

} // namespace

TEST(TqzUrlLabel, TargetAddsTheMissingPrefixAndTheSubject)
{
    struct TCase {
        TqzUrlType Type;
        const char* Url;
        const char* Data;
        const char* Target;
    };
    const TCase cases[] = {
        {utGoWeb, "www.zorvane.cz", "", "http://www.zorvane.cz"},
        {utGoWeb, "http://www.zorvane.cz", "", "http://www.zorvane.cz"},
        {utGoWeb, "HTTP://www.zorvane.cz", "", "http://HTTP://www.zorvane.cz"},
        {utGoWeb, "https://curl.se", "", "https://curl.se"},
        {utGoWeb, "www.zorvane.cz", "ignored", "http://www.zorvane.cz"},
        {utMailTo, "info@zorvane.cz", "Dotaz", "mailto:info@zorvane.cz?Subject=Dotaz"},
        {utMailTo, "info@zorvane.cz", "", "mailto:info@zorvane.cz"},
        {utMailTo, "mailto:info@zorvane.cz", "", "mailto:info@zorvane.cz"},
    };
    for (const TCase& c : cases) {
        TqzUrlLabel label;
        label.SetUrlType(c.Type);
        label.SetUrl(QString::fromUtf8(c.Url));
        label.SetData(QString::fromUtf8(c.Data));
        EXPECT_EQ(label.Target(), QString::fromUtf8(c.Target)) << c.Url;
    }
}

TEST(TqzUrlLabel, ClickOpensTheTargetUnlessTheLabelHasItsOwnHandler)
{
    TUrlRecorder recorder;
    // The "&" must survive as written, since the label's text format is plain text.
    TqzUrlLabel label(QStringLiteral("Dotazy & připomínky"));
    label.SetUrlType(utMailTo);
    label.SetUrl(QStringLiteral("info@zorvane.cz"));
    label.SetData(QStringLiteral("Zorvane"));
    label.adjustSize();
    label.show();
    EXPECT_EQ(label.text(), "Dotazy & připomínky");
    EXPECT_EQ(label.textFormat(), Qt::PlainText);
    EXPECT_EQ(label.cursor().shape(), Qt::PointingHandCursor);
    QTest::mouseClick(&label, Qt::LeftButton);
    ASSERT_EQ(recorder.Opened.size(), 1);
    EXPECT_EQ(recorder.Opened[0], QUrl("mailto:info@zorvane.cz?Subject=Zorvane"));

    int ownClicks = 0;
    // Once the label has a handler of its own, a click runs it instead of opening the target, so
    // the recorder still holds one address.
    label.SetOnClick([&ownClicks] { ++ownClicks; });
    QTest::mouseClick(&label, Qt::LeftButton);
    EXPECT_EQ(ownClicks, 1);
    EXPECT_EQ(recorder.Opened.size(), 1);
}

TEST(TqzUrlLabel, UnderTheMouseItIsUnderlinedAndFuchsia)
{
    TqzUrlLabel label(QStringLiteral("www.zorvane.cz"));
    EXPECT_EQ(label.palette().color(QPalette::WindowText), QColor(0, 0, 255));
    EXPECT_FALSE(label.font().underline());
    // Enter and Leave are sent directly, so the hover styling is checked without moving a real
    // mouse.
    QEnterEvent enter(QPointF(1, 1), QPointF(1, 1), QPointF(1, 1));
    QCoreApplication::sendEvent(&label, &enter);
    EXPECT_EQ(label.palette().color(QPalette::WindowText), QColor(255, 0, 255));
    EXPECT_TRUE(label.font().underline());
    QEvent leave(QEvent::Leave);
    QCoreApplication::sendEvent(&label, &leave);
    EXPECT_EQ(label.palette().color(QPalette::WindowText), QColor(0, 0, 255));
    EXPECT_FALSE(label.font().underline());
}

TEST(TqzVersionLabel, ShowsTheFieldBetweenPrefixAndSuffix)
{
    TVersionInfo info;
    info.VersionMS = (1u << 16) | 0u;
    info.VersionLS = (1u << 16) | 22u;
    info.ProductName = QStringLiteral("Zorvane");
    EXPECT_EQ(FormatFixedVersion(info.VersionMS, info.VersionLS), "1.0.1.22");
    EXPECT_EQ(FormatFixedVersion(0xffff0001u, 0x00020003u), "65535.1.2.3");

    TqzVersionLabel label;
    label.SetVersionInfo(info);
    EXPECT_EQ(label.text(), "1.0.1.22");
    label.SetTextPrefix(QStringLiteral("verze"));
    EXPECT_EQ(label.text(), "verze 1.0.1.22");
    label.SetTextSuffix(QStringLiteral("beta"));
    EXPECT_EQ(label.text(), "verze 1.0.1.22 beta");
    // An empty prefix drops its space, but the space before the suffix stays even when the field
    // is empty, as " beta" for vtCopyright shows; an unknown type such as 42 shows "[VerInfo]".
    label.SetTextPrefix(QString());
    label.SetVersionType(vtProductName);
    EXPECT_EQ(label.text(), "Zorvane beta");
    label.SetVersionType(vtCopyright);
    EXPECT_EQ(label.text(), " beta");
    label.SetVersionType(42);
    EXPECT_EQ(label.text(), "[VerInfo] beta");
}

TEST(TqzVersionLabel, BuildIsTheProjectVersion)
{
    TqzVersionLabel label;
    // With no version info set, the label shows the project version with ".0" appended.
    EXPECT_EQ(label.text(), QStringLiteral(ZORVANE_VERSION) + ".0");
}

TEST(TqzCreditBox, LaysOutThreeLabelsPerCredit)
{
    TqzCreditBox box;
    // At this size four credits do not fit the viewport, which the scroll checks below rely on.
    box.resize(357, 105);
    box.show();
    box.SetCredits({
        R"("Alfa","Knihovna A","www.alfa.cz","www.alfa.cz")",
        R"("Beta","Knihovna B","beta.org","http://beta.org/")",
        R"("Gama","Popis & více","gama","gama.net")",
        R"("Delta","Knihovna D","delta","delta.net")",
    });
    const auto& labels = box.CreditLabels();
    // Three labels per credit, in the order name, description, link, so label 3k + 2 is the link
    // of credit k.
    ASSERT_EQ(labels.size(), 12u);
    EXPECT_EQ(labels[0]->text(), " - Alfa");
    EXPECT_TRUE(labels[0]->font().bold());
    // Credits are 32 pixels apart: names sit at y 3, 35, 67 and 99 with x 3, and each description
    // is 12 pixels lower at x 15.
    EXPECT_EQ(labels[0]->pos(), QPoint(3, 3));
    EXPECT_EQ(labels[1]->text(), "(Knihovna A)");
    EXPECT_EQ(labels[1]->pos(), QPoint(15, 15));
    EXPECT_EQ(labels[7]->text(), "(Popis & více)");
    EXPECT_EQ(labels[9]->pos(), QPoint(3, 99));
    EXPECT_EQ(labels[10]->pos(), QPoint(15, 111));

    const int viewportWidth = box.ScrollBox()->viewport()->width();
    for (std::size_t link = 2; link < labels.size(); link += 3) {
        EXPECT_EQ(labels[link]->y(), labels[link - 2]->y());
        // Each link shares its name's row and ends 10 pixels inside the viewport's right edge.
        EXPECT_EQ(labels[link]->geometry().right() + 1, viewportWidth - 10);
    }
    auto* beta = qobject_cast<TqzUrlLabel*>(labels[5]);
    ASSERT_NE(beta, nullptr);
    EXPECT_EQ(beta->text(), "beta.org");
    // The link shows the third field and opens the fourth.
    EXPECT_EQ(beta->Target(), "http://beta.org/");

    // Four credits do not fit: the content scrolls.
    EXPECT_GT(box.ScrollBox()->widget()->height(), box.ScrollBox()->viewport()->height());
    EXPECT_GT(box.ScrollBox()->verticalScrollBar()->maximum(), 0);

    // Setting the credits again replaces the labels.
    box.SetCredits({R"("Jen","jedna","x","x")"});
    EXPECT_EQ(box.CreditLabels().size(), 3u);
}

TEST(TqzCreditBox, ReadsTheFourQuotedFields)
{
    const TCreditLine credit = ParseCreditLine(R"("libcurl 7.88.1","Knihovna pro HTTP komunikaci","https://curl.se","https://curl.se/")");
    EXPECT_EQ(credit.Name, "libcurl 7.88.1");
    EXPECT_EQ(credit.Description, "Knihovna pro HTTP komunikaci");
    EXPECT_EQ(credit.ShownText, "https://curl.se");
    EXPECT_EQ(credit.Address, "https://curl.se/");
    // An unclosed quote still gives the rest of the line as the name; missing fields stay empty.
    const TCreditLine broken = ParseCreditLine(R"("only a name)");
    EXPECT_EQ(broken.Name, "only a name");
    EXPECT_TRUE(broken.Address.isEmpty());
}

TEST(TqzCustomLogoImage, TransparentLeavesOutTheTopLeftColour)
{
    TqzPoweredLogo powered;
    EXPECT_EQ(powered.size(), QSize(88, 32));
    EXPECT_FALSE(powered.Transparent());
    const QRgb corner = powered.Picture().toImage().pixel(0, 0);
    // When not transparent, the rendered corner equals the picture's own corner pixel.
    EXPECT_EQ(rendered(powered).pixel(0, 0), corner);

    TTransparentLogo transparent;
    EXPECT_TRUE(transparent.Transparent());
    // When transparent, the corner pixel is left undrawn, so the fill's alpha 0 shows through.
    EXPECT_EQ(qAlpha(rendered(transparent).pixel(0, 0)), 0);
    transparent.SetTransparent(false);
    EXPECT_EQ(rendered(transparent).pixel(0, 0), corner);

    // Without a resource name no picture is loaded, and the widget has no size.
    TqzCustomLogoImage nothing;
    EXPECT_TRUE(nothing.Picture().isNull());
    EXPECT_EQ(nothing.size(), QSize(0, 0));
}

TEST(TAboutForm, CreditsTheLibrariesOfThisBuildWithTheirRunningVersions)
{
    EXPECT_EQ(TAboutForm::QtVersion(), QString::fromLatin1(qVersion()));
    EXPECT_EQ(TAboutForm::LibXml2Version(), QString::fromLatin1(LIBXML_DOTTED_VERSION));
    EXPECT_EQ(TAboutForm::LibCurlVersion(), QString::fromLatin1(curl_version_info(CURLVERSION_NOW)->version));

    const QStringList credits = TAboutForm::ProgramCredits();
    ASSERT_EQ(credits.size(), 3);
    const QStringList names = {ParseCreditLine(credits[0]).Name, ParseCreditLine(credits[1]).Name,
                               ParseCreditLine(credits[2]).Name};
    EXPECT_EQ(names, QStringList({"Qt " + TAboutForm::QtVersion(), "libxml2 " + TAboutForm::LibXml2Version(),
                                  "libcurl " + TAboutForm::LibCurlVersion()}));
    for (const QString& line : credits) {
        const TCreditLine credit = ParseCreditLine(line);
        // Every credit of the program shows its https address as its link text.
        EXPECT_EQ(credit.ShownText, credit.Address);
        EXPECT_TRUE(credit.Address.startsWith("https://")) << line.toStdString();
    }
}

TEST(TAboutForm, ShowsMottoVersionCreditsAndTheSiteLink)
{
    // The site base is read while the form is built, so it can be unset straight after; loopback
    // port 9 only serves as link text and as the recorded target.
    qputenv("ZORVANE_SITE_BASE", "http://127.0.0.1:9/");
    TUrlRecorder recorder;
    TAboutForm form;
    qunsetenv("ZORVANE_SITE_BASE");
    EXPECT_EQ(form.windowTitle(), "O aplikaci");
    EXPECT_EQ(form.TitleLabel->text(), "Zorvane");
    EXPECT_TRUE(form.MottoLabel->text().startsWith("Pro každodenní dávku zcela nepotřebných informací"));
    EXPECT_TRUE(form.MottoLabel->wordWrap());
    EXPECT_EQ(form.VersionLabel->text(), QStringLiteral(ZORVANE_VERSION) + ".0");
    // Nine labels are the three program credits at three labels each.
    EXPECT_EQ(form.CreditBox->CreditLabels().size(), 9u);
    EXPECT_FALSE(form.AppIcon->pixmap().isNull());
    EXPECT_EQ(form.SiteLabel->text(), "127.0.0.1:9");

    const int result = dlgtest::ExecWith(form, [&form](QWidget*) {
        QTest::mouseClick(form.SiteLabel, Qt::LeftButton);
        // The link click only records the address; Return then accepts the form.
        QTest::keyClick(&form, Qt::Key_Return);
    });
    EXPECT_EQ(result, mrOk);
    ASSERT_EQ(recorder.Opened.size(), 1);
    EXPECT_EQ(recorder.Opened[0], QUrl("http://127.0.0.1:9"));

    // The same form can be run modally again; Escape ends that run with mrCancel.
    EXPECT_EQ(dlgtest::ExecWith(form, [](QWidget* modal) { QTest::keyClick(modal, Qt::Key_Escape); }), mrCancel);
}

#include "test_frmAbout.moc"
