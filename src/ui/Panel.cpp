// The common part of the main window's panels.
#include "ui/Panel.h"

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
    control->setGeometry(where.pixels());
    control->setFont(plainFont_);
}

void Panel::onSelect(ItemList& list, std::function<void()> handler) {
    list.onSelect = std::move(handler);
    list.runUserCommand = [this](const std::function<void()>& command) { host_.runCommand(command); };
}

}  // namespace gf
