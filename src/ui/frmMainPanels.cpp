// The selection handlers of the Maps and Walls/Sprites panels.
#include "ui/frmMain.h"

#include <QPlainTextEdit>

#include "export/modExport.h"
#include "gamedata/ImageArchive.h"
#include "mapview/MapRenderer.h"
#include "picture/modPicture.h"

namespace gf {

namespace {

const ImageGroup& GroupAt(const GameState& state, int32_t group) {
    if (group < 0 || group >= kGroupCount)
        throw RuntimeError(ErrSubscriptOutOfRange, "Subscript out of range: image group " +
                                                       std::to_string(group) + " (groups are 0 to " +
                                                       std::to_string(kGroupCount - 1) + ").");
    return state.Groups[static_cast<size_t>(group)];
}

}  // namespace

void frmMain::lstGroup_Click() {
    lstImage->Clear();
    const ImageGroup& group = GroupAt(State, SelectedItemData(*lstGroup));
    for (size_t j = 0; j < group.Images.size(); ++j) lstImage->AddItem(std::to_string(j));
    if (lstImage->Count() > 0) lstImage->Select(0);
}

void frmMain::lstImage_Click() {
    // Until this image is shown, CurrentBitmap holds no image of the current selection (it may
    // hold one of the same numbers from another episode or folder).
    currentBitmapGroup_ = currentBitmapImage_ = -1;
    const int32_t g = SelectedItemData(*lstGroup);
    const int32_t j = lstImage->ListIndex();
    // Both the bitmap file image and its picture are made before anything shown changes, so a
    // failure leaves the panel as it was.
    Bytes bitmap = LoadImage(State, g, j);
    const std::unique_ptr<Picture> picture = BMPDataToPicture(bitmap);
    CurrentBitmap = std::move(bitmap);
    currentBitmapGroup_ = g;
    currentBitmapImage_ = j;
    pic->SetImage(picture->GetBitmap() ? BitmapToQImage(*picture->GetBitmap()) : QImage());
    pic->repaint();
    txt->setPlainText(QString::fromStdString(CodesText(GroupAt(State, g).Codes)));
}

void frmMain::lstMap_Click() {
    DrawMap(State, *lstMap, picMapSurface);
    ShowMapSurface();
}

}  // namespace gf
