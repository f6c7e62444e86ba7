// The scene of the first-person view: the code images as columns, the colours from the palette.
#include "walkview/WalkScene.h"

#include <map>
#include <utility>

#include "base/RuntimeError.h"

namespace gf {

WalkTexture walkTexture(const IndexedImage& image, int transparent) {
    WalkTexture texture;
    texture.width = image.width;
    texture.height = image.height;
    texture.transparent = transparent;
    texture.columns.resize(static_cast<size_t>(image.width) * image.height);
    // Transposes row-major pixels into column-major ones. In an image 4 wide and 3 high, pixel (1,
    // 2) moves from index 2 * 4 + 1 = 9 to 1 * 3 + 2 = 5.
    for (int y = 0; y < image.height; ++y)
        for (int x = 0; x < image.width; ++x)
            texture.columns[static_cast<size_t>(x) * image.height + y] =
                image.pixels[static_cast<size_t>(y) * image.width + x];
    return texture;
}

WalkTextures walkTextures(const CodeImages& images, const EpisodeImageReader& read) {
    WalkTextures textures;
    // Codes often share an image (a door and a locked door): each is read once.
    std::map<std::pair<int32_t, int32_t>, IndexedImage> read_;
    // The pointer returned points into read_, whose nodes stay put when later images are inserted.
    auto imageOf = [&](const CodeImage& code) -> const IndexedImage* {
        const auto key = std::make_pair(code.group, code.image);
        auto it = read_.find(key);
        if (it == read_.end()) {
            IndexedImage image;
            try {
                image = read(code.group, code.image);
            } catch (const RuntimeError& error) {
                textures.unreadable.push_back("Group " + std::to_string(code.group) + ", image " +
                                              std::to_string(code.image) + ": " + error.description());
            }
            // A failed read is stored too, as the default-constructed image, so a second code with
            // the same key neither reads again nor adds another line to unreadable.
            it = read_.emplace(key, std::move(image)).first;
        }
        // An image with an empty side counts as none, which leaves the code's texture at width 0.
        return it->second.width > 0 && it->second.height > 0 ? &it->second : nullptr;
    };
    for (int code = 0; code < kCellCodes; ++code) {
        const size_t c = static_cast<size_t>(code);
        if (const auto& wall = images.of(0, code)) {
            // Set before the image is looked up, so a wall stays solid even when imageOf gives
            // nullptr.
            textures.solid[c] = true;
            if (const IndexedImage* image = imageOf(*wall)) textures.walls[c] = walkTexture(*image);
        }
        // Plane-1 code 0 is the empty overlay: never a sprite.
        if (const auto& sprite = images.of(1, code); sprite && code != 0) {
            if (const IndexedImage* image = imageOf(*sprite))
                textures.sprites[c] = walkTexture(*image, sprite->transparent ? *sprite->transparent : -1);
        }
    }
    return textures;
}

uint8_t nearestPaletteIndex(const Palette& palette, Colour colour) {
    int best = 0;
    long bestDistance = -1;
    for (int i = 0; i < 256; ++i) {
        const Colour entry = paletteColour(palette, static_cast<uint8_t>(i));
        const long dr = long{redOf(entry)} - redOf(colour), dg = long{greenOf(entry)} - greenOf(colour),
                   db = long{blueOf(entry)} - blueOf(colour);
        const long distance = dr * dr + dg * dg + db * db;
        // The -1 start lets entry 0 in whatever its distance. For (48, 48, 48), an entry (0, 0, 0)
        // scores 3 * 48 * 48 = 6912 and (64, 64, 64) scores 3 * 16 * 16 = 768, so the latter wins.
        // The strict comparison keeps the earlier entry on a tie.
        if (bestDistance < 0 || distance < bestDistance) {
            best = i;
            bestDistance = distance;
        }
    }
    return static_cast<uint8_t>(best);
}

WalkColours walkColours(const Palette& palette) {
    // The order must follow the fields of WalkColours: all three are uint8_t, so a swap would
    // still compile.
    return {nearestPaletteIndex(palette, kWalkCeilingColour), nearestPaletteIndex(palette, kWalkFloorColour),
            nearestPaletteIndex(palette, kWalkEdgeColour)};
}

WalkScene readWalkScene(const GameFolder& folder, const Episode& episode, const CodeImages& images,
                        const Palette& palette, int mapIndex) {
    WalkScene scene;
    // Read before the images, so an error here leaves the function before any image is read.
    scene.cells = readEpisodeMap(folder, episode, mapIndex);
    // The lambda borrows folder and episode by reference, which is enough because walkTextures
    // uses it only during the call.
    scene.textures = walkTextures(images, [&](int32_t group, int32_t image) {
        return readEpisodeImage(folder, episode, group, image);
    });
    scene.colours = walkColours(palette);
    return scene;
}

}  // namespace gf
