// The Walls/Sprites panel: image groups (with a filter box), their images as thumbnails, the
// picture of the one selected and the codes of its group. It keeps the bitmap file of the image
// on show for File > Export.
#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <vector>

#include <optional>
#include <string>

#include "edit/EditedGame.h"
#include "edit/GameEdits.h"
#include "modding/PaletteMapping.h"
#include "export/Export.h"
#include "base/FileSystem.h"
#include "gamedata/ListItem.h"
#include "ui/ItemList.h"
#include "ui/Panel.h"
#include "ui/GroupFilter.h"
#include "ui/ImageView.h"

class QAction;
class QBoxLayout;
class QLabel;
class QLineEdit;
class QToolButton;
class QPlainTextEdit;
class QPushButton;

namespace gf {

class ImagesPanel : public Panel {
    Q_OBJECT
public:
    ImagesPanel(PanelHost& host, QWidget* parent);

    QWidget* firstList() const override;
    ItemList& groupList() { return groupList_; }
    const ItemList& groupList() const { return groupList_; }
    // The filter box over the group list: it hides the groups that do not pass (groupPassesFilter).
    QLineEdit* groupFilter() const { return groupFilter_; }
    // The images of the selected group, each a thumbnail of at most kThumbnailSide pixels a side
    // over its index.
    static constexpr int kThumbnailSide = 64;
    ItemList& imageList() { return imageList_; }
    const ItemList& imageList() const { return imageList_; }
    ImageView* picture() const { return picture_; }
    QLabel* codesLabel() const { return codesLabel_; }
    QPlainTextEdit* codesView() const { return codesView_; }
    // "Group 7, image 2: 64 x 64 pixels" and "data offset 4106, extra values 0 and 5" (two lines)
    // of the image on show.
    QLabel* detailsLabel() const { return detailsLabel_; }
    QLabel* zoomLabel() const { return zoomLabel_; }
    QPushButton* zoomInButton() const { return zoomInButton_; }
    QPushButton* zoomOutButton() const { return zoomOutButton_; }
    QPushButton* zoomFitButton() const { return zoomFitButton_; }

    // The picture's zoom: 0 the whole factor that fits (as at start), else that whole factor.
    // Kept for the run, whatever image is shown. Also View > Zoom In, Zoom Out, Actual Size
    // (resetZoom: 1x), Zoom to Fit (fitting again) and Ctrl+wheel over the picture.
    int zoom() const { return picture_->zoom(); }
    bool canZoom() const override { return true; }
    void zoomIn() override;
    void zoomOut() override;
    void resetZoom() override { setZoom(1); }
    void zoomToFit() override;

    // The bitmap file of the image last shown; kept when the panel is emptied.
    const Bytes& currentBitmap() const { return currentBitmap_; }

    // Lists the groups, each with its image count and first image's size beside its name, empties
    // the filter box and selects the first group, which lists its images and shows the first.
    void listGroups(const ListItems& groups);
    // After an edit, an undo or a redo: the groups read again, the group and image on show kept
    // where they still are.
    void showEdits() override;
    // Selects group (and its image, when it has it), as a click would.
    void selectGroupNumber(int32_t group, int32_t image);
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
    // The file image of image of group in format: bitmapFileOf's for a bitmap, a PNG read now.
    Bytes imageFileOf(int32_t group, int32_t image, ImageFormat format) const;

    void clear() override;

    // The edit commands (the Edit button's menu and the image strip's context menu): each asks
    // what it needs through the window's services and is one step of the history.
    // Replace Image...: a PNG or bitmap file in place of the selected image, its colours mapped to
    // the game's palette, shown with the count of pixels that changed colour to be accepted.
    void replaceImage();
    // Add Image...: a picture after the group's last image.
    void addImage();
    // Remove Last Image: the group's last image; a group's only image takes the group with it.
    void removeLastImage();
    // Add Group...: an empty slot chosen from a list, then the picture of its first image.
    void addGroup();
    // Edit Code Bytes...: the group's 90 code bytes typed in hexadecimal.
    void editCodes();
    QToolButton* editButton() const { return editButton_; }
    QAction* replaceImageAction() const { return replaceImageAction_; }
    QAction* addImageAction() const { return addImageAction_; }
    QAction* removeImageAction() const { return removeImageAction_; }
    QAction* addGroupAction() const { return addGroupAction_; }
    QAction* editCodesAction() const { return editCodesAction_; }

    // File > Export: the selected image as a bitmap or PNG, or the selected entry as stored or as
    // a wave file; File > Export All: every file of the panel, after a question of the form.
    bool canExport() const override { return true; }
    void exportSelected() override;
    bool canExportAll() const override { return true; }
    ExportWork exportAllInto(const std::string& folder) override;

signals:
    // An image has been read and shown: image of group.
    void imageShown(int group, int image);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void buildEditCommands(QBoxLayout* row);
    // The edit commands enabled for what is selected.
    void updateEditCommands();
    // Asks for a picture file, maps it to the game's palette and shows it beside before to be
    // accepted; nothing when the user cancels or refuses.
    std::optional<MappedImage> askPicture(const std::string& title, const RgbImage& before);
    // Takes outcome as one step, then shows image of group and says what was done.
    void applyAndShow(const EditOutcome& outcome, int32_t group, int32_t image);

    // Fills the group list and its summaries; selects nothing.
    void fillGroups(const ListItems& groups);
    // Hides the groups the filter's text does not pass.
    void applyGroupFilter();
    // The filter's text changed: hides what it does not pass; when that hides the group on show,
    // the first group that passes is shown, or nothing.
    void filterGroups();

    QLineEdit* groupFilter_;
    ItemList groupList_;
    std::vector<GroupSummary> groupSummaries_;  // one per group list row
    ItemList imageList_;
    ImageView* picture_;
    QLabel* codesLabel_;
    QPlainTextEdit* codesView_;
    QLabel* detailsLabel_;
    QPushButton* zoomOutButton_;
    QPushButton* zoomInButton_;
    QPushButton* zoomFitButton_;
    QLabel* zoomLabel_;
    QToolButton* editButton_ = nullptr;
    QAction* replaceImageAction_ = nullptr;
    QAction* addImageAction_ = nullptr;
    QAction* removeImageAction_ = nullptr;
    QAction* addGroupAction_ = nullptr;
    QAction* editCodesAction_ = nullptr;
    std::string pictureFolder_;  // where the last picture file came from

    // The factor the picture is drawn at now: the zoom, or the one fitting gives (0 when fitting
    // reduces the image).
    int shownFactor() const;
    // The factor fitting gives the image on show; 0 when it reduces it.
    int fitFactor() const;
    void setZoom(int zoom);
    // The zoom label and buttons for the zoom and the picture's size now.
    void showZoom();

    // The group edits the list was read with: an edit that leaves them reads nothing again.
    std::map<EpisodeItem, std::shared_ptr<const GroupContent>> shownGroupEdits_;
    Bytes currentBitmap_;
    // The image currentBitmap_ holds (group, image), or -1 when it holds none.
    int32_t currentGroup_ = -1;
    int32_t currentImage_ = -1;
};

}  // namespace gf
