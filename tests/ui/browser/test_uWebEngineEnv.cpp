#include "ui/browser/uWebEngineEnv.h"

#include <gtest/gtest.h>

#include <unistd.h>

using browser::MergeChromiumFlags;
using browser::TWebEngineUse;
using browser::WebEngineFlags;

TEST(WebEngineEnvironment, SandboxIsSwitchedOffOnlyForRoot)
{
    EXPECT_TRUE(WebEngineFlags(TWebEngineUse::Program, false).isEmpty());
    EXPECT_EQ(WebEngineFlags(TWebEngineUse::Program, true), QStringList{"--no-sandbox"});
    EXPECT_FALSE(WebEngineFlags(TWebEngineUse::Test, false).contains("--no-sandbox"));
    EXPECT_TRUE(WebEngineFlags(TWebEngineUse::Test, true).contains("--no-sandbox"));
}

TEST(WebEngineEnvironment, OnlyTestsSwitchOffBackgroundNetworking)
{
    EXPECT_TRUE(WebEngineFlags(TWebEngineUse::Test, false).contains("--disable-background-networking"));
    EXPECT_FALSE(WebEngineFlags(TWebEngineUse::Program, true).contains("--disable-background-networking"));
}

TEST(WebEngineEnvironment, MergeKeepsExistingFlagsWithoutRepeating)
{
    EXPECT_EQ(MergeChromiumFlags("  --foo  --no-sandbox ", {"--no-sandbox", "--bar"}),
              "--foo --no-sandbox --bar");
    EXPECT_EQ(MergeChromiumFlags("", {"--bar"}), "--bar");
}

TEST(WebEngineEnvironment, PreparedForThisUserBeforeTheApplication)
{
    // main() prepared the environment; as root the sandbox must be off, else untouched.
    const bool root = ::geteuid() == 0;
    EXPECT_EQ(qEnvironmentVariable("QTWEBENGINE_DISABLE_SANDBOX") == "1", root);
    EXPECT_EQ(qEnvironmentVariable("QTWEBENGINE_CHROMIUM_FLAGS").contains("--no-sandbox"), root);
}
