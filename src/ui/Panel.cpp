// The common part of the main window's panels: caption, columns and the plain font inside.
#include "ui/Panel.h"

#include <numeric>

#include <QSplitter>
#include <QVBoxLayout>

#include "ui/ItemList.h"

namespace gf {

namespace {

// Room between the frame and the columns, and between neighbouring columns (the handle).
constexpr QMargins kColumnMargins(5, 0, 7, 2);
constexpr int kHandleWidth = 7;

}  // namespace

Panel::Panel(const char* caption, PanelHost& host, QWidget* parent)
    : QGroupBox(QString::fromUtf8(caption), parent), host_(host), columns_(new QSplitter(Qt::Horizontal, this)) {
    // Only the caption is bold: the controls inside take the window's plain font.
    QFont plainFont = parent ? parent->font() : font();
    plainFont.setBold(false);
    QFont captionFont = plainFont;
    captionFont.setBold(true);
    setFont(captionFont);
    columns_->setObjectName(QStringLiteral("columns"));
    columns_->setFont(plainFont);
    columns_->setHandleWidth(kHandleWidth);
    // A column can be made narrow, never to nothing.
    columns_->setChildrenCollapsible(false);
    auto* frame = new QVBoxLayout(this);
    frame->setContentsMargins(kColumnMargins);
    frame->addWidget(columns_);
}

void Panel::addColumn(QWidget* column, int width, bool stretches) {
    columns_->addWidget(column);
    columns_->setStretchFactor(columns_->count() - 1, stretches ? 1 : 0);
    widths_.push_back(width);
    columns_->setSizes(QList<int>(widths_.begin(), widths_.end()));
}

void Panel::setOpeningWidth(int column, int width) {
    widths_.at(static_cast<size_t>(column)) = width;
    columns_->setSizes(QList<int>(widths_.begin(), widths_.end()));
}

QBoxLayout* Panel::addStackColumn(int width, bool stretches) {
    auto* column = new QWidget;
    auto* stack = new QVBoxLayout(column);
    stack->setContentsMargins(0, 0, 0, 0);
    addColumn(column, width, stretches);
    return stack;
}

QSize Panel::sizeForColumns(int contentHeight) const {
    ensurePolished();
    const int handles = columns_->count() > 1 ? (columns_->count() - 1) * columns_->handleWidth() : 0;
    const QSize content(std::accumulate(widths_.begin(), widths_.end(), 0) + handles, contentHeight);
    // The frame's own margins hold the caption.
    return content.grownBy(layout()->contentsMargins()).grownBy(contentsMargins());
}

void Panel::onSelect(ItemList& list, std::function<void()> handler) {
    list.onSelect = std::move(handler);
    list.runUserCommand = [this](const std::function<void()>& command) { host_.runCommand(command); };
}

}  // namespace gf
