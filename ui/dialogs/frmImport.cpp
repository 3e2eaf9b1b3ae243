#include "ui/dialogs/frmImport.h"

#include "net/thHttp.h"
#include "settings/dm.h"
#include "store/dmDesktop.h"
#include "store/uXml.h"
#include "ui/dialogs/uDlgMessages.h"
#include "ui/dialogs/uSite.h"

#include <QAction>
#include <QApplication>
#include <QDir>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QSaveFile>
#include <QTreeWidget>
#include <QVBoxLayout>

#include <libxml/tree.h>

#include <stdexcept>

namespace {

constexpr int RankColumn = 3;

const char* const IntroText = QT_TRANSLATE_NOOP(
    "TfImportLinks", "A click on the Download button connects the program to the server and downloads the current "
                     "list of channels the program's authors recommend to you. The channels you tick are added to "
                     "your list when you press Add. We keep the list up to date.");

// A row of the list: the check box and the texts, with the entry it shows.
class TImportItem : public QTreeWidgetItem {
public:
    explicit TImportItem(ImportEntry entry) : Entry(std::move(entry)) {}
    ImportEntry Entry;
};

// The hourglass while the list is fetched; the normal cursor again however the fetch ends.
class TWaitCursor {
public:
    TWaitCursor()
    {
        QApplication::setOverrideCursor(Qt::WaitCursor);
        QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
    }
    ~TWaitCursor() { QApplication::restoreOverrideCursor(); }
    TWaitCursor(const TWaitCursor&) = delete;
    TWaitCursor& operator=(const TWaitCursor&) = delete;
};

QString fromXml(const xmlChar* text)
{
    return QString::fromUtf8(reinterpret_cast<const char*>(text));
}

// All text below the element, nested elements included, without comments and
// processing instructions.
QString textContent(xmlNode* element)
{
    xmlChar* content = xmlNodeGetContent(element);
    QString text = fromXml(content);
    xmlFree(content);
    return text;
}

// The address from the element's direct children: text and CDATA give their characters,
// comments and processing instructions nothing, any other child (an entity reference, an
// element) "&", its name and ";".
QString assembledSource(xmlNode* element)
{
    QString source;
    for (xmlNode* child = element->children; child; child = child->next) {
        switch (child->type) {
        case XML_TEXT_NODE:
        case XML_CDATA_SECTION_NODE:
            source += fromXml(child->content);
            break;
        case XML_COMMENT_NODE:
        case XML_PI_NODE:
            break;
        default:
            source += u'&' + fromXml(child->name) + u';';
            break;
        }
    }
    return source;
}

xmlNode* requiredChild(xmlNode* item, const char* name, int itemNumber)
{
    xmlNode* child = xml::FirstChildElement(item, name);
    if (!child)
        //: %1 is the number of an item of the list, %2 the name of an XML element.
        throw std::runtime_error(TfImportLinks::tr("Item %1 has no element <%2>.")
                                     .arg(itemNumber)
                                     .arg(QString::fromUtf8(name))
                                     .toStdString());
    return child;
}

ImportEntry readEntry(xmlNode* item, int itemNumber)
{
    ImportEntry entry;
    entry.Title = textContent(requiredChild(item, "title", itemNumber));
    entry.Source = assembledSource(requiredChild(item, "source", itemNumber));
    const QString rank = textContent(requiredChild(item, "rank", itemNumber)).trimmed();
    entry.Rank = StrToIntDef(rank.toStdString(), 0);
    entry.Category = textContent(requiredChild(item, "kategory", itemNumber));
    entry.Subcategory = textContent(requiredChild(item, "subkategory", itemNumber));
    return entry;
}

} // namespace

