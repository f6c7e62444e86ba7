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

// All three panels cover this rectangle of the window; one is shown at a time.
inline constexpr Place kPanel{120, 120, 9015, 7095};

// Inside the Maps panel.
inline constexpr Place kMapList{120, 240, 1935, 6690};
inline constexpr Place kMapPicture{2160, 240, 6720, 6720};
// Inside the Walls/Sprites panel.
inline constexpr Place kGroupList{120, 240, 1215, 6690};
inline constexpr Place kImageList{1440, 240, 615, 6690};
inline constexpr Place kPicture{2160, 240, 4815, 1695};
inline constexpr Place kCodesLabel{2160, 2400, 2775, 315};
inline constexpr Place kCodesView{2160, 2640, 4815, 2595};
// Inside the Sounds panel.
inline constexpr Place kSoundList{120, 240, 1335, 6690};

// The panels in the order of the View menu: 0 Maps, 1 Walls/Sprites, 2 Sounds.
inline constexpr int kPanelCount = 3;
inline constexpr int kMapsPanel = 0;
inline constexpr int kImagesPanel = 1;
inline constexpr int kSoundsPanel = 2;
inline constexpr const char* kPanelCaptions[kPanelCount] = {"Maps", "Walls/Sprites", "Sounds"};
inline constexpr const char* kCodesCaption = "Codes of unknown meaning";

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

inline constexpr const char* kViewMenu = "&View";
inline constexpr int kEpisodeCount = 3;
inline constexpr Command kEpisodeCommands[kEpisodeCount] = {
    {"Episode &1", "Shift+Ctrl+F1"}, {"Episode &2", "Shift+Ctrl+F2"}, {"Episode &3", "Shift+Ctrl+F3"}};
inline constexpr Command kPanelCommands[kPanelCount] = {
    {"&Maps", "Ctrl+M"}, {"&Walls/Sprites", "Ctrl+W"}, {"&Sounds", "Ctrl+D"}};

}  // namespace gf::layout
