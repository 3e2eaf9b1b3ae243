#include "TestLanguage.h"

#include <QCoreApplication>

#include <gtest/gtest.h>

#include <memory>

namespace {

// Tests whose executable has no application of its own (gtest's main) get one, so that
// translated texts come out Czech there too.
class TCzechTests : public ::testing::Environment {
public:
    void SetUp() override
    {
        if (!QCoreApplication::instance())
            FApplication = std::make_unique<QCoreApplication>(FArgc, FArgv);
        if (!UseTestLanguage(TLanguage::Czech))
            ADD_FAILURE() << "the Czech translation is missing from " << TestTranslationsDir().toStdString();
    }
    void TearDown() override { FApplication.reset(); }

private:
    int FArgc = 1;
    char FName[5] = "test";
    char* FArgv[2] = {FName, nullptr};
    std::unique_ptr<QCoreApplication> FApplication;
};

[[maybe_unused]] ::testing::Environment* const czechTests = ::testing::AddGlobalTestEnvironment(new TCzechTests);

} // namespace

QString TestTranslationsDir()
{
    return QStringLiteral(ZORVANE_TEST_TRANSLATIONS_DIR "/");
}

bool UseTestLanguage(TLanguage language)
{
    return InstallLanguage(*QCoreApplication::instance(), language, TestTranslationsDir());
}
