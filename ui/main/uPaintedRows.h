#pragma once
// The rows a view has painted since it last painted its whole viewport: a change of a row
// that is not among them is not on screen and needs no repaint. A row is known by its
// parent's handle (the index's internal pointer) and its row, never by an index that may
// outlive its node, so nothing is read through a stale handle. Rows that left the screen
// without a whole repaint stay in the set: they cost a needless repaint, never a missed one.

#include <QModelIndex>
#include <QRect>

#include <cstddef>
#include <vector>

class TPaintedRows {
public:
    // Past this many rows a whole repaint is cheaper than the lookups.
    static constexpr std::size_t MostRows = 2000;

    // Before a paint of the region given: a paint of the whole viewport starts afresh.
    void PaintStarts(const QRect& region, const QRect& viewport);
    void Painted(const QModelIndex& index);
    // Whether a row of first..last (one parent) may be on screen.
    bool Shows(const QModelIndex& first, const QModelIndex& last) const;
    bool Full() const { return FRows.size() >= MostRows; }

private:
    struct TRow {
        const void* Holder;
        int Row;
    };
    std::vector<TRow> FRows;
};
