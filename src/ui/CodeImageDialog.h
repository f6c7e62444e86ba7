// The dialog that chooses the image a map code stands for: the episode's groups, the thumbnails
// of the group chosen, and on plane 1 the palette index its sprite leaves out.
#pragma once

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include <QImage>

#include "gamedata/ListItem.h"
#include "mapview/CodeImages.h"

class QWidget;

namespace gf {

struct CodeImageRequest {
    std::string title;  // "Image of Plane 1 Code 5 (Key)"
    int plane = 0;
    ListItems groups;   // the episode's listed groups ("Group n", data n)
    // The thumbnails of a group's images in order, each at most 64 x 64; an empty one for an image
    // that cannot be read.
    std::function<std::vector<QImage>(int32_t group)> thumbnails;
    std::optional<CodeImage> current;  // what the code stands for now, chosen at the start
};

// Shows the dialog over owner; the image chosen, or nothing when cancelled.
std::optional<CodeImage> askCodeImage(QWidget* owner, const CodeImageRequest& request);

}  // namespace gf
