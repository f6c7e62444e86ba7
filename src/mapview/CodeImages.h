// Which image of the episode a map code stands for, as the symbol file's image sections give it:
// a plane-0 code with an image is a wall with that image on each face (a code without one is open
// floor); a plane-1 code with an image is a sprite standing in its cell.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "gamedata/ImageArchive.h"
#include "mapview/TileSource.h"

namespace gf {

class IniDocument;

struct CodeImage {
    int32_t group = 0;
    int32_t image = 0;
    std::optional<uint8_t> transparent;  // the palette index left out of a sprite; none for walls
};

inline bool operator==(const CodeImage& a, const CodeImage& b) {
    return a.group == b.group && a.image == b.image && a.transparent == b.transparent;
}
inline bool operator!=(const CodeImage& a, const CodeImage& b) { return !(a == b); }

// The images of both planes, by code; none for a code the file maps to no image.
struct CodeImages {
    std::array<std::array<std::optional<CodeImage>, kCellCodes>, 2> byPlane;

    const std::optional<CodeImage>& of(int plane, int code) const {
        return byPlane[static_cast<size_t>(plane)][static_cast<size_t>(code)];
    }
    std::optional<CodeImage>& of(int plane, int code) {
        return byPlane[static_cast<size_t>(plane)][static_cast<size_t>(code)];
    }
};

// The sections of the symbol file that give codes images, "Plane 0 Images" and "Plane 1 Images".
std::string codeImageSection(int plane);

// A key of an image section that gives no image, and why; the code stays unmapped. Not an error:
// the symbols of the file load all the same.
struct CodeImageProblem {
    int plane = 0;
    std::string key;     // as the file writes it
    std::string reason;  // "the value \"8\" needs two numbers: GROUP,IMAGE"
};

// "FILE, [Plane 1 Images] key 7: REASON".
std::string codeImageProblemText(const std::string& file, const CodeImageProblem& problem);

struct CodeImageSections {
    CodeImages images;
    std::vector<CodeImageProblem> problems;  // plane 0 first, each in the document's key order
};

// The image sections of a symbol file. A key is a code in decimal, as the symbol sections name
// codes; its value GROUP,IMAGE on plane 0 and GROUP,IMAGE[,TRANSPARENT] on plane 1, numbers in
// decimal (blanks around them are allowed), GROUP 1 to 511, IMAGE 0 to 254, TRANSPARENT 0 to
// 255. An empty value maps the code to no image; the first key of a name counts, as everywhere
// in the file. Anything else is a problem and leaves the code unmapped.
CodeImageSections readCodeImages(const IniDocument& ini);

// The images of images that groups (an episode's image directory) has: a mapped group must hold
// the mapped image. The others are left out, each with a problem.
CodeImages keepImagesOfEpisode(const CodeImages& images, const ImageDirectory& groups,
                               std::vector<CodeImageProblem>& problems);

// The value an image section holds for image: "GROUP,IMAGE" or "GROUP,IMAGE,TRANSPARENT".
std::string codeImageValue(const CodeImage& image);

}  // namespace gf
