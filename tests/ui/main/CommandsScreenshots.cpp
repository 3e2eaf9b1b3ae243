// Runs the real main window on a temporary program folder and settings store, with the
// maker's site and the feeds served from 127.0.0.1, opens every dialog that the window's
// commands show, as a user meets them, and takes a picture of the whole screen for each
// with ImageMagick's `import -window root`:
//   xvfb-run -a -s "-screen 0 1280x800x24" mainwin_commands_screenshots OUTDIR

#include "decode/dmFeedDecoder.h"
#include "settings/dm.h"
#include "store/dmDesktop.h"
#include "tests/net/uTestHttpServer.h"
#include "tests/ui/dialogs/DialogTestKit.h"
#include "ui/browser/uWebEngineEnv.h"
#include "ui/dialogs/frmImport.h"
#include "ui/dialogs/frmNewChannel.h"
#include "ui/dialogs/frmSetup.h"
#include "ui/main/frmRssMain.h"
#include "ui/main/uAppSetup.h"

#include <QAbstractButton>
#include <QApplication>
#include <QCheckBox>
#include <QPushButton>
#include <QComboBox>
#include <QDir>
#include <QElapsedTimer>
#include <QLineEdit>
#include <QMessageBox>
#include <QProcess>
#include <QSettings>
#include <QTemporaryDir>
#include <QTest>

#include <cstdio>

namespace {

QString OutDir;

void Settle(int ms)
{
    QElapsedTimer timer;
    timer.start();
    while (timer.elapsed() < ms)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
}

void Snap(const QString& name)
{
    Settle(800);
    const QString file = OutDir + u'/' + name + QStringLiteral(".png");
    const int code = QProcess::execute(QStringLiteral("import"), {QStringLiteral("-window"), QStringLiteral("root"), file});
    std::printf("%s %s\n", code == 0 ? "saved" : "FAILED", qPrintable(file));
}

// Runs the command; while its modal window is open, whileOpen acts on it.
void Run(QAction* command, std::function<void(QWidget*)> whileOpen)
{
    dlgtest::OnNextModal(std::move(whileOpen), nullptr, 15000);
    dlgtest::RunModal([command] {
        command->trigger();
        return 0;
    });
}

std::string Feed(const std::string& title, const std::vector<std::string>& items)
{
    std::string feed = "<?xml version=\"1.0\" encoding=\"utf-8\"?><rss version=\"2.0\"><channel><title>" + title +
                       "</title><link>http://example.cz/</link><description>Zprávy kanálu " + title + "</description>";
    for (const std::string& item : items)
        feed += "<item><title>" + item + "</title><link>http://example.cz/" + std::to_string(feed.size()) +
                "</link><description>" + item + "</description></item>";
    return feed + "</channel></rss>";
}

} // namespace

