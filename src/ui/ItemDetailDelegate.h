// A list item delegate that shows an item's text followed by a detail ("Group 12 · 3 × 64×64"),
// so that the item's own text stays what the list holds and reports.
#pragma once

#include <QStyledItemDelegate>

namespace gf {

class ItemDetailDelegate : public QStyledItemDelegate {
    Q_OBJECT
public:
    // The role an item keeps its detail text under.
    static constexpr int kDetailRole = Qt::UserRole + 1;

    using QStyledItemDelegate::QStyledItemDelegate;

    // The line an item shows: its text, and " · " and its detail when it has one.
    static QString shownText(const QModelIndex& index);

protected:
    void initStyleOption(QStyleOptionViewItem* option, const QModelIndex& index) const override;
};

}  // namespace gf
