// Shows each dialog as a user meets it and saves a picture of it:
//   dialogs_screenshots OUTDIR
// Run under a display (e.g. xvfb-run); the program folder is a temporary one.

#include "platform/uLanguage.h"
#include "settings/dm.h"
#include "tests/net/uTestHttpServer.h"
#include "ui/dialogs/frmAbout.h"
#include "ui/dialogs/frmImport.h"
#include "ui/dialogs/frmNewChannel.h"
#include "ui/dialogs/frmSetup.h"

#include <QApplication>
#include <QCheckBox>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QLineEdit>
#include <QTemporaryDir>

#include <cstdio>

namespace {

const char* const SampleList =
    "<?xml version=\"1.0\" encoding=\"utf-8\"?>\n<import>\n"
    "<item><title>Zprávy z domova</title><source>http://example.org/domov.xml</source><rank>42</rank>"
    "<kategory>Zpravodajství</kategory><subkategory>Domácí</subkategory></item>\n"
    "<item><title>Počasí na týden</title><source>http://example.org/pocasi.xml</source><rank>17</rank>"
    "<kategory>Věda</kategory><subkategory>Meteorologie</subkategory></item>\n"
    "<item><title>Technologické novinky</title><source>http://example.org/tech.xml?a=1&amp;b=2</source>"
    "<rank>x</rank><kategory>Technika</kategory><subkategory>Software</subkategory></item>\n"
    "</import>\n";

bool save(QWidget& dialog, const QString& file)
{
    dialog.show();
    dialog.raise();
    dialog.activateWindow();
    for (int i = 0; i < 20; ++i)
        QApplication::processEvents();
    const bool saved = dialog.grab().save(file);
    std::printf("%s %s (%dx%d)\n", saved ? "saved" : "FAILED", qPrintable(file), dialog.width(), dialog.height());
    dialog.hide();
    return saved;
}

// The add dialog after OK: the check's result for address under the address box.
bool saveChecked(TfNewChannel& dialog, const std::string& address, const QString& file)
{
    dialog.Prepare(QStringLiteral("http://"), 0);
    dialog.CheckFeedOnOk([](const std::string&) { return QString(); });
    dialog.EdChannelName->setText(QString::fromStdString(address));
    dialog.show();
    dialog.done(mrOk);
    QElapsedTimer waited;
    waited.start();
    while (dialog.FeedProbe->Running() && waited.elapsed() < 15000)
        QApplication::processEvents(QEventLoop::AllEvents, 20);
    return save(dialog, file);
}

} // namespace

int main(int argc, char* argv[])
{
    QApplication app(argc, argv);
    QApplication::setApplicationDisplayName(QStringLiteral("Zorvane"));
    if (argc < 2 || argc > 3) {
        std::fprintf(stderr, "usage: dialogs_screenshots OUTDIR [en]\n");
        return 2;
    }
    const QString out = QString::fromLocal8Bit(argv[1]);
    QDir().mkpath(out);
    // Czech unless English is asked for.
    const bool english = argc == 3 && QString::fromLocal8Bit(argv[2]) == QLatin1String("en");
    if (!InstallLanguage(app, english ? TLanguage::English : TLanguage::Czech,
                         QStringLiteral(ZORVANE_TRANSLATIONS_DIR "/")))
        std::fprintf(stderr, "the translation is missing from %s\n", ZORVANE_TRANSLATIONS_DIR);

    QTemporaryDir home;
    qputenv("ZORVANE_HOME", home.path().toUtf8());
    QDir().mkpath(home.path() + "/Loaded");
    QFile list(home.path() + "/Loaded/import.xml");
    if (!list.open(QIODevice::WriteOnly) || list.write(SampleList) < 0)
        return 1;
    list.close();

    TData data;
    bool ok = true;

    TfNewChannel channel;
    channel.Prepare(QStringLiteral("http://"), 0);
    ok &= save(channel, out + "/new_channel_add.png");
    channel.Prepare(QStringLiteral("http://example.org/rss.php?kanal=zpravy&format=rss2"), 5);
    ok &= save(channel, out + "/new_channel_edit.png");
    testnet::TTestHttpServer server;
    testnet::TEndpoint site = testnet::Body(
        "<html><head><link rel=\"alternate\" type=\"application/rss+xml\" href=\"/rss.xml\"></head></html>");
    site.Headers = {{"Content-Type", "text/html"}};
    server.Add("/", site);
    server.Add("/rss.xml", testnet::Body("<?xml version=\"1.0\" encoding=\"utf-8\"?><rss version=\"2.0\"><channel>"
                                         "<title>Zprávy z domova</title><item><title>a</title></item></channel></rss>"));
    server.Add("/o-nas/", testnet::Body("<html><head><title>O nás</title></head></html>"));
    ok &= saveChecked(channel, server.Url("/"), out + "/new_channel_found.png");
    ok &= saveChecked(channel, server.Url("/o-nas/"), out + "/new_channel_refused.png");
    channel.Prepare(QStringLiteral("http://"), 0);
    channel.CheckFeedOnOk([](const std::string&) { return QString(); });
    ok &= save(channel, out + "/new_channel_add_check.png");

    TfSetup setup(data);
    ok &= save(setup, out + "/setup_first_run.png");
    setup.ChxUseProxy->setChecked(true);
    setup.EdProxyHost->setText(QStringLiteral("proxy.example.cz"));
    setup.EdProxyPort->setText(QStringLiteral("3128"));
    setup.EdProxyUser->setText(QStringLiteral("jan"));
    setup.EdProxyPwd->setText(QStringLiteral("tajne heslo"));
    setup.SetOfflineAccess({[] { return true; }, [](bool) {}});
    setup.OfflineChbx->setChecked(true);
    ok &= save(setup, out + "/setup_proxy.png");

    TfImportLinks import(data);
    ok &= save(import, out + "/import_empty.png");
    import.LoadList();
    import.SetChecked(0, true);
    import.SetChecked(2, true);
    ok &= save(import, out + "/import_loaded.png");

    TAboutForm about;
    ok &= save(about, out + "/about.png");
    return ok ? 0 : 1;
}
