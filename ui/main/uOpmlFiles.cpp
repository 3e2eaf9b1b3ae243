#include "ui/main/uOpmlFiles.h"

#include "platform/tpKeyStore.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>

#include <exception>

namespace {

constexpr char FolderSubkey[] = "Opml";
constexpr char FolderValue[] = "LastFolder";

QString showFileDialog(QWidget* parent, TOpmlFileAction action, const QString& startPath)
{
    const bool exporting = action == TOpmlFileAction::Export;
    QFileDialog dialog(parent,
                       exporting ? QCoreApplication::translate("OpmlFiles", "Export OPML")
                                 : QCoreApplication::translate("OpmlFiles", "Import OPML"),
                       startPath, QString::fromLatin1(OpmlFileFilter));
    dialog.setObjectName("OpmlFileDialog");
    if (exporting) {
        dialog.setAcceptMode(QFileDialog::AcceptSave);
        dialog.setDefaultSuffix(QStringLiteral("opml"));
    } else {
        dialog.setAcceptMode(QFileDialog::AcceptOpen);
        dialog.setFileMode(QFileDialog::ExistingFile);
    }
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return {};
    return dialog.selectedFiles().constFirst();
}

TOpmlFileDialog& currentDialog()
{
    static TOpmlFileDialog dialog;
    return dialog;
}

void rememberFolder(const QString& file)
{
    try {
        platform::TKeyStore store(platform::ZorvaneOrganization, platform::ZorvaneApplication);
        store.WriteString(FolderSubkey, FolderValue, QFileInfo(file).absolutePath().toStdString());
        store.Flush();
    } catch (const std::exception&) {
        // Only the convenience is lost: the next dialog starts in the home folder.
    }
}

} // namespace

TOpmlFileDialog SetOpmlFileDialog(TOpmlFileDialog dialog)
{
    TOpmlFileDialog previous = std::move(currentDialog());
    currentDialog() = std::move(dialog);
    return previous;
}

QString LastOpmlFolder()
{
    const platform::TKeyStore store(platform::ZorvaneOrganization, platform::ZorvaneApplication);
    const auto folder = store.ReadString(FolderSubkey, FolderValue);
    if (folder && !folder->empty() && QDir(QString::fromStdString(*folder)).exists())
        return QString::fromStdString(*folder);
    return QDir::homePath();
}

QString ChooseOpmlFile(QWidget* parent, TOpmlFileAction action)
{
    QString startPath = LastOpmlFolder();
    if (action == TOpmlFileAction::Export)
        startPath = QDir(startPath).filePath(QString::fromLatin1(OpmlExportFileName));
    const TOpmlFileDialog& dialog = currentDialog();
    const QString file = dialog ? dialog(parent, action, startPath) : showFileDialog(parent, action, startPath);
    if (!file.isEmpty())
        rememberFolder(file);
    return file;
}
