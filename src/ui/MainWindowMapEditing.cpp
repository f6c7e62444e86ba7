// The window's map edit commands: the selection's Cut, Copy, Paste and Delete, Replace Codes, the
// Maps panel's edit mode, and adding and removing maps.
#include <QAction>
#include <QMenu>

#include "edit/EditedGame.h"
#include "edit/MapEditing.h"
#include "mapview/CodeSearch.h"
#include "ui/MainWindow.h"

namespace gf {

namespace {

// Fills the Edit menu with the map editing commands, keeps them enabled to match the Maps panel,
// and replaces one code by another in the map on show or the whole episode. The two build methods
// tie most actions to the panel or its tools, and the panel's signals lead back to
// updateMapEditCommands(). The selection commands must be built first, because that update uses
// them without a null check. A replacement is computed from the session's edits and handed to
// applyEdit(), which makes it one undoable step.
QAction* addEditCommand(QMenu* menu, const layout::Command& command) {
    QAction* action = menu->addAction(QString::fromUtf8(command.caption));
    if (command.shortcut[0] != '\0') action->setShortcut(QKeySequence(QString::fromUtf8(command.shortcut)));
    return action;
}

std::string cellsWillChange(int64_t count) {
    return std::to_string(count) + (count == 1 ? " cell will change." : " cells will change.");
}

}  // namespace

void MainWindow::buildSelectionCommands() {
    cutAction_ = addEditCommand(editMenu_, layout::kCutCommand);
    copyAction_ = addEditCommand(editMenu_, layout::kCopyCommand);
    pasteAction_ = addEditCommand(editMenu_, layout::kPasteCommand);
    deleteAction_ = addEditCommand(editMenu_, layout::kDeleteCommand);
    onTriggered(cutAction_, [this] { mapsPanel_->tools().cutSelection(); });
    onTriggered(copyAction_, [this] { mapsPanel_->tools().copySelection(); });
    onTriggered(pasteAction_, [this] { mapsPanel_->tools().paste(); });
    onTriggered(deleteAction_, [this] { mapsPanel_->tools().deleteSelection(); });
}

void MainWindow::buildMapEditCommands() {
    replaceCodesAction_ = addEditCommand(editMenu_, layout::kReplaceCodesCommand);
    onTriggered(replaceCodesAction_, [this] { replaceCodes(); });
    editMenu_->addSeparator();
    editMapsAction_ = addEditCommand(editMenu_, layout::kEditMapsCommand);
    editMapsAction_->setCheckable(true);
    // Qt flips a checkable action before it emits triggered(), so isChecked() is already the state
    // the user asked for.
    onTriggered(editMapsAction_, [this] { mapsPanel_->setEditing(editMapsAction_->isChecked()); });
    addMapAction_ = addEditCommand(editMenu_, layout::kAddMapCommand);
    addMapCopyAction_ = addEditCommand(editMenu_, layout::kAddMapCopyCommand);
    removeLastMapAction_ = addEditCommand(editMenu_, layout::kRemoveLastMapCommand);
    onTriggered(addMapAction_, [this] { mapsPanel_->addMap(false); });
    onTriggered(addMapCopyAction_, [this] { mapsPanel_->addMap(true); });
    onTriggered(removeLastMapAction_, [this] { mapsPanel_->removeLastMap(); });
    connect(mapsPanel_, &MapsPanel::editStateChanged, this, [this] { updateMapEditCommands(); });
    connect(mapsPanel_, &MapsPanel::mapShown, this, [this] { updateMapEditCommands(); });
    connect(mapsPanel_, &MapsPanel::mapsReplaced, this, [this] { updateMapEditCommands(); });
}

void MainWindow::updateMapEditCommands() {
    // This is the last action buildMapEditCommands() creates, so once it is set the others exist
    // too.
    if (removeLastMapAction_ == nullptr) return;
    const bool maps = controlsEnabled_ && currentPanel_ == layout::kMapsPanel && mapsPanel_->hasMap();
    // Each condition builds on the one before: without a map there is no editing, and without
    // editing the selection is not even asked for.
    const bool editing = maps && mapsPanel_->editing();
    const bool selected = editing && !mapsPanel_->tools().selection().isEmpty();
    editMapsAction_->setEnabled(maps);
    // The tick follows the panel, which may have changed its mode by itself. setChecked() does not
    // emit triggered().
    editMapsAction_->setChecked(mapsPanel_->editing());
    for (QAction* action : {cutAction_, copyAction_, deleteAction_}) action->setEnabled(selected);
    pasteAction_->setEnabled(editing && mapsPanel_->tools().hasClipboard());
    replaceCodesAction_->setEnabled(maps);
    addMapAction_->setEnabled(maps);
    addMapCopyAction_->setEnabled(maps);
    // An episode keeps at least one map: with two maps the command is enabled, with one it is not.
    removeLastMapAction_->setEnabled(maps && mapsPanel_->mapList().count() > 1);
}

void MainWindow::replaceCodes() {
    if (!mapsPanel_->hasMap()) return;
    // The local hides the member function of the same name from here on, hence the explicit this.
    const int32_t episode = this->episode().number;
    const int32_t map = mapsPanel_->shownMap();
    // The codes as typed, read as Find reads them, on the plane chosen.
    const auto replacement = [this, episode, map](const ReplaceCodesChoice& choice) {
        CodeReplacement r;
        r.episode = episode;
        // For every map, r.map is left as constructed; otherwise it names the map that was on show
        // when the command began.
        if (!choice.everyMap) r.map = map;
        r.planes = choice.plane == 1 ? EditPlanes::One : EditPlanes::Zero;
        r.from = static_cast<uint32_t>(singleCode(symbols(), choice.plane, choice.from));
        r.to = static_cast<uint32_t>(singleCode(symbols(), choice.plane, choice.to));
        return r;
    };
    // Built afresh at each call, so the preview's count and the final replacement both start from
    // the session's current edits.
    const auto editedGame = [this] { return EditedGame{game().folder, session().edits()}; };

    ReplaceCodesRequest request;
    const MapTools& tools = mapsPanel_->tools();
    request.start.plane = tools.planes() == EditPlanes::One ? 1 : 0;
    request.start.from = std::to_string(tools.brushCode(request.start.plane));
    request.mapName = mapsPanel_->mapList().item(map).text;
    // Captured by copy, so the preview holds its own copies of the two helpers, with the episode
    // and map numbers inside.
    request.preview = [=](const ReplaceCodesChoice& choice) {
        // An empty or all-space field finds no other character and gets this prompt, before any
        // attempt to read it as a code.
        if (choice.from.find_first_not_of(' ') == std::string::npos ||
            choice.to.find_first_not_of(' ') == std::string::npos)
            return ReplaceCodesPreview{false, "Type the code to replace and the code to put in its place."};
        try {
            const int64_t count = countReplacement(editedGame(), replacement(choice));
            // A count of 0 turns the first member false, just as a blank field or an error does.
            return ReplaceCodesPreview{count > 0, cellsWillChange(count)};
        } catch (const RuntimeError& error) {
            return ReplaceCodesPreview{false, error.description()};
        }
    };
    const std::optional<ReplaceCodesChoice> choice = services_->askReplaceCodes(this, request);
    if (!choice) return;
    BusyPointer busy(*services_);
    // The gf:: is needed because the member replaceCodes() hides the free function. The edits are
    // complete before applyEdit() runs, so an error thrown here leaves the session and its history
    // unchanged.
    const EditOutcome replaced = gf::replaceCodes(editedGame(), replacement(*choice));
    applyEdit(replaced.text, replaced.edits);
}

}  // namespace gf