TfImportLinks::TfImportLinks(const TData& data, QWidget* parent)
    : QDialog(parent), FData(data)
{
    setWindowTitle(tr("Import"));

    auto* intro = new QLabel(tr(IntroText), this);
    intro->setWordWrap(true);

    ImportTree = new QTreeWidget(this);
    ImportTree->setColumnCount(ColumnCount);
    ImportTree->setHeaderLabels({tr("Name"), tr("Category"), tr("Contents"), tr("Rank")});
    ImportTree->headerItem()->setTextAlignment(RankColumn, Qt::AlignRight | Qt::AlignVCenter);
    ImportTree->setRootIsDecorated(false);
    ImportTree->setUniformRowHeights(true);
    ImportTree->setSortingEnabled(false);
    ImportTree->setMinimumSize(481, 233);
    QHeaderView* header = ImportTree->header();
    header->setSectionsMovable(true);
    header->setStretchLastSection(false);
    const int widths[ColumnCount] = {197, 120, 100, 60};
    for (int column = 1; column < ColumnCount; ++column) {
        header->setSectionResizeMode(column, QHeaderView::Interactive);
        header->resizeSection(column, widths[column]);
    }
    header->setSectionResizeMode(0, QHeaderView::Stretch);

    AcLoadLinks = CreateAction(tr("Download"), tr("Update"), tr("Download the list from the web"),
                               &TfImportLinks::AcLoadLinksExecute);
    AcClose = CreateAction(tr("Close"), tr("Close"), tr("Close the window"), &TfImportLinks::AcCloseExecute);
    AcAddNews = CreateAction(tr("Add"), tr("Add"), tr("Add the ticked channels"), &TfImportLinks::AcAddNewsExecute);
    BtnLoadLinks = CreateButton(AcLoadLinks);
    BtnAddNews = CreateButton(AcAddNews);
    BtnClose = CreateButton(AcClose);
    BtnAddNews->setDefault(true);

    auto* buttons = new QHBoxLayout;
    buttons->addWidget(BtnLoadLinks);
    buttons->addStretch(1);
    buttons->addWidget(BtnAddNews);
    buttons->addSpacing(5);
    buttons->addWidget(BtnClose);

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(8, 8, 8, 7);
    layout->setSpacing(7);
    layout->addWidget(intro);
    layout->addWidget(ImportTree, 1);
    layout->addLayout(buttons);
    layout->setSizeConstraint(QLayout::SetFixedSize);

    setTabOrder(ImportTree, BtnLoadLinks);
    setTabOrder(BtnLoadLinks, BtnClose);
    setTabOrder(BtnClose, BtnAddNews);
}

QAction* TfImportLinks::CreateAction(const QString& caption, const QString& hint,
                                     const QString& longHint, void (TfImportLinks::*handler)())
{
    auto* action = new QAction(caption, this);
    action->setToolTip(hint);
    action->setStatusTip(longHint);
    connect(action, &QAction::triggered, this, handler);
    return action;
}

// A push button that shows an action and runs it.
QPushButton* TfImportLinks::CreateButton(QAction* action)
{
    auto* button = new QPushButton(action->text(), this);
    button->setToolTip(action->toolTip());
    button->setStatusTip(action->statusTip());
    button->setMinimumSize(75, 25);
    connect(button, &QPushButton::clicked, action, &QAction::trigger);
    connect(action, &QAction::enabledChanged, button, &QPushButton::setEnabled);
    return button;
}

void TfImportLinks::SetOnAddChannel(TAddChannelEvent handler)
{
    FOnAddChannel = std::move(handler);
}

QString TfImportLinks::ImportListUrl()
{
    return SiteUrl(QString::fromLatin1(ListPath));
}

QString TfImportLinks::ImportFileName() const
{
    return QString::fromStdString(FData.GetLoadedDir()) + QString::fromLatin1(ListFileName);
}

void TfImportLinks::AcLoadLinksExecute()
{
    try {
        if (DownloadList())
            LoadList();
        else
            ShowMessage(this, tr("The list could not be downloaded, try again later..."));
    } catch (const std::exception& error) {
        ShowError(this, QString::fromStdString(error.what()));
    }
}

bool TfImportLinks::DownloadList()
{
    std::vector<std::string> lines;
    bool received = false;
    {
        TWaitCursor wait;
        received = HttpGetLines(ImportListUrl().toStdString(), lines);
    }
    if (received)
        SaveLines(lines);
    return received;
}

