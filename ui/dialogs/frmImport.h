#pragma once
// The import of recommended channels: the dialog downloads the list of channels that the
// program's authors recommend (import.xml, from the maker's web site), shows it with a
// check box per channel, and hands the address of every ticked channel to a callback.
//
// The list: every element `item` below the root offers one channel through its first
// children `title`, `source`, `rank`, `kategory` and `subkategory`, all five required.

#include "ui/dialogs/qzDialogButtons.h"

#include <QDialog>
#include <QString>

#include <functional>

class QAction;
class QPushButton;
class QTreeWidget;
class TData;

struct ImportEntry {
    QString Title;
    QString Source;
    QString Category;
    QString Subcategory;
    int Rank = 0;
};

// Receives the RSS address of one channel to add.
using TAddChannelEvent = std::function<void(const QString& url)>;

class TfImportLinks : public QDialog {
    Q_OBJECT

public:
    static constexpr const char* ListPath = "/rssimports/importme.php";
    static constexpr const char* ListFileName = "import.xml";
    static constexpr int ColumnCount = 4; // "Název", "Kategorie", "Obsah", "Rank"

    // data gives the download folder and outlives the dialog.
    explicit TfImportLinks(const TData& data, QWidget* parent = nullptr);

    void SetOnAddChannel(TAddChannelEvent handler);
    int ShowModal() { return exec(); }

    // "Stáhnout": DownloadList, then LoadList when it succeeded; otherwise a message.
    void AcLoadLinksExecute();
    // "Přidat": hands every ticked channel, top row first, to the callback with "&amp;"
    // turned into "&", and closes the dialog with mrOk (after a message when none was ticked).
    void AcAddNewsExecute();
    // "Zavřít": closes the dialog with mrCancel.
    void AcCloseExecute();

    // Fetches the list from the maker's site and saves it as import.xml in the download
    // folder, each line ended by CR LF. False when no response arrived (the file is then
    // left as it was); throws std::runtime_error when the file cannot be saved.
    bool DownloadList();
    // Replaces the rows by the items of import.xml; an error is shown as "Došlo k chybě:"
    // followed by its text, and leaves the rows read before it.
    void LoadList();

    static QString ImportListUrl();
    QString ImportFileName() const;

    int RowCount() const;
    const ImportEntry& Entry(int row) const;
    bool IsChecked(int row) const;
    void SetChecked(int row, bool checked);
    QString ImportTreeGetText(int row, int column) const;

    void reject() override;

    QTreeWidget* ImportTree = nullptr;
    QAction* AcLoadLinks = nullptr;
    QAction* AcClose = nullptr;
    QAction* AcAddNews = nullptr;
    QPushButton* BtnLoadLinks = nullptr;
    QPushButton* BtnClose = nullptr;
    QPushButton* BtnAddNews = nullptr;

private:
    QAction* CreateAction(const QString& caption, const QString& hint, const QString& longHint,
                          void (TfImportLinks::*handler)());
    QPushButton* CreateButton(QAction* action);
    void AddRow(ImportEntry entry);
    void SaveLines(const std::vector<std::string>& lines) const;

    const TData& FData;
    TAddChannelEvent FOnAddChannel;
};
