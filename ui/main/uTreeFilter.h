#pragma once
// The filter bar above the channel tree: the choice of articles ("Všechny kanály i
// články", "Pouze novinky", "Nové a nepřečtené") and a search text matched against article
// titles without regard to case or diacritics. While a filter is on, the tree shows only
// the articles it admits and the channels that keep any; clearing it brings back the
// expansion and the selection the tree had before.

#include "reading/uReadingFilter.h"

#include <QString>
#include <QWidget>

#include <cstdint>
#include <map>

class QComboBox;
class QLineEdit;
class QTreeWidgetItem;
class TChannelRow;
class TRssTree;
enum class TViewFilter;

class TTreeFilterBar : public QWidget {
    Q_OBJECT
public:
    TTreeFilterBar(TRssTree* tree, QWidget* parent);

    QComboBox* CbxView = nullptr;  // the choice of articles
    QLineEdit* EdFilter = nullptr; // the search text

    // True while the choice is not "all" or a search text is typed.
    bool IsActive() const;
    TViewFilter View() const;
    // Shows the bar and puts the keyboard focus into the search text.
    void Open();
    // Empties the search, chooses "all" and hides the bar; the tree is as before the filter.
    void Close();
    // Applies the filter again to one channel row (after its articles were rebuilt).
    void ApplyToRow(TChannelRow* row);

signals:
    // The bar was shown or hidden.
    void Toggled(bool shown);
    // The filter changed and the tree shows its result.
    void Applied();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void apply();
    // Hides the articles the filter refuses and the channels that keep none; true when the
    // row stays visible.
    bool filterRow(TChannelRow* row, const QString& folded);
    void rememberTree();
    void restoreTree();

    TRssTree* FTree;
    bool FRemembered = false;
    std::map<std::int32_t, bool> FExpanded; // channel id -> expanded before the filter
    std::int32_t FCurrentChannel = -1;      // the current row before the filter: its channel
    int FCurrentArticle = -1;               // and its article row (-1: the channel row)
    bool FCurrentSelected = false;
};