int main(int argc, char* argv[])
{
    if (argc < 2) {
        std::fprintf(stderr, "usage: mainwin_commands_screenshots OUTDIR\n");
        return 2;
    }
    QTemporaryDir root;
    qputenv("ZORVANE_HOME", (root.path() + "/home").toUtf8());
    qputenv("XDG_CONFIG_HOME", (root.path() + "/config").toUtf8());
    qputenv("XDG_RUNTIME_DIR", (root.path() + "/run").toUtf8());
    QDir().mkpath(root.path() + "/run");
    testnet::TTestHttpServer server;
    qputenv("ZORVANE_SITE_BASE", QByteArray::fromStdString(server.Url("")));
    server.Add("/redirect.php?ref=rsshome",
               testnet::Body("<html><head><meta charset=\"utf-8\"><title>Zorvane</title></head><body style=\"font-family:sans-serif\">"
                             "<h1>Vítejte</h1><p>Úvodní stránka čtečky kanálů.</p></body></html>"));
    server.Add("/domov.xml", testnet::Body(Feed("Zprávy z domova", {"Nový most otevřen", "Počasí na víkend", "Sport"})));
    server.Add("/sport/", testnet::Body("<html><head><title>Sport</title><link rel=\"alternate\" "
                                        "type=\"application/rss+xml\" href=\"/sport/rss.xml\"></head></html>"));
    server.Add("/sport/rss.xml", testnet::Body(Feed("Sportovní zprávy", {"Finále poháru", "Nový rekord"})));
    server.Add("/o-nas/", testnet::Body("<html><head><title>O nás</title></head><body>Kontakt</body></html>"));
    server.Add("/veda.xml", testnet::Body(Feed("Věda a technika", {"Kometa nad Evropou", "Nový procesor"})));
    server.Add(TfImportLinks::ListPath,
               testnet::Body("<?xml version=\"1.0\" encoding=\"utf-8\"?><import>"
                             "<item><title>Zprávy z domova</title><source>" + server.Url("/domov.xml") +
                             "</source><rank>42</rank><kategory>Zpravodajství</kategory><subkategory>Domácí</subkategory></item>"
                             "<item><title>Věda a technika</title><source>" + server.Url("/veda.xml") +
                             "</source><rank>17</rank><kategory>Věda</kategory><subkategory>Technika</subkategory></item>"
                             "<item><title>Kultura</title><source>http://127.0.0.1:9/kultura.xml</source><rank>5</rank>"
                             "<kategory>Kultura</kategory><subkategory>Divadlo</subkategory></item></import>"));

    browser::PrepareWebEngineEnvironment(browser::TWebEngineUse::Test);
    QApplication app(argc, argv);
    SetUpApplication(app);
    OutDir = QString::fromLocal8Bit(argv[1]);
    QDir().mkpath(OutDir);

    TFeedDecoder decoder;
    TDesktop desktop;
    TData data;
    TfRssMain window(decoder, desktop, data);
    window.CreateDialogs();
    window.ShowWithPlacement();
    window.resize(1000, 700);
    window.move(40, 30);

    // The first-run question about a second after the first show; Yes opens the import.
    dlgtest::OnNextModal(
        [&](QWidget* question) {
            Snap("01-first-run-question");
            dlgtest::OnNextModal(
                [&](QWidget*) {
                    Snap("02-import-empty");
                    QTest::mouseClick(window.fImportLinks->BtnLoadLinks, Qt::LeftButton);
                    window.fImportLinks->SetChecked(0, true);
                    window.fImportLinks->SetChecked(1, true);
                    Snap("03-import-list");
                    QTest::mouseClick(window.fImportLinks->BtnAddNews, Qt::LeftButton);
                },
                question, 15000);
            static_cast<QMessageBox*>(question)->button(QMessageBox::Yes)->click();
        },
        nullptr, 15000);
    dlgtest::WaitUntil([&] { return window.Reading->ChannelCount() == 2; }, 20000);
    dlgtest::WaitUntil(
        [&] {
            window.UpdateTimerTimer();
            return window.Reading->ChannelCount() == 2 &&
                   window.Reading->ChannelsInTreeOrder()[1]->Channel().ShownTitle() == "Věda a technika";
        },
        20000);
    Snap("04-window-after-import");

    Run(window.AcAddChannel, [&](QWidget* dialog) {
        Snap("05-add-channel");
        // A site's home address: the dialog finds the feed its page announces.
        window.fNewChannel->EdChannelName->setText(QString::fromStdString(server.Url("/sport/")));
        QTest::keyClick(window.fNewChannel->EdChannelName, Qt::Key_Return);
        dlgtest::WaitUntil([&] { return !window.fNewChannel->FeedProbe->Running(); }, 15000);
        Snap("05b-add-channel-found");
        QTest::keyClick(window.fNewChannel->EdChannelName, Qt::Key_Return);
        if (dialog->isVisible())
            QTest::keyClick(dialog, Qt::Key_Escape);
    });
    Snap("05c-channel-added");
    Run(window.AcAddChannel, [&](QWidget* dialog) {
        window.fNewChannel->EdChannelName->setText(QString::fromStdString(server.Url("/o-nas/")));
        QTest::keyClick(window.fNewChannel->EdChannelName, Qt::Key_Return);
        dlgtest::WaitUntil([&] { return !window.fNewChannel->FeedProbe->Running(); }, 15000);
        Snap("05d-add-channel-refused");
        QTest::keyClick(dialog, Qt::Key_Escape);
    });

    TReadingChannel* first = window.Reading->ChannelsInTreeOrder().front();
    window.RssTree->setCurrentIndex(window.RssTree->IndexOf(*first));
    window.Reading->ChangeChannel(*first, [](TXMLChannel& stored) { stored.SetAutoLoad(5); });
    Run(window.AcEditLink, [&](QWidget* dialog) {
        Snap("06-edit-channel");
        QTest::keyClick(dialog, Qt::Key_Escape);
    });
    Run(window.AcDeleteLink, [&](QWidget* box) {
        Snap("07-delete-question");
        static_cast<QMessageBox*>(box)->button(QMessageBox::No)->click();
    });
    Run(window.AcSetup, [&](QWidget* dialog) {
        window.fSetup->ChxUseProxy->setChecked(true);
        window.fSetup->EdProxyHost->setText("proxy.example.cz");
        window.fSetup->EdProxyPort->setText("3128");
        window.fSetup->EdProxyPwd->setText("tajne");
        Snap("08-setup");
        QTest::keyClick(dialog, Qt::Key_Escape);
    });
    Run(window.AcAbout, [&](QWidget* dialog) {
        Snap("09-about");
        QTest::keyClick(dialog, Qt::Key_Escape);
    });
    Run(window.AcSetup, [&](QWidget*) {
        window.fSetup->CbTextSize->setCurrentIndex(2);
        window.fSetup->qzDialogButtons1->Button(bkOK)->click();
    });
    Snap("10-window-large-rows");
    return 0;
}
