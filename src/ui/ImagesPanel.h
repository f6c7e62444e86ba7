// The Walls/Sprites panel: image groups, their images, the picture of the one selected and the
// codes of its group. It keeps the bitmap file of the image on show for File > Export.
#pragma once

#include <cstdint>

#include "gamedata/FileSystem.h"
#include "gamedata/ListItem.h"
#include "ui/ItemList.h"
#include "ui/Panel.h"
#include "ui/PictureBox.h"

class QLabel;
class QPlainTextEdit;

namespace gf {

class ImagesPanel : public Panel {
    Q_OBJECT
public:
    ImagesPanel(PanelHost& host, QWidget* parent);

    ItemList& groupList() { return groupList_; }
    const ItemList& groupList() const { return groupList_; }
    ItemList& imageList() { return imageList_; }
    const ItemList& imageList() const { return imageList_; }
    PictureBox* picture() const { return picture_; }
    QLabel* codesLabel() const { return codesLabel_; }
    QPlainTextEdit* codesView() const { return codesView_; }

    // The bitmap file of the image last shown; kept when the panel is emptied.
    const Bytes& currentBitmap() const { return currentBitmap_; }

    // Lists the groups and selects the first, which lists its images and shows the first of them.
    void listGroups(const ListItems& groups);
    // Lists the selected group's images and selects the first, which shows it.
    void selectGroup();
    // Shows the selected image and its group's codes; after a failure the picture and the codes
    // box are empty, so that nothing of an earlier selection stays on show.
    void selectImage();

    // The group number of the selected group; error 9 when none is selected.
    int32_t selectedGroup() const;
    // The selected image's position in its group, or -1 when none is selected.
    int32_t selectedImage() const;
    // The bitmap file of image of group: the one on show when it is that image of the open
    // folder and episode, otherwise read now.
    Bytes bitmapFileOf(int32_t group, int32_t image) const;

    void clear() override;

signals:
    // An image has been read and shown: image of group.
    void imageShown(int group, int image);

private:
    ItemList groupList_;
    ItemList imageList_;
    PictureBox* picture_;
    QLabel* codesLabel_;
    QPlainTextEdit* codesView_;

    Bytes currentBitmap_;
    // The image currentBitmap_ holds (group, image), or -1 when it holds none.
    int32_t currentGroup_ = -1;
    int32_t currentImage_ = -1;
};

}  // namespace gf
