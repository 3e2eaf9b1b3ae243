#include "platform/tpKeyStore.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSettings>
#include <QStringList>

namespace platform {
namespace {

QString qs(const std::string& text)
{
    return QString::fromStdString(text);
}

QString keyPath(const std::string& subkey, const std::string& name)
{
    return subkey.empty() ? qs(name) : qs(subkey) + u'/' + qs(name);
}

#ifndef Q_OS_WIN
constexpr QFileDevice::Permissions OwnerOnly = QFileDevice::ReadOwner | QFileDevice::WriteOwner;
constexpr QFileDevice::Permissions NotOwner = QFileDevice::ReadGroup | QFileDevice::WriteGroup
    | QFileDevice::ExeGroup | QFileDevice::ReadOther | QFileDevice::WriteOther | QFileDevice::ExeOther;

// The settings are written through a temporary file that takes over the mode of the
// existing file, so creating the file 0600 first keeps every later version private
// regardless of the umask.
void makeFilePrivate(const QString& path)
{
    QFile file(path);
    if (!file.exists()) {
        QDir().mkpath(QFileInfo(path).absolutePath());
        if (file.open(QIODevice::WriteOnly | QIODevice::NewOnly, OwnerOnly))
            file.close();
        return;
    }
    if (file.permissions() & NotOwner)
        file.setPermissions(OwnerOnly);
}
#endif

} // namespace

struct TKeyStore::TImpl {
    TImpl(const std::string& organization, const std::string& application)
        : Settings(QSettings::NativeFormat, QSettings::UserScope, qs(organization), qs(application))
    {
    }

    // Returns false when the medium could not be written.
    bool Flush()
    {
        Changed = false;
#ifndef Q_OS_WIN
        makeFilePrivate(Settings.fileName());
#endif
        Settings.sync();
        if (Settings.status() == QSettings::AccessError)
            return false;
#ifndef Q_OS_WIN
        // A file replaced from outside since the first step is narrowed again.
        if (QFile::exists(Settings.fileName()))
            makeFilePrivate(Settings.fileName());
#endif
        return true;
    }

    QSettings Settings;
    bool Changed = false; // written to or deleted from since the last flush
};

TKeyStore::TKeyStore(const std::string& organization, const std::string& application)
    : FImpl(std::make_unique<TImpl>(organization, application))
{
}

TKeyStore::~TKeyStore()
{
    if (FImpl->Changed)
        FImpl->Flush();
}

std::optional<std::string> TKeyStore::ReadString(const std::string& subkey,
                                                 const std::string& name) const
{
    const QVariant value = FImpl->Settings.value(keyPath(subkey, name));
    if (!value.isValid())
        return std::nullopt;
    // An INI line edited by hand with unquoted commas reads as a list.
    if (value.typeId() == QMetaType::QStringList)
        return value.toStringList().join(u',').toStdString();
    return value.toString().toStdString();
}

void TKeyStore::WriteString(const std::string& subkey, const std::string& name,
                            const std::string& value)
{
    FImpl->Settings.setValue(keyPath(subkey, name), qs(value));
    FImpl->Changed = true;
}

void TKeyStore::DeleteValue(const std::string& subkey, const std::string& name)
{
    FImpl->Settings.remove(keyPath(subkey, name));
    FImpl->Changed = true;
}

void TKeyStore::DeleteSubkey(const std::string& subkey)
{
    FImpl->Settings.remove(qs(subkey));
    FImpl->Changed = true;
}

bool TKeyStore::SubkeyExists(const std::string& subkey) const
{
    if (subkey.empty())
        return true;
    return FImpl->Settings.childGroups().contains(qs(subkey));
}

std::vector<std::string> TKeyStore::ValueNames(const std::string& subkey) const
{
    QSettings& settings = FImpl->Settings;
    if (!subkey.empty())
        settings.beginGroup(qs(subkey));
    const QStringList keys = settings.childKeys();
    if (!subkey.empty())
        settings.endGroup();
    std::vector<std::string> names;
    names.reserve(keys.size());
    for (const QString& key : keys)
        names.push_back(key.toStdString());
    return names;
}

void TKeyStore::Flush()
{
    if (!FImpl->Flush())
        //: %1 is the settings file.
        throw EKeyStoreError(QCoreApplication::translate("KeyStore", "The settings cannot be saved to %1")
                                 .arg(QString::fromStdString(Location()))
                                 .toStdString());
}

std::string TKeyStore::Location() const
{
    return FImpl->Settings.fileName().toStdString();
}

} // namespace platform
