#pragma once
// Points the per-user key store at a fresh temporary folder for one test.

#include "platform/tpKeyStore.h"

#include <QFile>
#include <QSettings>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <memory>
#include <string>

class TempConfigTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(Dir.isValid());
        QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, Dir.path());
    }

    static platform::TKeyStore OpenStore()
    {
        return platform::TKeyStore(platform::ZorvaneOrganization, platform::ZorvaneApplication);
    }

    // Writes values into the store as an earlier run would have left them.
    static void Put(const std::string& subkey, const std::string& name, const std::string& value)
    {
        auto store = OpenStore();
        store.WriteString(subkey, name, value);
        store.Flush();
    }

    static std::optional<std::string> Get(const std::string& subkey, const std::string& name)
    {
        return OpenStore().ReadString(subkey, name);
    }

    QString FilePath() const { return Dir.path() + "/Quenzel Software/Zorvane.conf"; }

    // The settings as a new reader finds them on disk (a copy, so no cached state is seen).
    std::unique_ptr<QSettings> ReadCopyFromDisk()
    {
        const QString copy = Dir.path() + QString("/copy%1.conf").arg(++Copies);
        EXPECT_TRUE(QFile::copy(FilePath(), copy));
        return std::make_unique<QSettings>(copy, QSettings::IniFormat);
    }

    QTemporaryDir Dir;
    int Copies = 0;
};
