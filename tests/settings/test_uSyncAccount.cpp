#include "settings/uSyncAccount.h"

#include "settings/dm.h"

#include "TempConfig.h"

// No application object runs in this test, so there is no keyring: the password goes to
// the settings store, scrambled.
class SyncAccountTest : public TempConfigTest {};

TEST_F(SyncAccountTest, AccountComesBackAndItsPasswordIsNotInTheFileAsText)
{
    EXPECT_FALSE(LoadSyncAccount().Configured());
    const TSyncAccount account{TtRssService, "https://rss.example.org/tt-rss/", "jana", "tajné heslo"};
    EXPECT_EQ(SaveSyncAccount(account), TPasswordPlace::SettingsStore);
    EXPECT_EQ(LoadSyncAccount(), account);

    QFile file(FilePath());
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QByteArray text = file.readAll();
    EXPECT_TRUE(text.contains("rss.example.org"));
    EXPECT_FALSE(text.contains("heslo")) << text.toStdString();
    EXPECT_EQ(Get("SyncAccount", "Password"), ScrambleValue("tajné heslo"));
}

TEST_F(SyncAccountTest, AnotherAccountReplacesTheFirstAndForgettingRemovesIt)
{
    SaveSyncAccount({TtRssService, "http://a/", "jana", "one"});
    const TSyncAccount second{TtRssService, "http://b/", "petr", ""};
    SaveSyncAccount(second);
    EXPECT_EQ(LoadSyncAccount(), second);
    ForgetSyncAccount();
    EXPECT_FALSE(LoadSyncAccount().Configured());
    EXPECT_FALSE(Get("SyncAccount", "Password").has_value());
}
