// The designed layout and menus of the main window, in twips (15 per pixel) as designed.
#pragma once

#include <QRect>

namespace gf::layout {

inline constexpr int kTwipsPerPixel = 15;

// A control's place in twips, relative to what holds it.
struct Place {
    int left, top, width, height;
    QRect Pixels() const {
        return QRect(left / kTwipsPerPixel, top / kTwipsPerPixel, width / kTwipsPerPixel,
                     height / kTwipsPerPixel);
    }
};

inline constexpr int kClientWidth = 9255;
inline constexpr int kClientHeight = 7320;

// All three frames cover this rectangle of the window.
inline constexpr Place kFrame{120, 120, 9015, 7095};

// Inside fra(0), "Maps".
inline constexpr Place kLstMap{120, 240, 1935, 6690};
inline constexpr Place kPicMap{2160, 240, 6720, 6720};
// Inside fra(1), "Walls/Sprites".
inline constexpr Place kLstGroup{120, 240, 1215, 6690};
inline constexpr Place kLstImage{1440, 240, 615, 6690};
inline constexpr Place kPic{2160, 240, 4815, 1695};
inline constexpr Place kLbl{2160, 2400, 2775, 315};
inline constexpr Place kTxt{2160, 2640, 4815, 2595};
// Inside fra(2), "Sounds".
inline constexpr Place kLstSound{120, 240, 1335, 6690};

inline constexpr const char* kFrameCaptions[3] = {"Maps", "Walls/Sprites", "Sounds"};
inline constexpr const char* kCodesCaption = "Codes of unknown meaning";

// A menu command: caption with its access key, and its shortcut ("" for none).
struct Command {
    const char* caption;
    const char* shortcut;
};

inline constexpr const char* kFileMenu = "&File";
inline constexpr Command kFileOpen{"&Open", "Ctrl+O"};
inline constexpr Command kFileExport{"&Export", ""};
inline constexpr Command kFileExportAll{"Export All", ""};
inline constexpr Command kFileExit{"E&xit", ""};

inline constexpr const char* kViewMenu = "&View";
inline constexpr Command kViewEpisode[3] = {
    {"Episode &1", "Shift+Ctrl+F1"}, {"Episode &2", "Shift+Ctrl+F2"}, {"Episode &3", "Shift+Ctrl+F3"}};
inline constexpr Command kViewFrame[3] = {
    {"&Maps", "Ctrl+M"}, {"&Walls/Sprites", "Ctrl+W"}, {"&Sounds", "Ctrl+D"}};

}  // namespace gf::layout
