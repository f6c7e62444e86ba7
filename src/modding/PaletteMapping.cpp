// Palette mapping with one look-up table per picture palette and a cache of RGB colours met.
#include "modding/PaletteMapping.h"

#include <unordered_map>

#include "base/ByteSource.h"
#include "gamedata/GameFolder.h"
#include "gamedata/PaletteFiles.h"

namespace gf {

namespace {

using Rgb3 = std::array<uint8_t, 3>;

// The lowest index of an equal colour, or the nearest.
struct Nearest {
    uint8_t index = 0;
    bool exact = false;
};

// A distance of -1 means that no entry has been looked at yet. The strict comparison keeps the
// lowest index among equals, and a distance of 0 ends the search. For the colour 10, 10, 10 an
// entry 0, 0, 0 is 300 away and an entry 12, 10, 10 is 4 away, so the second wins with exact
// false.
Nearest nearestIndex(const PaletteRgb& palette, const Rgb3& c) {
    Nearest best;
    long bestDistance = -1;
    for (size_t i = 0; i < 256; ++i) {
        const long dr = long{palette[i][0]} - c[0], dg = long{palette[i][1]} - c[1], db = long{palette[i][2]} - c[2];
        const long d = dr * dr + dg * dg + db * db;
        if (bestDistance < 0 || d < bestDistance) {
            bestDistance = d;
            best.index = static_cast<uint8_t>(i);
        }
        if (d == 0) break;
    }
    best.exact = bestDistance == 0;
    return best;
}

}  // namespace

// The pixels of a colour the palette holds more than once: an index of the same colour that
// before has at the place is kept, else the lowest stays and the pixel is counted.
void settleDuplicates(MappedImage& out, const PaletteRgb& palette, const IndexedImage* before) {
    std::array<bool, 256> duplicated{};
    for (size_t i = 0; i < 256; ++i)
        for (size_t j = 0; j < i; ++j)
            if (palette[i] == palette[j]) duplicated[i] = duplicated[j] = true;
    const bool sameSize = before != nullptr && before->width == out.image.width && before->height == out.image.height &&
                          before->pixels.size() == out.image.pixels.size();
    for (size_t i = 0; i < out.image.pixels.size(); ++i) {
        uint8_t& index = out.image.pixels[i];
        if (!duplicated[index]) continue;
        if (sameSize && palette[before->pixels[i]] == palette[index]) {
            index = before->pixels[i];
            continue;
        }
        ++out.duplicatePixels;
    }
}

MappedImage mapToGamePalette(const DecodedPicture& picture, const PaletteRgb& palette, const IndexedImage* before) {
    MappedImage out;
    out.image.width = picture.width;
    out.image.height = picture.height;
    const size_t count = static_cast<size_t>(picture.width) * static_cast<size_t>(picture.height);
    out.image.pixels.resize(count);
    if (picture.indexed) {
        bool same = picture.palette.size() <= 256;
        for (size_t i = 0; same && i < picture.palette.size(); ++i) same = picture.palette[i] == palette[i];
        if (same) {
            out.image.pixels = picture.pixels;
            return out;
        }
        std::vector<Nearest> table;
        for (const Rgb3& c : picture.palette) table.push_back(nearestIndex(palette, c));
        for (size_t i = 0; i < count; ++i) {
            const Nearest& n = table[picture.pixels[i]];
            out.image.pixels[i] = n.index;
            if (!n.exact) ++out.inexactPixels;
        }
        settleDuplicates(out, palette, before);
        return out;
    }
    std::unordered_map<uint32_t, Nearest> seen;
    for (size_t i = 0; i < count; ++i) {
        const Rgb3 c{picture.pixels[3 * i], picture.pixels[3 * i + 1], picture.pixels[3 * i + 2]};
        const uint32_t key = uint32_t{c[0]} << 16 | uint32_t{c[1]} << 8 | c[2];
        auto it = seen.find(key);
        if (it == seen.end()) it = seen.emplace(key, nearestIndex(palette, c)).first;
        out.image.pixels[i] = it->second.index;
        if (!it->second.exact) ++out.inexactPixels;
    }
    settleDuplicates(out, palette, before);
    return out;
}

PaletteRgb gamePaletteRgb(const Bytes& paletteFile) {
    // The game's reader keeps each colour blue first, as a bitmap colour table does.
    const Palette palette = readPalette(MemorySource(paletteFile, kPaletteFile));
    PaletteRgb rgb{};
    for (size_t i = 0; i < rgb.size(); ++i) rgb[i] = {palette[i][2], palette[i][1], palette[i][0]};
    return rgb;
}

}  // namespace gf
