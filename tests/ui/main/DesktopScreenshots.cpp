// Pictures of the main window as the desktop shows it, grabbed from the widgets (not a
// test): the tree with lamps, descriptions and the filter bar, the toolbar at several
// widths, the settings and channel dialogs, a help window and the tray icon with a count.
//   QT_QPA_PLATFORM=offscreen [QT_SCALE_FACTOR=2] mainwin_desktop_screenshots OUTDIR

#include "decode/dmFeedDecoder.h"
#include "settings/dm.h"
#include "store/dmDesktop.h"
#include "tests/net/uTestHttpServer.h"
#include "ui/browser/uWebEngineEnv.h"
#include "ui/dialogs/frmNewChannel.h"
#include "ui/dialogs/frmSetup.h"
#include "ui/main/frmRssMain.h"
#include "ui/main/uAppSetup.h"
#include "ui/main/uErrorDisplay.h"
#include "ui/main/uImageLists.h"
#include "ui/main/uTreeFilter.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QElapsedTimer>
#include <QTemporaryDir>
#include <QToolBar>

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

void Save(const QPixmap& picture, const QString& name)
{
    const QString file = OutDir + u'/' + name + QStringLiteral(".png");
    std::printf("%s %s (%dx%d)\n", picture.save(file) ? "saved" : "FAILED", qPrintable(file), picture.width(),
                picture.height());
}

void Snap(QWidget& widget, const QString& name)
{
    Settle(600);
    Save(widget.grab(), name);
}

std::string Feed(const std::string& title, const std::string& description, const std::vector<std::string>& items)
{
    std::string feed = "<?xml version=\"1.0\" encoding=\"utf-8\"?><rss version=\"2.0\"><channel><title>" + title +
                       "</title><link>http://www.example.cz/</link><description>" + description + "</description>";
    for (const std::string& item : items)
        feed += "<item><title>" + item + "</title><link>http://example.cz/" + std::to_string(feed.size()) +
                "</link><description>" + item + "</description></item>";
    return feed + "</channel></rss>";
}

} // namespace

int main(int argc, char* argv[])
{
    if (argc < 2) {
        std::fprintf(stderr, "usage: mainwin_desktop_screenshots OUTDIR\n");
        return 2;
    }
    QTemporaryDir root;
    qputenv("ZORVANE_HOME", (root.path() + "/home").toUtf8());
    qputenv("XDG_CONFIG_HOME", (root.path() + "/config").toUtf8());
    qputenv("XDG_RUNTIME_DIR", (root.path() + "/run").toUtf8());
    QDir().mkpath(root.path() + "/run");
    QDir().mkpath(root.path() + "/home/help");
    QFile::copy(QStringLiteral(ZORVANE_SOURCE_DIR "/help/napoveda.html"), root.path() + "/home/help/napoveda.html");
    testnet::TTestHttpServer server;
    qputenv("ZORVANE_SITE_BASE", QByteArray::fromStdString(server.Url("")));
    server.Add("/redirect.php?ref=rsshome",
               testnet::Body("<html><head><meta charset=\"utf-8\"><title>Zorvane</title></head><body style=\"font-family:sans-serif\">"
                             "<h1>Vítejte</h1><p>Úvodní stránka čtečky kanálů.</p></body></html>"));
    server.Add("/domov.xml", testnet::Body(Feed("Zprávy z domova", "Domácí zpravodajství", {"Nový most otevřen", "Počasí na víkend"})));
    server.Add("/bez-popisu.xml", testnet::Body(Feed("Blog bez popisu", "", {"Zápisek první", "Zápisek druhý"})));
    {
        TDesktop seed((root.path() + "/home/data.xml").toStdString());
        for (const auto& [title, link] : std::vector<std::pair<std::string, std::string>>{
                 {"Zprávy z domova", server.Url("/domov.xml")},
                 {"Blog bez popisu", server.Url("/bez-popisu.xml")},
                 {"Nedostupný kanál", "http://127.0.0.1:9/nic.xml"}}) {
            TXMLChannel channel(title, "", "", link);
            seed.StoreChannel(channel);
        }
        seed.SaveDocument();
    }

    browser::PrepareWebEngineEnvironment(browser::TWebEngineUse::Test);
    QApplication app(argc, argv);
    SetUpApplication(app);
    SetErrorDisplay([](const QString& message) { std::fprintf(stderr, "error: %s\n", qPrintable(message)); });
    OutDir = QString::fromLocal8Bit(argv[1]);
    QDir().mkpath(OutDir);

    TFeedDecoder decoder;
    TDesktop desktop;
    TData data;
    TfRssMain window(decoder, desktop, data);
    window.CreateDialogs();
    window.ShowWithPlacement();
    window.resize(1100, 650);
    QElapsedTimer waited;
    waited.start();
    while (waited.elapsed() < 15000) {
        window.UpdateTimerTimer();
        Settle(50);
        bool pending = false;
        for (const TReadingChannel* channel : window.Reading->ChannelsInTreeOrder())
            pending = pending || channel->Pending();
        if (!pending)
            break;
    }
    window.AcFilterExecute(true);
    Snap(window, "01-window-1100");
    for (int width : {800, 600}) {
        window.resize(width, 650);
        Snap(window, QStringLiteral("02-window-%1").arg(width));
    }
    window.resize(1100, 650);

    window.fSetup->show();
    Snap(*window.fSetup, "03-setup");
    window.fSetup->hide();
    window.fNewChannel->setWindowTitle(QStringLiteral("Upravit kanál"));
    window.fNewChannel->SetDefaultInterval(5);
    window.fNewChannel->Prepare(QString::fromStdString(server.Url("/domov.xml")), 0, QStringLiteral("Zprávy z domova"));
    window.fNewChannel->show();
    Snap(*window.fNewChannel, "04-channel-dialog");
    window.window()->activateWindow();
    window.ShowHelpOver(window.fNewChannel);
    if (QWidget* help = window.fNewChannel->findChild<QWidget*>("HelpWindow")) {
        Settle(2000);
        Snap(*help, "05-help-window");
    }
    window.fNewChannel->hide();

    window.showMaximized();
    Snap(window, "07-window-maximized");

    for (int size : {16, 22, 32, 64})
        Save(TImageLists::AppImage(size, size == 64 ? 128 : 65), QStringLiteral("06-tray-%1").arg(size));
    return 0;
}
