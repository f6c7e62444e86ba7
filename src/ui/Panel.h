// What the panels of the main window share: a bold caption over controls in the plain font.
#pragma once

#include <QGroupBox>

#include "ui/PanelHost.h"
#include "ui/WindowLayout.h"

namespace gf {

class ItemList;

class Panel : public QGroupBox {
    Q_OBJECT
public:
    // A panel with caption, placed where every panel sits.
    Panel(const char* caption, PanelHost& host, QWidget* parent);

    // Empties the panel's lists and pictures.
    virtual void clear() = 0;

protected:
    // Puts a control of the panel at its designed place, in the plain font.
    void place(QWidget* control, const layout::Place& where);
    // Makes list's selections from the user run handler as a command of the window.
    void onSelect(ItemList& list, std::function<void()> handler);

    PanelHost& host_;

private:
    QFont plainFont_;
};

}  // namespace gf