// Replaces import.xml as a whole: a failed write leaves the previous file.
void TfImportLinks::SaveLines(const std::vector<std::string>& lines) const
{
    const QString folder = QString::fromStdString(FData.GetLoadedDir());
    if (!QDir().mkpath(folder))
        throw std::runtime_error(tr("The folder %1 cannot be created.").arg(folder).toStdString());
    QSaveFile file(ImportFileName());
    bool written = file.open(QIODevice::WriteOnly);
    for (const std::string& line : lines) {
        written = written && file.write(line.data(), static_cast<qint64>(line.size())) == static_cast<qint64>(line.size());
        written = written && file.write("\r\n", 2) == 2;
    }
    if (!written || !file.commit())
        //: %1 is a file, %2 the reason.
        throw std::runtime_error(
            tr("The file %1 cannot be saved: %2").arg(ImportFileName(), file.errorString()).toStdString());
}

void TfImportLinks::LoadList()
{
    try {
        const xml::DocPtr document = xml::ParseFile(ImportFileName().toStdString());
        std::vector<xmlNode*> items;
        xml::ForEachDescendant(xmlDocGetRootElement(document.get()), "item",
                               [&items](xmlNode* item) { items.push_back(item); });
        ImportTree->clear();
        for (std::size_t i = 0; i < items.size(); ++i)
            AddRow(readEntry(items[i], static_cast<int>(i) + 1));
    } catch (const std::exception& error) {
        ShowMessage(this, tr("An error occurred:") + QString::fromStdString(error.what()));
    }
}

void TfImportLinks::AddRow(ImportEntry entry)
{
    auto* item = new TImportItem(std::move(entry));
    item->setFlags(Qt::ItemIsEnabled | Qt::ItemIsSelectable | Qt::ItemIsUserCheckable | Qt::ItemNeverHasChildren);
    item->setCheckState(0, Qt::Unchecked);
    ImportTree->addTopLevelItem(item);
    const int row = ImportTree->topLevelItemCount() - 1;
    for (int column = 0; column < ColumnCount; ++column)
        item->setText(column, ImportTreeGetText(row, column));
    item->setTextAlignment(RankColumn, Qt::AlignRight | Qt::AlignVCenter);
}

int TfImportLinks::RowCount() const
{
    return ImportTree->topLevelItemCount();
}

const ImportEntry& TfImportLinks::Entry(int row) const
{
    const auto* item = static_cast<const TImportItem*>(ImportTree->topLevelItem(row));
    if (!item)
        throw std::out_of_range("import row " + std::to_string(row));
    return item->Entry;
}

bool TfImportLinks::IsChecked(int row) const
{
    const QTreeWidgetItem* item = ImportTree->topLevelItem(row);
    return item && item->checkState(0) == Qt::Checked;
}

void TfImportLinks::SetChecked(int row, bool checked)
{
    if (QTreeWidgetItem* item = ImportTree->topLevelItem(row))
        item->setCheckState(0, checked ? Qt::Checked : Qt::Unchecked);
}

QString TfImportLinks::ImportTreeGetText(int row, int column) const
{
    const ImportEntry& entry = Entry(row);
    switch (column) {
    case 0: return entry.Title;
    case 1: return entry.Category;
    case 2: return entry.Subcategory;
    case RankColumn: return QString::number(entry.Rank);
    default: return {};
    }
}

void TfImportLinks::AcAddNewsExecute()
{
    int ticked = 0;
    try {
        for (int row = 0; row < RowCount(); ++row) {
            if (!IsChecked(row))
                continue;
            ++ticked;
            if (FOnAddChannel)
                FOnAddChannel(QString::fromStdString(UnescapeAmpersands(Entry(row).Source.toStdString())));
        }
    } catch (const std::exception& error) {
        ShowError(this, QString::fromStdString(error.what()));
        return;
    }
    if (ticked == 0)
        ShowMessage(this, tr("You have not chosen any channel to import."));
    done(mrOk);
}

void TfImportLinks::AcCloseExecute()
{
    done(mrCancel);
}

void TfImportLinks::reject()
{
    AcCloseExecute();
}
