// The GUI tests' entry: one QApplication for every test of the binary.

#include "ui/browser/uWebEngineEnv.h"
#include "ui/main/uAppSetup.h"

#include <QApplication>
#include <QUrl>
#include <QWebEngineProfile>
#include <QWebEngineUrlRequestInfo>
#include <QWebEngineUrlRequestInterceptor>

#include <gtest/gtest.h>

namespace {

// The browser pages of the window under test reach 127.0.0.1 only: a request of a web
// page for any other host is refused before it is made, and fails the running test.
class TLoopbackOnly : public QWebEngineUrlRequestInterceptor {
public:
    void interceptRequest(QWebEngineUrlRequestInfo& info) override
    {
        const QUrl url = info.requestUrl();
        static const QStringList network{"http", "https", "ws", "wss", "ftp"};
        if (!network.contains(url.scheme(), Qt::CaseInsensitive) || IsLoopback(url.host()))
            return;
        info.block(true);
        ADD_FAILURE() << "a web page asked for an address outside the loopback: " << url.toString().toStdString();
    }

private:
    // Names under .invalid never resolve (RFC 6761): the proxy tests send them to the
    // loopback proxy, and nowhere else can they go.
    static bool IsLoopback(const QString& host)
    {
        if (host.endsWith(QLatin1String(".invalid")))
            return true;
        return host == QLatin1String("127.0.0.1") || host == QLatin1String("localhost") || host == QLatin1String("::1");
    }
};

} // namespace

int main(int argc, char** argv)
{
#ifdef ZORVANE_OFFSCREEN_CONFIG
    // The offscreen platform with the screens this file describes.
    qputenv("QT_QPA_PLATFORM", "offscreen:configfile=" ZORVANE_OFFSCREEN_CONFIG);
#else
    // Also when the test list is read at build time, outside ctest's environment.
    if (!qEnvironmentVariableIsSet("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
#endif
    // The window's browser pages are real web pages: the engine's environment comes first.
    browser::PrepareWebEngineEnvironment(browser::TWebEngineUse::Test);
    QApplication app(argc, argv);
    SetUpApplication(app);
    ::testing::InitGoogleTest(&argc, argv);
    TLoopbackOnly loopbackOnly;
    if (!GTEST_FLAG_GET(list_tests))
        QWebEngineProfile::defaultProfile()->setUrlRequestInterceptor(&loopbackOnly);
    const int result = RUN_ALL_TESTS();
    if (!GTEST_FLAG_GET(list_tests))
        QWebEngineProfile::defaultProfile()->setUrlRequestInterceptor(nullptr);
    return result;
}
