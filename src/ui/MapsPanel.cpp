// The Maps panel's controls and its map selection.
#include "ui/MapsPanel.h"

#include <QListWidget>

namespace gf {

MapsPanel::MapsPanel(PanelHost& host, QWidget* parent)
    : Panel(layout::kPanelCaptions[layout::kMapsPanel], host, parent),
      mapList_(this),
      mapPicture_(new PictureBox(PictureBox::Scaling::None, this)) {
    mapList_.widget()->setObjectName(QStringLiteral("mapList"));
    place(mapList_.widget(), layout::kMapList);
    mapPicture_->setObjectName(QStringLiteral("mapPicture"));
    place(mapPicture_, layout::kMapPicture);
    onSelect(mapList_, [this] { selectMap(); });
}

void MapsPanel::listMaps(const ListItems& maps) {
    mapList_.setItems(maps);
    if (!maps.empty()) mapList_.select(0);
}

void MapsPanel::selectMap() {
    const int mapIndex = mapList_.selectedIndex();
    drawMap(host_.session(), mapIndex, host_.symbols(), mapSurface_);
    mapPicture_->setImage(toQImage(mapSurface_));
    emit mapShown(mapIndex);
}

void MapsPanel::clear() {
    mapPicture_->clearImage();
    mapList_.clear();
}

}  // namespace gf
