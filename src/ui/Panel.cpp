// The common part of the main window's panels.
#include "ui/Panel.h"

#include <algorithm>

#include <QResizeEvent>

#include "ui/ItemList.h"

namespace gf {

Panel::Panel(const char* caption, PanelHost& host, QWidget* parent)
    : QGroupBox(QString::fromUtf8(caption), parent), host_(host), plainFont_(parent ? parent->font() : font()) {
    // Only the caption is bold: the controls inside take the window's plain font.
    QFont captionFont = plainFont_;
    plainFont_.setBold(false);
    captionFont.setBold(true);
    setFont(captionFont);
    setGeometry(layout::kPanel.pixels());
}

void Panel::place(QWidget* control, const layout::Place& where) {
    // The designed places were measured for a thinner caption: a control that would cover the
    // frame's top border moves below it, and gets shorter only when the frame has no room left.
    ensurePolished();
    const QRect inside = contentsRect();
    QRect at = where.pixels();
    if (at.top() < inside.top()) {
        at.moveTop(inside.top());
        if (at.bottom() > inside.bottom()) at.setBottom(inside.bottom());
    }
    placed_.push_back({control, at, layout::stretchOf(where)});
    applyStretch(placed_.back());
    control->setFont(plainFont_);
}

void Panel::applyStretch(const Placed& placed) const {
    const QSize designed = layout::kPanel.pixels().size();
    const int extraWidth = std::max(0, width() - designed.width());
    const int extraHeight = std::max(0, height() - designed.height());
    const layout::Stretch& s = placed.stretch;
    QRect r = placed.designed;
    r.translate(s.moveX * extraWidth, s.moveY * extraHeight);
    r.setSize(r.size() + QSize(s.growX * extraWidth, s.growY * extraHeight));
    placed.control->setGeometry(r);
}

void Panel::arrangeControls() {
    for (const Placed& placed : placed_) applyStretch(placed);
}

void Panel::resizeEvent(QResizeEvent* event) {
    QGroupBox::resizeEvent(event);
    arrangeControls();
}

void Panel::onSelect(ItemList& list, std::function<void()> handler) {
    list.onSelect = std::move(handler);
    list.runUserCommand = [this](const std::function<void()>& command) { host_.runCommand(command); };
}

}  // namespace gf
