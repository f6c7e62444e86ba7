// Edited pictures' colours as indices of the game's palette, where the palette holds a colour twice.
#include <gtest/gtest.h>

#include "modding/PaletteMapping.h"

namespace gf {
namespace {

// Entry i is (i, 0, 0), but entries 200 and 201 repeat 100's colour and 250 repeats 50's.
PaletteRgb palette() {
    PaletteRgb p{};
    for (size_t i = 0; i < 256; ++i) p[i] = {uint8_t(i), 0, 0};
    p[200] = p[201] = {100, 0, 0};
    p[250] = {50, 0, 0};
    return p;
}

DecodedPicture rgbRow(const std::vector<uint8_t>& reds) {
    DecodedPicture picture;
    picture.width = static_cast<int>(reds.size());
    picture.height = 1;
    for (uint8_t r : reds) picture.pixels.insert(picture.pixels.end(), {r, 0, 0});
    return picture;
}

TEST(PaletteMapping, AColourHeldTwiceKeepsTheIndexTheImageHadThereAndCountsTheRest) {
    struct Case {
        const char* what;
        std::vector<uint8_t> reds;
        const IndexedImage* before;
        Bytes indices;
        size_t duplicates;
    };
    const IndexedImage before{4, 1, {200, 201, 100, 7}};
    const IndexedImage otherSize{2, 1, {200, 201}};
    const std::vector<Case> cases = {
        // Pixels 0 to 2 are the colour of 100, 200 and 201: each keeps the index it had; pixel 3
        // is painted with it anew and takes the lowest, 100, counted.
        {"painted over a pixel of another colour", {100, 100, 100, 100}, &before, {200, 201, 100, 100}, 1},
        {"no image before: the lowest, every pixel counted", {100, 50, 100, 3}, nullptr, {100, 50, 100, 3}, 3},
        {"an image of another size tells nothing", {100, 100, 100, 100}, &otherSize, {100, 100, 100, 100}, 4},
        {"colours held once are never counted", {1, 2, 3, 4}, &before, {1, 2, 3, 4}, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const MappedImage mapped = mapToGamePalette(rgbRow(c.reds), palette(), c.before);
        EXPECT_EQ(mapped.image.pixels, c.indices);
        EXPECT_EQ(mapped.duplicatePixels, c.duplicates);
        EXPECT_EQ(mapped.inexactPixels, 0u);
    }
}

}  // namespace
}  // namespace gf
