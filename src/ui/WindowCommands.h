// The main window's panels in their order and its menus with their commands: captions, access keys,
// shortcuts. Each panel lays its controls out with Qt layouts of its own.
#pragma once

namespace gf::layout {

// The panels in the order of the View menu: 0 Maps, 1 Walls/Sprites, 2 Sounds.
inline constexpr int kPanelCount = 3;
inline constexpr int kMapsPanel = 0;
inline constexpr int kImagesPanel = 1;
inline constexpr int kSoundsPanel = 2;
inline constexpr const char* kPanelCaptions[kPanelCount] = {"Maps", "Walls/Sprites", "Sounds"};
inline constexpr const char* kCodesCaption = "Codes of unknown meaning";

// A menu command: caption with its access key, one no other command of its menu has, and its
// shortcut ("" for none).
struct Command {
    const char* caption;
    const char* shortcut;
};

inline constexpr const char* kFileMenu = "&File";
inline constexpr Command kOpenCommand{"&Open", "Ctrl+O"};
inline constexpr Command kExportCommand{"&Export", ""};
inline constexpr Command kExportAllCommand{"Export &All", ""};
inline constexpr Command kExitCommand{"E&xit", ""};
inline constexpr Command kUnpackCommand{"&Unpack for Editing...", ""};
inline constexpr Command kPackCommand{"&Pack into a New Game Folder...", ""};
inline constexpr Command kSaveGameCommand{"Save as &New Game Folder...", "Ctrl+Shift+S"};
inline constexpr Command kRevertCommand{"Re&vert All Edits", ""};
inline constexpr Command kSaveModPackageCommand{"Save Edits as &Mod Package...", ""};
inline constexpr Command kApplyModPackageCommand{"Appl&y Mod Package...", ""};
inline constexpr Command kSaveMapImageCommand{"Save Map &Image...", "Ctrl+S"};

inline constexpr const char* kViewMenu = "&View";
inline constexpr int kEpisodeCount = 3;
inline constexpr Command kEpisodeCommands[kEpisodeCount] = {
    {"Episode &1", "Shift+Ctrl+F1"}, {"Episode &2", "Shift+Ctrl+F2"}, {"Episode &3", "Shift+Ctrl+F3"}};
inline constexpr Command kPanelCommands[kPanelCount] = {
    {"&Maps", "Ctrl+M"}, {"&Walls/Sprites", "Ctrl+W"}, {"&Sounds", "Ctrl+D"}};
inline constexpr Command kPaletteCommand{"&Palette", ""};
// The planes the map shows, one of three, in this order: plane 0 alone, plane 1 alone, both.
inline constexpr int kPlaneChoiceCount = 3;
inline constexpr int kBothPlanes = 2;
inline constexpr Command kPlaneCommands[kPlaneChoiceCount] = {
    {"Plane &0 Only", "Ctrl+Alt+0"}, {"P&lane 1 Only", "Ctrl+Alt+1"}, {"&Both Planes", "Ctrl+Alt+B"}};
inline constexpr Command kGridCommand{"&Grid", "Ctrl+G"};
// The map drawn with the images the symbol file gives codes instead of their symbols.
inline constexpr Command kGameImagesCommand{"Gam&e Images", "Ctrl+I"};
// Ctrl+= is Ctrl++ without Shift on keyboards that put + over =.
inline constexpr Command kZoomInCommand{"Zoom &In", "Ctrl++"};
inline constexpr const char* kZoomInOtherShortcut = "Ctrl+=";
inline constexpr Command kZoomOutCommand{"Zoom &Out", "Ctrl+-"};
inline constexpr Command kActualSizeCommand{"&Actual Size", "Ctrl+0"};
inline constexpr Command kZoomToFitCommand{"Zoom to &Fit", "Ctrl+9"};
// The first-person view from the selected cell of the map on show.
inline constexpr Command kWalkCommand{"Wal&k From Here", "Ctrl+Return"};
inline constexpr const char* kWalkNeedsCell = "Select a cell of the map to walk from.";

// Between File and View.
inline constexpr const char* kEditMenu = "&Edit";
inline constexpr Command kFindCommand{"&Find...", "Ctrl+F"};
// The step's own text follows the caption: "Undo Fill 37 cells".
inline constexpr Command kUndoCommand{"&Undo", "Ctrl+Z"};
inline constexpr Command kRedoCommand{"&Redo", "Ctrl+Shift+Z"};
// The selection of the map being edited.
inline constexpr Command kCutCommand{"Cu&t", "Ctrl+X"};
inline constexpr Command kCopyCommand{"&Copy", "Ctrl+C"};
inline constexpr Command kPasteCommand{"&Paste", "Ctrl+V"};
inline constexpr Command kDeleteCommand{"&Delete", "Del"};
inline constexpr Command kReplaceCodesCommand{"Replace C&odes...", "Ctrl+H"};
// The Maps panel's edit mode, with its tools, and the maps of the episode.
inline constexpr Command kEditMapsCommand{"&Edit Maps", "Ctrl+E"};
inline constexpr Command kAddMapCommand{"Add E&mpty Map", ""};
inline constexpr Command kAddMapCopyCommand{"Add Cop&y of Map", ""};
inline constexpr Command kRemoveLastMapCommand{"Remove &Last Map", ""};

// Map images the user saves: PNG first and by default, or BMP.
inline constexpr const char* kMapImageTitle = "Save Map Image";
inline constexpr const char* kMapImageFilter = "PNG Files (*.png);;Bitmap Files (*.bmp)";
inline constexpr const char* kMapImageDefaultExt = "png";

}  // namespace gf::layout
