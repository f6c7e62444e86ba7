// What the panels of the main window share: a bold caption over controls in the plain font.
#pragma once

#include <vector>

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

    // View > Zoom In, Zoom Out and Actual Size act on the picture of the panel on show; a panel
    // whose picture has no zoom says so and ignores them.
    virtual bool canZoom() const { return false; }
    virtual void zoomIn() {}
    virtual void zoomOut() {}
    virtual void resetZoom() {}

    // File > Export and File > Export All of the panel on show; a panel without them has them
    // disabled. exportSelected asks for a file and writes the selection; exportAllInto asks what
    // else it needs (a format) after the folder and returns the work the window runs with its
    // progress window, none when the user cancels.
    virtual bool canExport() const { return false; }
    virtual void exportSelected() {}
    virtual bool canExportAll() const { return false; }
    virtual ExportWork exportAllInto(const std::string& folder) {
        (void)folder;
        return {};
    }

    // Moves and sizes the controls for the panel's size now (also while it is hidden).
    void arrangeControls();

protected:
    // Puts a control of the panel at its designed place, in the plain font. When the panel is
    // larger than its default size, the control moves and grows by layout::stretchOf(where).
    void place(QWidget* control, const layout::Place& where);
    void resizeEvent(QResizeEvent* event) override;
    // Makes list's selections from the user run handler as a command of the window.
    void onSelect(ItemList& list, std::function<void()> handler);

    PanelHost& host_;

private:
    struct Placed {
        QWidget* control;
        QRect designed;
        layout::Stretch stretch;
    };
    void applyStretch(const Placed& placed) const;

    QFont plainFont_;
    std::vector<Placed> placed_;
};

}  // namespace gf
