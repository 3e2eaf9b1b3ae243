#include "ui/main/uTreeFilter.h"

#include "ui/main/ChannelTree.h"

#include <QComboBox>
#include <QEvent>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLineEdit>
#include <QVBoxLayout>

#include <algorithm>

TTreeFilterBar::TTreeFilterBar(TRssTree* tree, QWidget* parent) : QWidget(parent), FTree(tree)
{
    setObjectName("FilterBar");
    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(4, 2, 4, 2);
    CbxView = new QComboBox(this);
    CbxView->setObjectName("CbxView");
    CbxView->addItems({tr("All channels and articles"), tr("Only new ones"),
                       tr("New and unread")});
    CbxView->setCurrentIndex(0);
    // The choice speaks for itself and takes the bar's whole width, so that the panel's
    // usual width shows it whole; "Zobrazit" names it for tooltips and screen readers.
    CbxView->setToolTip(tr("Show"));
    CbxView->setAccessibleName(tr("Show"));
    CbxView->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
    CbxView->setMinimumContentsLength(8);
    EdFilter = new QLineEdit(this);
    EdFilter->setObjectName("EdFilter");
    EdFilter->setPlaceholderText(tr("Find in articles"));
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
    return View() != TArticleChoice::All || !EdFilter->text().trimmed().isEmpty();
}

TArticleChoice TTreeFilterBar::View() const
{
    return static_cast<TArticleChoice>(std::clamp(CbxView->currentIndex(), 0, 2));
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
    TReadingModel& model = FTree->Reading();
    if (!IsActive()) {
        model.SetFilter({});
        restoreTree();
        emit Applied();
        return;
    }
    rememberTree();
    const TReadingFilter filter(View(), EdFilter->text());
    model.SetFilter(filter);
    openMatches(!filter.FoldedText().isEmpty());
    emit Applied();
}

void TTreeFilterBar::openMatches(bool searching)
{
    TReadingModel& model = FTree->Reading();
    if (searching)
        for (const TReadingFolder* folder : model.Folders())
            FTree->setExpanded(FTree->IndexOf(*folder), folder->MatchingChannels() > 0);
    for (const TReadingChannel* channel : model.ChannelsInTreeOrder()) {
        const auto before = FExpanded.find(channel->Id());
        const QModelIndex row = FTree->IndexOf(*channel);
        const bool wasExpanded = before != FExpanded.end() ? before->second : FTree->isExpanded(row);
        FTree->setExpanded(row, channel->Matches() && (searching || wasExpanded));
    }
}

void TTreeFilterBar::rememberTree()
{
    if (FRemembered)
        return;
    FRemembered = true;
    FExpanded.clear();
    for (const TReadingChannel* channel : FTree->Reading().ChannelsInTreeOrder())
        FExpanded[channel->Id()] = FTree->isExpanded(FTree->IndexOf(*channel));
    FCurrentChannel = -1;
    FCurrentArticle = -1;
    FCurrentSelected = false;
    const QModelIndex current = FTree->currentIndex();
    if (const TReadingChannel* channel = FTree->ChannelOf(current)) {
        FCurrentChannel = channel->Id();
        FCurrentArticle = TChannelItemModel::KindOf(current) == TChannelItemModel::TRowKind::Article ? current.row() : -1;
        FCurrentSelected = FTree->selectionModel()->isSelected(current);
    }
}

void TTreeFilterBar::restoreTree()
{
    if (!FRemembered)
        return;
    FRemembered = false;
    FTree->ShowFolderExpansion();
    TReadingModel& model = FTree->Reading();
    for (const TReadingChannel* channel : model.ChannelsInTreeOrder()) {
        const auto before = FExpanded.find(channel->Id());
        if (before != FExpanded.end())
            FTree->setExpanded(FTree->IndexOf(*channel), before->second);
    }
    QModelIndex current;
    if (const TReadingChannel* channel = model.FindChannel(FCurrentChannel))
        current = FCurrentArticle >= 0 && FCurrentArticle < channel->ShownArticles()
                      ? FTree->IndexOfArticle(*channel, FCurrentArticle)
                      : FTree->IndexOf(*channel);
    FTree->SetCurrentQuietly(current, FCurrentSelected);
    FExpanded.clear();
}
