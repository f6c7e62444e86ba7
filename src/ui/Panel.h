// What the panels of the main window share: a bold caption over columns of controls in the plain
// font, which the user can make wider or narrower by dragging the handles between them.
#pragma once

#include <functional>
#include <vector>

#include <QGroupBox>

#include "ui/PanelHost.h"
#include "ui/WindowCommands.h"

class QBoxLayout;
class QSplitter;

namespace gf {

class ItemList;

class Panel : public QGroupBox {
    Q_OBJECT
public:
    // A panel with caption; its columns are added by the panel that it is.
    Panel(const char* caption, PanelHost& host, QWidget* parent);

    // Empties the panel's lists and pictures.
    virtual void clear() = 0;

    // View > Zoom In, Zoom Out and Actual Size act on the picture of the panel on show; a panel
    // whose picture has no zoom says so and ignores them. Zoom to Fit likewise, for a panel whose
    // picture can be fitted to its box.
    virtual bool canZoom() const { return false; }
    virtual void zoomIn() {}
    virtual void zoomOut() {}
    virtual void resetZoom() {}
    // View > Zoom to Fit: the largest zoom at which the whole picture shows.
    virtual void zoomToFit() {}

    // Shows the game again after an edit, an undo or a redo (host.session() holds it), keeping
    // what is selected where it still exists.
    virtual void showEdits() {}

    // The list that takes the keys when the panel is shown: its first list unless it says otherwise.
    virtual QWidget* firstList() const;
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

    // The columns side by side, with the handles between them.
    QSplitter* columns() const { return columns_; }
    // The size of the whole panel when every column has the width it opens with and the columns
    // are contentHeight high.
    QSize sizeForColumns(int contentHeight) const;

protected:
    // Adds a column at the right: it opens width pixels wide, and when the panel grows, a column
    // that stretches shares the new room with the other stretching ones (the others keep their
    // width until the user drags a handle).
    void addColumn(QWidget* column, int width, bool stretches);
    // Changes the width column opens with.
    void setOpeningWidth(int column, int width);
    // A column of controls one under the other: add them to the layout returned.
    QBoxLayout* addStackColumn(int width, bool stretches);
    // Makes list's selections from the user run handler as a command of the window.
    void onSelect(ItemList& list, std::function<void()> handler);

    PanelHost& host_;

private:
    QSplitter* columns_;
    std::vector<int> widths_;
};

}  // namespace gf
