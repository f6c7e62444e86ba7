// The Walls/Sprites panel's edits: an image replaced by a picture file, an image added after a
// group's last, a group added in an empty slot, a group's last image removed, its code bytes typed.
// Each is one step of the window's history.
#include "ui/ImagesPanel.h"

#include <QAction>
#include <QBoxLayout>
#include <QListWidget>
#include <QMenu>
#include <QToolButton>

#include "base/FileBytes.h"
#include "base/RuntimeError.h"
#include "edit/ImageEditing.h"
#include "modding/ItemImport.h"
#include "modding/ModLayout.h"
#include "session/SessionEdits.h"
#include "ui/UiServices.h"

namespace gf {

namespace {

// Qt splits the filters at each double semicolon and offers the first one to begin with, so PNG
// and BMP files show together until the user picks another.
constexpr const char* kPictureFilter =
    "Pictures (*.png *.bmp);;PNG Files (*.png);;Bitmap Files (*.bmp);;All Files (*)";
constexpr const char* kReplaceTitle = "Replace Image";
constexpr const char* kAddImageTitle = "Add Image";
constexpr const char* kAddGroupTitle = "Add Group";
constexpr const char* kCodesTitle = "Code Bytes";
const FileLimit kPictureFile = {kMaxItemFileBytes, "a picture for an image of the game"};

std::string fileNameOf(const std::string& path) { return toFsPath(path).filename().u8string(); }

// What the picture dialog says under the pictures of a file mapped to the game's palette.
std::string mappingText(const MappedImage& mapped, const std::string& file) {
    // Both sides are widened before the multiplication, so the product is formed as size_t. For a
    // 64 by 64 picture with 12 inexact pixels the text reads "12 of 4096 pixels changed colour".
    const size_t total = static_cast<size_t>(mapped.image.width) * static_cast<size_t>(mapped.image.height);
    std::string text = file + ": " + std::to_string(mapped.image.width) + " \u00d7 " +
                       std::to_string(mapped.image.height) + " pixels.\n";
    if (mapped.inexactPixels == 0)
        return text + "No pixel changed colour: every colour is one of the game's palette.";
    return text + std::to_string(mapped.inexactPixels) + " of " + std::to_string(total) +
           " pixels changed colour: the game's palette lacks their colours, so they were given the nearest.";
}

}  // namespace

// The lists and the picture must exist before this runs, since their context menus are filled here
// too. The button, the menu and the context menus share the same actions, so enabling one in
// updateEditCommands() enables it everywhere.
void ImagesPanel::buildEditCommands(QBoxLayout* row) {
    editButton_ = new QToolButton(this);
    editButton_->setObjectName(QStringLiteral("imageEditButton"));
    editButton_->setText(QStringLiteral("Edit"));
    editButton_->setToolTip(QStringLiteral("Replace, add or remove images and groups, edit the code bytes"));
    editButton_->setPopupMode(QToolButton::InstantPopup);
    editButton_->setToolButtonStyle(Qt::ToolButtonTextOnly);
    auto* menu = new QMenu(editButton_);
    // Captures by reference, which holds only while this function runs; the connected handler
    // therefore copies this and the member pointer. The action parameter is a reference to a
    // pointer, so each call fills in the panel's own field.
    const auto add = [&](QAction*& action, const char* caption, const char* name, void (ImagesPanel::*command)()) {
        action = menu->addAction(QString::fromUtf8(caption));
        action->setObjectName(QString::fromUtf8(name));
        // Running through the host means an error thrown anywhere in a command, such as the one
        // for a full directory in addGroup(), is reported there and the window goes on.
        connect(action, &QAction::triggered, this, [this, command] { host_.runCommand([this, command] { (this->*command)(); }); });
    };
    add(replaceImageAction_, "&Replace Image...", "replaceImage", &ImagesPanel::replaceImage);
    add(addImageAction_, "&Add Image...", "addImage", &ImagesPanel::addImage);
    add(removeImageAction_, "Re&move Last Image", "removeLastImage", &ImagesPanel::removeLastImage);
    menu->addSeparator();
    add(addGroupAction_, "Add &Group...", "addGroup", &ImagesPanel::addGroup);
    add(editCodesAction_, "Edit &Code Bytes...", "editCodes", &ImagesPanel::editCodes);
    editButton_->setMenu(menu);
    row->addWidget(editButton_);
    // The same commands on the lists' and the picture's context menus.
    for (QWidget* widget : {static_cast<QWidget*>(groupList_.widget()), static_cast<QWidget*>(imageList_.widget()),
                            static_cast<QWidget*>(picture_)}) {
        // With this policy Qt builds the context menu from the widget's own action list, so no
        // handler for the menu request is needed.
        widget->setContextMenuPolicy(Qt::ActionsContextMenu);
        widget->addActions(menu->actions());
    }
    updateEditCommands();
}

void ImagesPanel::updateEditCommands() {
    // The actions are made together with the button, so without it there is nothing to enable yet.
    if (editButton_ == nullptr) return;
    const bool group = groupList_.selectedIndex() >= 0;
    replaceImageAction_->setEnabled(group && imageList_.selectedIndex() >= 0);
    addImageAction_->setEnabled(group);
    removeImageAction_->setEnabled(group && imageList_.count() > 0);
    editCodesAction_->setEnabled(group);
    addGroupAction_->setEnabled(host_.session().isOpen());
}

// Returns nothing when either dialog is cancelled, and callers then make no edit. An empty before
// picture means there is nothing to compare with, as when adding.
std::optional<MappedImage> ImagesPanel::askPicture(const std::string& title, const RgbImage& before) {
    const std::string start = pictureFolder_.empty() ? host_.exportStartFolder() : pictureFolder_;
    const std::string path = host_.services().askOpenFileName(this, kPictureFilter, title, start);
    if (path.empty()) return std::nullopt;
    // Kept before the file is read, so the next question starts in this folder even if the picture
    // fails to load or is turned down.
    pictureFolder_ = toFsPath(path).parent_path().u8string();
    const std::string name = fileNameOf(path);
    const Bytes file = readFileBytes(path, kPictureFile);
    MappedImage mapped = importImage(file, path, gamePaletteOf(editedGameOf(host_.session())));
    // The mapped image is turned back into RGB through the game's palette, so the user judges the
    // colours the game will show and not those of the file.
    PictureRequest request{title, mappingText(mapped, name), before, toRgb(mapped.image, host_.game().palette)};
    if (!host_.services().askAcceptPicture(this, request)) return std::nullopt;
    return mapped;
}

void ImagesPanel::replaceImage() {
    const int32_t g = selectedGroup();
    const int32_t j = selectedImage();
    if (j < 0) return;
    const RgbImage before = toRgb(readEpisodeImage(host_.game().folder, host_.episode(), g, j), host_.game().palette);
    const std::optional<MappedImage> mapped = askPicture(kReplaceTitle, before);
    if (!mapped) return;
    // The gf:: is needed: the member function of the same name hides the free one inside the
    // class.
    const EditOutcome outcome = gf::replaceImage(editedGameOf(host_.session()), host_.episode().number, g, j, mapped->image);
    applyAndShow(outcome, g, j);
}

void ImagesPanel::addImage() {
    const int32_t g = selectedGroup();
    const std::optional<MappedImage> mapped = askPicture(kAddImageTitle, {});
    if (!mapped) return;
    const EditOutcome outcome = gf::addImage(editedGameOf(host_.session()), host_.episode().number, g, mapped->image);
    // The edit is not applied yet, so the old image count is the index of the new image: a group
    // holding images 0 to 4 has 5, and the added one becomes 5.
    applyAndShow(outcome, g, static_cast<int32_t>(host_.episode().groups[static_cast<size_t>(g)].images.size()));
}

void ImagesPanel::removeLastImage() {
    const int32_t g = selectedGroup();
    const EditOutcome outcome = gf::removeLastImage(editedGameOf(host_.session()), host_.episode().number, g);
    // Counted before the edit is applied, hence minus 2: of 5 images, index 3 is the last one
    // left. A group with a single image gives -1, which selects no image.
    const int32_t last = static_cast<int32_t>(host_.episode().groups[static_cast<size_t>(g)].images.size()) - 2;
    applyAndShow(outcome, g, last);
}

void ImagesPanel::addGroup() {
    // The empty emptySlots of the directory, the one after the selected group offered first.
    std::vector<int32_t> emptySlots;
    ChoiceRequest request{kAddGroupTitle, "The empty slot the new group goes into:", {}, 0};
    const int32_t after = groupList_.selectedIndex() >= 0 ? selectedGroup() : 0;
    for (int32_t g = 1; g < kGroupCount; ++g) {
        if (host_.episode().groups[static_cast<size_t>(g)].offset > 0) continue;
        // Each empty slot below the selected group moves the offer on to the slot after it. With
        // 3, 7 and 9 empty and group 5 selected, current ends at 1, which is group 7.
        if (g < after) request.current = static_cast<int>(emptySlots.size()) + 1;
        emptySlots.push_back(g);
        request.choices.push_back("Group " + std::to_string(g));
    }
    if (emptySlots.empty())
        throw RuntimeError(ErrorKind::BadValue, imageArchiveName(host_.episode().number) +
                                                    " has no empty slot: every group from 1 to " +
                                                    std::to_string(kGroupCount - 1) + " is in use.");
    // No empty slot follows the selected group, so the offer wraps to the first: with 3, 7 and 9
    // empty and group 12 selected, current reaches 3 and returns to 0.
    if (request.current >= static_cast<int>(emptySlots.size())) request.current = 0;
    const std::optional<int> chosen = host_.services().askChoice(this, request);
    if (!chosen || *chosen < 0 || *chosen >= static_cast<int>(emptySlots.size())) return;
    // The choices and emptySlots were filled in step, so the answer's position finds the group
    // number.
    const int32_t g = emptySlots[static_cast<size_t>(*chosen)];
    const std::optional<MappedImage> mapped = askPicture(kAddGroupTitle, {});
    if (!mapped) return;
    const EditOutcome outcome = gf::addGroup(editedGameOf(host_.session()), host_.episode().number, g, mapped->image);
    applyAndShow(outcome, g, 0);
}

void ImagesPanel::editCodes() {
    const int32_t g = selectedGroup();
    const ImageGroup& group = host_.episode().groups[static_cast<size_t>(g)];
    TextRequest request{kCodesTitle,
                        "The 90 code bytes of group " + std::to_string(g) +
                            " in hexadecimal. Byte 2 is the image count (" + std::to_string(group.images.size()) +
                            ") and stays so.",
                        codesText(group.codes)};
    const std::optional<std::string> text = host_.services().askText(this, request);
    if (!text) return;
    const EditOutcome outcome =
        setGroupCodes(editedGameOf(host_.session()), host_.episode().number, g, parseCodeBytes(*text));
    // The selected image is read before the edit is applied, so the same one is selected again
    // afterwards.
    applyAndShow(outcome, g, selectedImage());
}

// The edit goes first because group and image are positions in the edited game, and a new image
// can be selected only once it is there. If applying throws, neither the selection nor the status
// changes.
void ImagesPanel::applyAndShow(const EditOutcome& outcome, int32_t group, int32_t image) {
    host_.applyEdit(outcome.text, outcome.edits);
    selectGroupNumber(group, image);
    std::string status = outcome.text;
    for (const std::string& warning : outcome.warnings) status += " \u2014 " + warning;
    host_.showStatus(status);
}

}  // namespace gf
