#pragma once
// The filter bar above the channel tree: the choice of articles ("Všechny kanály i
// články", "Pouze novinky", "Nové a nepřečtené") and a search text matched against article
// titles without regard to case or diacritics. The filter is the reading model's: while it
// is on, the tree shows only the articles it admits, the channels that keep any and the
// folders that hold such channels; a search opens them. Clearing it brings back the
// expansion and the selection the tree had before.

#include "reading/uReadingFilter.h"

#include <QString>
#include <QWidget>

#include <cstdint>
#include <map>

class QComboBox;
class QLineEdit;
class TRssTree;

class TTreeFilterBar : public QWidget {
    Q_OBJECT
public:
    TTreeFilterBar(TRssTree* tree, QWidget* parent);

    QComboBox* CbxView = nullptr;  // the choice of articles
    QLineEdit* EdFilter = nullptr; // the search text

    // True while the choice is not "all" or a search text is typed.
    bool IsActive() const;
    TArticleChoice View() const;
    // Shows the bar and puts the keyboard focus into the search text.
    void Open();
    // Empties the search, chooses "all" and hides the bar; the tree is as before the filter.
    void Close();

signals:
    // The bar was shown or hidden.
    void Toggled(bool shown);
    // The filter changed and the tree shows its result.
    void Applied();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void apply();
    // A search opens the channels and folders with a match; the choice alone keeps the
    // channels as they were.
    void openMatches(bool searching);
    void rememberTree();
    void restoreTree();

    TRssTree* FTree;
    bool FRemembered = false;
    std::map<std::int32_t, bool> FExpanded; // channel id -> expanded before the filter
    std::int32_t FCurrentChannel = -1;      // the current row before the filter: its channel
    int FCurrentArticle = -1;               // and its article row (-1: the channel row)
    bool FCurrentSelected = false;
};
