#include "platform/uProgramDir.h"

#include <gtest/gtest.h>

#include <cstdlib>

TEST(ProgramDir, EnvironmentVariableWinsAndGainsTrailingSlash)
{
    ::setenv("ZORVANE_HOME", "/tmp/zorvane-home-test", 1);
    EXPECT_EQ(platform::ProgramDir(), "/tmp/zorvane-home-test/");
    ::setenv("ZORVANE_HOME", "/tmp/zorvane-home-test/", 1);
    EXPECT_EQ(platform::ProgramDir(), "/tmp/zorvane-home-test/");
    ::unsetenv("ZORVANE_HOME");
}

TEST(ProgramDir, WithoutVariableUsesWritableExecutableFolder)
{
    ::unsetenv("ZORVANE_HOME");
    // The test binary's own build folder is writable.
    EXPECT_EQ(platform::ProgramDir(), platform::ExecutableDir());
}
