// The designed layout and menus of the main window, in twips (15 per pixel) as designed.
#pragma once

#include <QRect>

namespace gf::layout {

inline constexpr int kTwipsPerPixel = 15;

// A control's place in twips, relative to what holds it.
struct Place {
    int left, top, width, height;
    QRect pixels() const {
        return QRect(left / kTwipsPerPixel, top / kTwipsPerPixel, width / kTwipsPerPixel,
                     height / kTwipsPerPixel);
    }
};

inline constexpr int kClientWidth = 9255;
inline constexpr int kClientHeight = 7320;
// The Maps panel's legend and selected cell take a column of their own right of the map; every
// panel is that much wider, so the window's default client area is this wide.
inline constexpr int kLegendRoom = 3960;
inline constexpr int kDefaultClientWidth = kClientWidth + kLegendRoom;

// All three panels cover this rectangle of the window at its default size; one is shown at a
// time. A larger window gives them the extra room.
inline constexpr Place kPanel{120, 120, 9015 + kLegendRoom, 7095};

// Inside the Maps panel.
inline constexpr Place kMapList{120, 240, 1935, 6690};
inline constexpr Place kMapPicture{2160, 240, 6720, 6720};  // the scrollable map area
inline constexpr Place kMapLegend{9000, 240, 3840, 5520};
inline constexpr Place kCellInfo{9000, 6000, 3840, 930};
// Inside the Walls/Sprites panel.
inline constexpr Place kGroupList{120, 240, 1215, 6690};
inline constexpr Place kImageList{1440, 240, 615, 6690};
inline constexpr Place kPicture{2160, 240, 4815, 1695};
inline constexpr Place kCodesLabel{2160, 2400, 2775, 315};
inline constexpr Place kCodesView{2160, 2640, 4815, 2595};
// Below them, the shown image's details and the picture's zoom.
inline constexpr Place kImageDetails{2160, 5340, 6720, 600};
inline constexpr Place kZoomOutButton{2160, 6060, 480, 375};
inline constexpr Place kZoomInButton{2700, 6060, 480, 375};
inline constexpr Place kZoomFitButton{3240, 6060, 720, 375};
inline constexpr Place kZoomLabel{4080, 6090, 2400, 315};
// Inside the Sounds panel.
inline constexpr Place kSoundList{120, 240, 1335, 6690};
// Playing, the details and the waveform of the selected sound, in the free area right of the list.
inline constexpr Place kPlayButton{1560, 240, 1095, 375};
inline constexpr Place kStopButton{2760, 240, 1095, 375};
inline constexpr Place kSoundStatus{3960, 210, 8895, 450};
inline constexpr Place kSoundDetails{1560, 720, 11295, 3495};
inline constexpr Place kWaveformLabel{1560, 4320, 11295, 255};
inline constexpr Place kWaveform{1560, 4575, 11295, 2355};

// The panels in the order of the View menu: 0 Maps, 1 Walls/Sprites, 2 Sounds.
inline constexpr int kPanelCount = 3;
inline constexpr int kMapsPanel = 0;
inline constexpr int kImagesPanel = 1;
inline constexpr int kSoundsPanel = 2;
inline constexpr const char* kPanelCaptions[kPanelCount] = {"Maps", "Walls/Sprites", "Sounds"};
inline constexpr const char* kCodesCaption = "Codes of unknown meaning";

// What a control does with the room a panel has beyond its default size: each field is 0 or 1,
// the share of the extra width (X) or height (Y) by which it moves or grows.
struct Stretch {
    int moveX = 0, moveY = 0, growX = 0, growY = 0;
};
inline constexpr Stretch kGrowTall{0, 0, 0, 1};
inline constexpr Stretch kGrowBoth{0, 0, 1, 1};
inline constexpr Stretch kGrowWide{0, 0, 1, 0};
inline constexpr Stretch kMoveRightGrowTall{1, 0, 0, 1};
inline constexpr Stretch kMoveRightAndDown{1, 1, 0, 0};
inline constexpr Stretch kMoveDown{0, 1, 0, 0};

// The stretch of each control that has one: the map and the picture take the room, lists grow
// tall, and what sits right of or below them moves along.
struct PlaceStretch {
    const Place* place;
    Stretch stretch;
};
inline constexpr PlaceStretch kStretches[] = {
    {&kMapList, kGrowTall},         {&kMapPicture, kGrowBoth},   {&kMapLegend, kMoveRightGrowTall},
    {&kCellInfo, kMoveRightAndDown}, {&kGroupList, kGrowTall},    {&kImageList, kGrowTall},
    {&kPicture, kGrowBoth},         {&kCodesLabel, kMoveDown},   {&kCodesView, kMoveDown},
    {&kSoundList, kGrowTall},       {&kSoundStatus, kGrowWide},  {&kSoundDetails, kGrowWide},
    {&kWaveformLabel, kGrowWide},   {&kWaveform, kGrowBoth},
    {&kImageDetails, kMoveDown},    {&kZoomOutButton, kMoveDown}, {&kZoomInButton, kMoveDown},
    {&kZoomFitButton, kMoveDown},   {&kZoomLabel, kMoveDown},
};
inline constexpr Stretch stretchOf(const Place& place) {
    for (const PlaceStretch& s : kStretches)
        if (s.place == &place) return s.stretch;
    return {};
}

// A menu command: caption with its access key, and its shortcut ("" for none).
struct Command {
    const char* caption;
    const char* shortcut;
};

inline constexpr const char* kFileMenu = "&File";
inline constexpr Command kOpenCommand{"&Open", "Ctrl+O"};
inline constexpr Command kExportCommand{"&Export", ""};
inline constexpr Command kExportAllCommand{"Export All", ""};
inline constexpr Command kExitCommand{"E&xit", ""};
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
    {"Plane &0 Only", "Ctrl+Alt+0"}, {"&Plane 1 Only", "Ctrl+Alt+1"}, {"&Both Planes", "Ctrl+Alt+B"}};
inline constexpr Command kGridCommand{"&Grid", "Ctrl+G"};
// Ctrl+= is Ctrl++ without Shift on keyboards that put + over =.
inline constexpr Command kZoomInCommand{"Zoom &In", "Ctrl++"};
inline constexpr const char* kZoomInOtherShortcut = "Ctrl+=";
inline constexpr Command kZoomOutCommand{"Zoom &Out", "Ctrl+-"};
inline constexpr Command kActualSizeCommand{"&Actual Size", "Ctrl+0"};

// Map images the user saves: PNG first and by default, or BMP.
inline constexpr const char* kMapImageTitle = "Save Map Image";
inline constexpr const char* kMapImageFilter = "PNG Files (*.png);;Bitmap Files (*.bmp)";
inline constexpr const char* kMapImageDefaultExt = "png";

// The settings file keeps the window's place and size only once the user has changed its size.
inline constexpr const char* kWindowSection = "Window";
inline constexpr const char* kWindowLeftKey = "Left";
inline constexpr const char* kWindowTopKey = "Top";
inline constexpr const char* kWindowWidthKey = "Width";
inline constexpr const char* kWindowHeightKey = "Height";
inline constexpr const char* kWindowMaximizedKey = "Maximized";

}  // namespace gf::layout
