// Items drawn with their detail after their text.
#include "ui/ItemDetailDelegate.h"

namespace gf {

QString ItemDetailDelegate::shownText(const QModelIndex& index) {
    const QString text = index.data(Qt::DisplayRole).toString();
    const QString detail = index.data(kDetailRole).toString();
    return detail.isEmpty() ? text : text + QStringLiteral(" \u00b7 ") + detail;
}

void ItemDetailDelegate::initStyleOption(QStyleOptionViewItem* option, const QModelIndex& index) const {
    QStyledItemDelegate::initStyleOption(option, index);
    // The size hint comes from the same option, so the list makes room for the whole line.
    option->text = shownText(index);
}

}  // namespace gf
