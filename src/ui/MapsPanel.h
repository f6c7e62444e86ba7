// The Maps panel: the list of the episode's maps and the picture of the one selected.
#pragma once

#include "mapview/MapRenderer.h"
#include "picture/Raster.h"
#include "ui/ItemList.h"
#include "ui/Panel.h"
#include "ui/PictureBox.h"

namespace gf {

class MapsPanel : public Panel {
    Q_OBJECT
public:
    MapsPanel(PanelHost& host, QWidget* parent);

    ItemList& mapList() { return mapList_; }
    const ItemList& mapList() const { return mapList_; }
    PictureBox* mapPicture() const { return mapPicture_; }
    // The drawing mapPicture shows.
    const Bitmap& mapSurface() const { return mapSurface_; }

    // Reads and draws the selected map; a failure leaves the map on show as it was.
    void selectMap();
    void clear() override;

private:
    ItemList mapList_;
    PictureBox* mapPicture_;
    Bitmap mapSurface_{kMapPixels, kMapPixels, false};
};

}  // namespace gf
