// The Maps panel: the list of the episode's maps and the picture of the one selected.
#pragma once

#include "gamedata/ListItem.h"
#include "image/Image.h"
#include "mapview/MapRenderer.h"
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
    const RgbImage& mapSurface() const { return mapSurface_; }

    // Lists the maps and selects the first, which draws it.
    void listMaps(const ListItems& maps);
    // Reads and draws the selected map; a failure leaves the map on show as it was.
    void selectMap();
    void clear() override;

signals:
    // A map has been read and drawn: mapIndex is its position in the list.
    void mapShown(int mapIndex);

private:
    ItemList mapList_;
    PictureBox* mapPicture_;
    RgbImage mapSurface_{kMapPixels, kMapPixels};
};

}  // namespace gf
