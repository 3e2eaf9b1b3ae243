#include "ui/browser/uExternalLinks.h"
#include "ui/browser/uNewWindowPolicy.h"

#include <QUrl>

#include <gtest/gtest.h>

using browser::JudgeNewWindow;
using browser::TNewWindowVerdict;

TEST(ExternalLinks, EngineSchemesAreTheWebsLocalAndInternalOnesInAnyCase)
{
    for (const char* scheme : {"http", "HTTPS", "file", "data", "about", "blob", "qrc", "view-source", "chrome", "javascript"})
        EXPECT_TRUE(browser::IsEngineScheme(scheme)) << scheme;
    for (const char* scheme : {"ssh", "smb", "vscode", "mailto", "MailTo", "tel", "irc", "steam", "ms-settings", ""})
        EXPECT_FALSE(browser::IsEngineScheme(scheme)) << scheme;
}

TEST(ExternalLinks, QuestionNamesTheSchemeAndTheWholeAddress)
{
    EXPECT_EQ(browser::ExternalLinkQuestion(QUrl("mailto:x@y?attach=/etc/passwd")),
              QString::fromUtf8("Odkaz chce otevřít jiný program (schéma „mailto“):\n\n"
                                "mailto:x@y?attach=/etc/passwd\n\nOtevřít ho?"));
}

TEST(NewWindowPolicy, WindowsOpenOnlyFromTheUserAndOnlyForWebOrBlankAddresses)
{
    struct TCase {
        const char* Url;
        bool User;
        TNewWindowVerdict Verdict;
    };
    const TCase cases[] = {
        {"http://a/b", true, TNewWindowVerdict::Open},
        {"https://a/b", true, TNewWindowVerdict::Open},
        {"blob:http://a/1234", true, TNewWindowVerdict::Open},
        {"", true, TNewWindowVerdict::OpenBlank},
        {"about:blank", true, TNewWindowVerdict::OpenBlank},
        {"ssh://x/", true, TNewWindowVerdict::OfferExternally},
        {"mailto:x@y", true, TNewWindowVerdict::OfferExternally},
        {"qrc:/x.png", true, TNewWindowVerdict::Refuse},
        {"file:///etc/passwd", true, TNewWindowVerdict::Refuse},
        {"data:text/html,x", true, TNewWindowVerdict::Refuse},
        {"view-source:http://a/", true, TNewWindowVerdict::Refuse},
        {"chrome://gpu", true, TNewWindowVerdict::Refuse},
        {"about:settings", true, TNewWindowVerdict::Refuse},
        {"javascript:alert(1)", true, TNewWindowVerdict::Refuse},
        // A page's own script opens nothing, whatever the address.
        {"http://a/b", false, TNewWindowVerdict::Refuse},
        {"about:blank", false, TNewWindowVerdict::Refuse},
        {"ssh://x/", false, TNewWindowVerdict::Refuse},
    };
    for (const TCase& c : cases)
        EXPECT_EQ(JudgeNewWindow(QUrl(c.Url), c.User), c.Verdict) << c.Url << " user " << c.User;
}
