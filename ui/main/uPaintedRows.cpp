#include "ui/main/uPaintedRows.h"

#include <algorithm>

void TPaintedRows::PaintStarts(const QRect& region, const QRect& viewport)
{
    if (region.contains(viewport))
        FRows.clear();
}

void TPaintedRows::Painted(const QModelIndex& index)
{
    FRows.push_back({index.internalPointer(), index.row()});
}

bool TPaintedRows::Shows(const QModelIndex& first, const QModelIndex& last) const
{
    const void* holder = first.internalPointer();
    const int from = first.row();
    const int to = last.row();
    return std::any_of(FRows.begin(), FRows.end(),
                       [&](const TRow& row) { return row.Holder == holder && row.Row >= from && row.Row <= to; });
}
