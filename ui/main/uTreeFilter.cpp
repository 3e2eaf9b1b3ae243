#include "ui/main/uTreeFilter.h"

#include "ui/main/ChannelTree.h"

#include <QComboBox>
#include <QEvent>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLineEdit>
#include <QVBoxLayout>

#include <algorithm>

namespace {

bool admits(TViewFilter view, TArticleStatus status)
{
    switch (view) {
    case TViewFilter::NewOnly: return status == asNew;
    case TViewFilter::NewAndUnread: return status == asNew || status == asUnread;
    default: return true;
    }
}

} // namespace

TTreeFilterBar::TTreeFilterBar(TRssTree* tree, QWidget* parent) : QWidget(parent), FTree(tree)
{
    setObjectName("FilterBar");
    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(4, 2, 4, 2);
    CbxView = new QComboBox(this);
    CbxView->setObjectName("CbxView");
    CbxView->addItems({QStringLiteral("Všechny kanály i články"), QStringLiteral("Pouze novinky"),
                       QStringLiteral("Nové a nepřečtené")});
    CbxView->setCurrentIndex(0);
    // The choice speaks for itself and takes the bar's whole width, so that the panel's
    // usual width shows it whole; "Zobrazit" names it for tooltips and screen readers.
    CbxView->setToolTip(QStringLiteral("Zobrazit"));
    CbxView->setAccessibleName(QStringLiteral("Zobrazit"));
    CbxView->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
    CbxView->setMinimumContentsLength(8);
    EdFilter = new QLineEdit(this);
    EdFilter->setObjectName("EdFilter");
    EdFilter->setPlaceholderText(QStringLiteral("Hledat v názvech článků"));
    EdFilter->setClearButtonEnabled(true);
    EdFilter->installEventFilter(this);

    auto* rows = new QVBoxLayout;
    rows->setSpacing(2);
    rows->addWidget(CbxView);
    rows->addWidget(EdFilter);
    layout->addLayout(rows);

    connect(CbxView, &QComboBox::currentIndexChanged, this, &TTreeFilterBar::apply);
    connect(EdFilter, &QLineEdit::textChanged, this, &TTreeFilterBar::apply);
}

bool TTreeFilterBar::IsActive() const
{
    return View() != TViewFilter::All || !EdFilter->text().trimmed().isEmpty();
}

TViewFilter TTreeFilterBar::View() const
{
    return static_cast<TViewFilter>(std::clamp(CbxView->currentIndex(), 0, 2));
}

void TTreeFilterBar::Open()
{
    const bool wasHidden = isHidden();
    show();
    EdFilter->setFocus(Qt::ShortcutFocusReason);
    EdFilter->selectAll();
    if (wasHidden)
        emit Toggled(true);
}

void TTreeFilterBar::Close()
{
    const bool wasShown = !isHidden();
    {
        const QSignalBlocker quietView(CbxView);
        const QSignalBlocker quietText(EdFilter);
        CbxView->setCurrentIndex(0);
        EdFilter->clear();
    }
    apply();
    hide();
    FTree->setFocus(Qt::OtherFocusReason);
    if (wasShown)
        emit Toggled(false);
}

void TTreeFilterBar::ApplyToRow(TChannelRow* row)
{
    if (!IsActive() || !row)
        return;
    filterRow(row, FoldedForSearch(EdFilter->text().trimmed()));
}

bool TTreeFilterBar::eventFilter(QObject* watched, QEvent* event)
{
    const bool keyEvent = event->type() == QEvent::ShortcutOverride || event->type() == QEvent::KeyPress;
    if (watched != EdFilter || !keyEvent)
        return QWidget::eventFilter(watched, event);
    const int key = static_cast<QKeyEvent*>(event)->key();
    // Esc in the search text closes the filter; the window's Esc (stop the page) does not see it.
    if (key == Qt::Key_Escape) {
        event->accept();
        if (event->type() == QEvent::KeyPress)
            Close();
        return true;
    }
    // Down goes on from the search into the tree.
    if (key == Qt::Key_Down && event->type() == QEvent::KeyPress) {
        FTree->setFocus(Qt::TabFocusReason);
        return true;
    }
    return QWidget::eventFilter(watched, event);
}

void TTreeFilterBar::apply()
{
    if (!IsActive()) {
        restoreTree();
        emit Applied();
        return;
    }
    rememberTree();
    const QString folded = FoldedForSearch(EdFilter->text().trimmed());
    for (int i = 0; i < FTree->ChannelRowCount(); ++i)
        filterRow(FTree->ChannelRowAt(i), folded);
    emit Applied();
}

bool TTreeFilterBar::filterRow(TChannelRow* row, const QString& folded)
{
    const TViewFilter view = View();
    bool anyVisible = false;
    for (int j = 0; j < row->childCount(); ++j) {
        auto* articleRow = static_cast<TArticleRow*>(row->child(j));
        const bool visible = admits(view, articleRow->Record.Status)
                             && (folded.isEmpty() || FoldedForSearch(articleRow->Record.Title()).contains(folded));
        articleRow->setHidden(!visible);
        anyVisible = anyVisible || visible;
    }
    row->setHidden(!anyVisible);
    // A search opens every channel with a match; the choice alone keeps the rows as they were.
    const auto before = FExpanded.find(row->Record.Id);
    const bool wasExpanded = before != FExpanded.end() ? before->second : row->isExpanded();
    row->setExpanded(anyVisible && (!folded.isEmpty() || wasExpanded));
    return anyVisible;
}

void TTreeFilterBar::rememberTree()
{
    if (FRemembered)
        return;
    FRemembered = true;
    FExpanded.clear();
    for (int i = 0; i < FTree->ChannelRowCount(); ++i) {
        const TChannelRow* row = FTree->ChannelRowAt(i);
        FExpanded[row->Record.Id] = row->isExpanded();
    }
    FCurrentChannel = -1;
    FCurrentArticle = -1;
    FCurrentSelected = false;
    QTreeWidgetItem* current = FTree->currentItem();
    const TNodeClass node = TRssTree::ClassifyNode(current);
    if (node.ChannelRow) {
        FCurrentChannel = node.Channel->Id;
        FCurrentArticle = node.Kind == TNodeKind::Article ? node.ChannelRow->indexOfChild(current) : -1;
        FCurrentSelected = current->isSelected();
    }
}

void TTreeFilterBar::restoreTree()
{
    for (int i = 0; i < FTree->ChannelRowCount(); ++i) {
        TChannelRow* row = FTree->ChannelRowAt(i);
        row->setHidden(false);
        for (int j = 0; j < row->childCount(); ++j)
            row->child(j)->setHidden(false);
    }
    if (!FRemembered)
        return;
    FRemembered = false;
    for (int i = 0; i < FTree->ChannelRowCount(); ++i) {
        TChannelRow* row = FTree->ChannelRowAt(i);
        const auto before = FExpanded.find(row->Record.Id);
        if (before != FExpanded.end())
            row->setExpanded(before->second);
    }
    QTreeWidgetItem* current = FTree->FindChannelNode(FCurrentChannel);
    if (current && FCurrentArticle >= 0)
        current = current->child(FCurrentArticle);
    FTree->SetCurrentRowQuietly(current, FCurrentSelected);
    FExpanded.clear();
}
