// The TMX reader over pugixml; layer data decoded with zlib and zstd.
#include "modding/TmxReader.h"

#include <pugixml.hpp>
#include <zlib.h>
#include <zstd.h>

#include <algorithm>
#include <array>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "base/RuntimeError.h"
#include "mapview/SymbolSet.h"

namespace gf {

namespace {

// Turns the text of a Tiled map into the game's 64 x 64 cells, the plane-0 symbol code in the low
// byte of each and the plane-1 code in the high byte. readTmxMapNoting checks the map's size,
// learns which tile numbers belong to which plane, picks out the two layers and has layerGids
// decode each into tile numbers (gids). These become codes by subtracting their tileset's first
// number. What cannot become a cell ends the run through fail; differences that leave the cells as
// they are become notes in ignored.
constexpr size_t kLayerBytes = 4 * kMapCellCount;
// Tiled keeps these in the top four bits of a gid: 0x80000005 is tile 5 mirrored left to right.
constexpr uint32_t kFlipFlags = 0xF0000000u;  // horizontal, vertical, diagonal flips and hex rotation

// Throws, so the code after a failed check may rely on what was checked.
[[noreturn]] void fail(ErrorKind kind, const std::string& name, const std::string& what) {
    throw RuntimeError(kind, name + ": " + what);
}

// Columns and rows count from 0: cell 200 is column 8, row 3.
std::string cellText(int plane, size_t i) {
    return "column " + std::to_string(i % kMapSide) + ", row " + std::to_string(i / kMapSide) + " of Plane " +
           std::to_string(plane);
}

// A whole decimal number of at most 10 digits; false for anything else.
bool parseUnsigned(const char* text, size_t length, uint64_t& value) {
    // Ten digits cannot overflow 64 bits but can exceed 32, so callers that need a 32-bit number
    // test for that themselves. An empty text, a sign or a blank is refused.
    if (length == 0 || length > 10) return false;
    value = 0;
    for (size_t i = 0; i < length; ++i) {
        if (text[i] < '0' || text[i] > '9') return false;
        value = value * 10 + static_cast<uint64_t>(text[i] - '0');
    }
    return true;
}

// A missing attribute, an empty one and one that is no plain decimal number all raise the same
// error; where names the element in it.
uint64_t attributeNumber(const pugi::xml_node& node, const char* attribute, const std::string& name,
                         const std::string& where) {
    const pugi::xml_attribute a = node.attribute(attribute);
    uint64_t value = 0;
    // pugixml gives "" for a missing attribute, so strlen has a string to read even then.
    const char* text = a.value();
    if (!a || !parseUnsigned(text, std::strlen(text), value))
        fail(ErrorKind::Unsupported, name, where + " has no whole number " + attribute + ".");
    return value;
}

bool isBlank(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r'; }

// Numbers may be parted by a comma, blanks or both, and a comma after the last one is accepted. A
// short list is returned as it is; the caller compares the count with 4096.
std::vector<uint32_t> csvGids(const char* text, int plane, const std::string& name) {
    std::vector<uint32_t> gids;
    gids.reserve(kMapCellCount);
    const char* p = text;
    while (true) {
        while (isBlank(*p)) ++p;
        if (*p == '\0') break;
        const char* start = p;
        while (*p != '\0' && *p != ',' && !isBlank(*p)) ++p;
        uint64_t value = 0;
        // Ten digits reach 9999999999, so 4294967296 and above are turned away here before the
        // cast would cut them. Flip bits still pass and are refused cell by cell later.
        if (!parseUnsigned(start, static_cast<size_t>(p - start), value) || value > 0xFFFFFFFFu)
            fail(ErrorKind::Unsupported, name, "the csv data of Plane " + std::to_string(plane) + " holds \"" +
                                                   std::string(start, std::min<size_t>(p - start, 20)) +
                                                   "\", which is no tile number.");
        // Tested before adding, so an overlong list stops at its 4097th number.
        if (gids.size() == kMapCellCount)
            fail(ErrorKind::BadValue, name, "Plane " + std::to_string(plane) + " holds more than 4096 cells.");
        gids.push_back(static_cast<uint32_t>(value));
        while (isBlank(*p)) ++p;
        // One comma at most is taken: in "1,,2" the second is left over, the next number starts
        // and ends on it, and its zero length raises the error above.
        if (*p == ',') ++p;
    }
    return gids;
}

// '=' gives -1 like any foreign character, so decodeBase64 has to deal with padding before it
// asks.
int base64Value(char c) {
    if (c >= 'A' && c <= 'Z') return c - 'A';
    if (c >= 'a' && c <= 'z') return c - 'a' + 26;
    if (c >= '0' && c <= '9') return c - '0' + 52;
    if (c == '+') return 62;
    if (c == '/') return 63;
    return -1;
}

// Gathers four characters of 6 bits into 24 bits and writes them as three bytes, highest first:
// "AQID" has the values 0, 16, 8, 3, which make 0x010203 and so the bytes 1, 2, 3. Blanks are
// skipped wherever they stand.
std::vector<uint8_t> decodeBase64(const char* text, int plane, const std::string& name) {
    std::vector<uint8_t> out;
    uint32_t bits = 0;
    int count = 0;
    bool padding = false;
    for (const char* p = text; *p != '\0'; ++p) {
        if (isBlank(*p)) continue;
        if (*p == '=') {
            // After the first '=', blanks and further '=' may follow; another digit is an error.
            // How many '=' there are is not checked.
            padding = true;
            continue;
        }
        const int v = base64Value(*p);
        if (v < 0 || padding)
            fail(ErrorKind::Unsupported, name, "the base64 data of Plane " + std::to_string(plane) + " is damaged.");
        bits = (bits << 6) | static_cast<uint32_t>(v);
        if (++count == 4) {
            out.push_back(static_cast<uint8_t>(bits >> 16));
            out.push_back(static_cast<uint8_t>(bits >> 8));
            out.push_back(static_cast<uint8_t>(bits));
            bits = 0;
            count = 0;
        }
    }
    // One character left over carries 6 bits, too few for a byte, so the text was cut short.
    if (count == 1) fail(ErrorKind::Unsupported, name, "the base64 data of Plane " + std::to_string(plane) + " is damaged.");
    // Two characters hold 12 bits, one byte and 4 spare bits; three hold 18, two bytes and 2
    // spare. The shifts drop the spare ones: "AQ" gives 16, and 16 >> 4 is the byte 1.
    if (count == 2) out.push_back(static_cast<uint8_t>(bits >> 4));
    if (count == 3) {
        out.push_back(static_cast<uint8_t>(bits >> 10));
        out.push_back(static_cast<uint8_t>(bits >> 2));
    }
    return out;
}

// zlib (windowBits 15) or gzip (31) data that must give exactly one layer of gids.
std::vector<uint8_t> inflateLayer(const std::vector<uint8_t>& in, int windowBits, int plane, const std::string& name) {
    // One byte more than a layer's 16384, so data that is too long shows itself by filling the
    // spare byte.
    std::vector<uint8_t> out(kLayerBytes + 1);
    z_stream z{};
    if (inflateInit2(&z, windowBits) != Z_OK) fail(ErrorKind::Device, name, "zlib could not start.");
    // zlib declares its input pointer without const, but inflate does not write through it.
    z.next_in = const_cast<Bytef*>(in.data());
    z.avail_in = static_cast<uInt>(in.size());
    z.next_out = out.data();
    z.avail_out = static_cast<uInt>(out.size());
    // Z_FINISH asks for the whole stream in one call: Z_STREAM_END when it ended within the
    // buffer, Z_BUF_ERROR when input or room ran out first.
    const int result = inflate(&z, Z_FINISH);
    const size_t produced = out.size() - z.avail_out;
    // Frees zlib's state before the check below, which may throw. The byte count was taken from z
    // just before.
    inflateEnd(&z);
    // A full buffer is let through although the stream did not end: its 16385 bytes then fail
    // layerGids' size check, which reports a wrong size instead of damage.
    if (result != Z_STREAM_END && !(result == Z_BUF_ERROR && produced == out.size()))
        fail(ErrorKind::Unsupported, name, "the compressed data of Plane " + std::to_string(plane) + " is damaged.");
    out.resize(produced);
    return out;
}

// Leaves the same spare byte as inflateLayer, so a result of 16385 bytes reaches the caller's size
// check. Data that needs still more room comes back from zstd as an error.
std::vector<uint8_t> unzstdLayer(const std::vector<uint8_t>& in, int plane, const std::string& name) {
    std::vector<uint8_t> out(kLayerBytes + 1);
    const size_t produced = ZSTD_decompress(out.data(), out.size(), in.data(), in.size());
    // zstd returns an error code in the same number as the size, so this must be asked before
    // produced is used as a length.
    if (ZSTD_isError(produced))
        fail(ErrorKind::Unsupported, name, "the zstd data of Plane " + std::to_string(plane) + " is damaged (" +
                                               ZSTD_getErrorName(produced) + ").");
    out.resize(produced);
    return out;
}

// Reads a layer in any of three forms: tile elements, csv text, or base64 text that may be
// compressed. The result can hold fewer than 4096 gids but not more; the caller insists on the
// exact count.
std::vector<uint32_t> layerGids(const pugi::xml_node& layer, int plane, const std::string& name) {
    const pugi::xml_node data = layer.child("data");
    if (!data) fail(ErrorKind::Unsupported, name, "Plane " + std::to_string(plane) + " has no data.");
    // Tiled splits the data of an infinite map into chunks. This catches them even when the map
    // element does not say that it is infinite.
    if (data.child("chunk")) fail(ErrorKind::Unsupported, name, "an infinite map; save it as a fixed-size map.");
    // A missing attribute reads as "", so no encoding means tile elements and no compression means
    // plain bytes.
    const std::string encoding = data.attribute("encoding").value();
    const std::string compression = data.attribute("compression").value();
    if (encoding.empty()) {
        std::vector<uint32_t> gids;
        for (const pugi::xml_node& tile : data.children("tile")) {
            if (gids.size() == kMapCellCount)
                fail(ErrorKind::BadValue, name, "Plane " + std::to_string(plane) + " holds more than 4096 cells.");
            const char* text = tile.attribute("gid").value();
            uint64_t gid = 0;
            // A tile element without a gid stands for an empty cell and keeps the 0 set above.
            if (*text != '\0' && (!parseUnsigned(text, std::strlen(text), gid) || gid > 0xFFFFFFFFu))
                fail(ErrorKind::Unsupported, name, "a tile of Plane " + std::to_string(plane) + " has the gid \"" +
                                                       text + "\".");
            gids.push_back(static_cast<uint32_t>(gid));
        }
        return gids;
    }
    if (encoding == "csv") {
        if (!compression.empty())
            fail(ErrorKind::Unsupported, name, "csv data of Plane " + std::to_string(plane) + " cannot be compressed.");
        return csvGids(data.child_value(), plane, name);
    }
    if (encoding != "base64")
        fail(ErrorKind::Unsupported, name, "Plane " + std::to_string(plane) + " has the unknown encoding \"" + encoding +
                                               "\".");
    // Without compression these bytes are the gids themselves and go straight to the size check.
    std::vector<uint8_t> bytes = decodeBase64(data.child_value(), plane, name);
    if (compression == "zlib")
        bytes = inflateLayer(bytes, 15, plane, name);
    else if (compression == "gzip")
        bytes = inflateLayer(bytes, 16 + 15, plane, name);
    else if (compression == "zstd")
        bytes = unzstdLayer(bytes, plane, name);
    else if (!compression.empty())
        fail(ErrorKind::Unsupported, name, "Plane " + std::to_string(plane) + " has the unknown compression \"" +
                                               compression + "\".");
    // Guards the loop below, which reads four bytes at a time, and turns away the spare byte of an
    // overlong layer. A shorter multiple of 4 passes here and fails the caller's count.
    if (bytes.size() % 4 != 0 || bytes.size() > kLayerBytes)
        fail(ErrorKind::BadValue, name, "the data of Plane " + std::to_string(plane) + " holds " +
                                            std::to_string(bytes.size()) + " bytes, not 4 for each of 4096 cells.");
    std::vector<uint32_t> gids(bytes.size() / 4);
    // Each gid is stored lowest byte first; building it by shifts gives the same number on any
    // machine. The bytes 1, 2, 0, 0 make 0x0201, which is 513.
    for (size_t i = 0; i < gids.size(); ++i)
        gids[i] = static_cast<uint32_t>(bytes[4 * i]) | static_cast<uint32_t>(bytes[4 * i + 1]) << 8 |
                  static_cast<uint32_t>(bytes[4 * i + 2]) << 16 | static_cast<uint32_t>(bytes[4 * i + 3]) << 24;
    return gids;
}


// The plane and episode a tileset's source names ("maps/Episode 1 plane 0.tsx"), or its name
// when embedded ("Episode 1 plane 0"); nothing for another name.
struct TilesetName {
    // Both fields are set together or not at all; plane -1 marks a name that was not recognised.
    int32_t episode = 0;
    int plane = -1;
};
TilesetName tilesetNameOf(const pugi::xml_node& tileset) {
    std::string text = tileset.attribute("source").value();
    // Adding the ending lets one comparison serve embedded and external tilesets.
    if (text.empty()) text = std::string(tileset.attribute("name").value()) + ".tsx";
    const size_t slash = text.find_last_of("/\\");
    if (slash != std::string::npos) text = text.substr(slash + 1);
    // "Episode " digit " plane " digit ".tsx"
    static const std::string head = "Episode ", middle = " plane ", tail = ".tsx";
    TilesetName found;
    // The length is tested first, so the fixed positions read afterwards exist: 8 + 1 + 7 + 1 + 4
    // = 21 characters. Upper and lower case must match too.
    if (text.size() != head.size() + 1 + middle.size() + 1 + tail.size() || text.compare(0, head.size(), head) != 0 ||
        text.compare(head.size() + 1, middle.size(), middle) != 0 || text.compare(text.size() - tail.size(), tail.size(), tail) != 0)
        return found;
    const char e = text[head.size()], p = text[head.size() + 1 + middle.size()];
    if (e < '1' || e > '3' || (p != '0' && p != '1')) return found;
    found.episode = e - '0';
    found.plane = p - '0';
    return found;
}

// The layers of the map in the order Tiled draws them (bottom first), group layers opened; hidden
// tells whether the layer or a group around it is hidden.
struct FoundLayer {
    // A handle into the parsed document, usable while that document lives.
    pugi::xml_node node;
    bool hidden;
};
// Walks depth first in document order, so a group's layers take the group's place in the stack and
// an index in out tells what lies over what. A hidden group hides everything within it; a missing
// visible attribute counts as shown.
void collectLayers(const pugi::xml_node& parent, bool hidden, std::vector<FoundLayer>& out) {
    for (const pugi::xml_node& child : parent.children()) {
        const std::string kind = child.name();
        const bool off = hidden || std::strcmp(child.attribute("visible").value(), "0") == 0;
        if (kind == "group")
            collectLayers(child, off, out);
        else if (kind == "layer" || kind == "imagelayer" || kind == "objectgroup")
            out.push_back({child, off});
    }
}

}  // namespace

// Checks the map's frame first, then the tilesets, then the layers, and reads cells last, since
// each step relies on the ones before. An episode of 0 skips the comparison with the tilesets'
// episodes; name serves the messages.
TmxMap readTmxMapNoting(const char* text, size_t size, const std::string& name, int32_t episode) {
    TmxMap out;
    const auto note = [&](const std::string& what) { out.ignored.push_back(name + ": " + what); };
    pugi::xml_document doc;
    // Naming the encoding keeps pugixml from guessing it from the first bytes.
    const pugi::xml_parse_result parsed = doc.load_buffer(text, size, pugi::parse_default, pugi::encoding_utf8);
    if (!parsed)
        fail(ErrorKind::Unsupported, name, std::string("not a readable Tiled map (") + parsed.description() +
                                               " at byte " + std::to_string(parsed.offset) + ").");
    const pugi::xml_node map = doc.child("map");
    if (!map) fail(ErrorKind::Unsupported, name, "not a Tiled map (no <map> element).");
    if (std::strcmp(map.attribute("infinite").value(), "1") == 0)
        fail(ErrorKind::Unsupported, name, "an infinite map; save it as a fixed-size map.");
    const uint64_t width = attributeNumber(map, "width", name, "the map");
    const uint64_t height = attributeNumber(map, "height", name, "the map");
    if (width != kMapSide || height != kMapSide)
        fail(ErrorKind::BadValue, name, "the map is " + std::to_string(width) + " x " + std::to_string(height) +
                                            " cells; a map of the game is 64 x 64.");
    const std::string orientation = map.attribute("orientation").value();
    if (!orientation.empty() && orientation != "orthogonal")
        note("the map is " + orientation + " in Tiled; the game draws it as a square grid, row by row.");
    const std::string tileWidth = map.attribute("tilewidth").value(), tileHeight = map.attribute("tileheight").value();
    const std::string side = std::to_string(kSymbolSide);
    // A size the file leaves out is not held against it; one that is given and differs is noted.
    if ((!tileWidth.empty() && tileWidth != side) || (!tileHeight.empty() && tileHeight != side))
        note("the map's tiles are " + tileWidth + " x " + tileHeight + " pixels; the game draws its symbols " + side +
             " x " + side + ", as the tilesets hold them.");

    std::vector<pugi::xml_node> tilesets;
    for (const pugi::xml_node& tileset : map.children("tileset")) tilesets.push_back(tileset);
    // Exactly two, so both may be indexed without further checks.
    if (tilesets.size() != 2)
        fail(ErrorKind::BadValue, name, "the map has " + std::to_string(tilesets.size()) +
                                            " tilesets; it needs two, the plane-0 symbols then the plane-1 symbols.");
    // Indexed by plane, not by the order of the tilesets in the file.
    std::array<uint64_t, 2> firstGids{};
    const TilesetName named[2] = {tilesetNameOf(tilesets[0]), tilesetNameOf(tilesets[1])};
    // By their names when they name both planes, else by their order.
    const bool byName = named[0].plane >= 0 && named[1].plane >= 0 && named[0].plane != named[1].plane;
    for (size_t t = 0; t < 2; ++t) {
        // Two tilesets that both name plane 0 are told apart by order; going by name would fill
        // one entry twice and leave the other 0.
        const size_t plane = byName ? static_cast<size_t>(named[t].plane) : t;
        firstGids[plane] = attributeNumber(tilesets[t], "firstgid", name, "a tileset");
        if (byName && episode != 0 && named[t].episode != episode)
            note("the tileset of plane " + std::to_string(plane) + " is episode " + std::to_string(named[t].episode) +
                 "'s; the game draws the map with the symbols of episode " + std::to_string(episode) + ".");
    }
    const uint64_t low = std::min(firstGids[0], firstGids[1]), high = std::max(firstGids[0], firstGids[1]);
    // Each plane needs 256 numbers of its own: 1 and 257 pass, 1 and 200 overlap. Number 0 is
    // barred because it marks an empty cell. Either plane may come first.
    if (low < 1 || high < low + kSymbolCodes)
        fail(ErrorKind::BadValue, name, "the tilesets' firstgid " + std::to_string(firstGids[0]) + " and " +
                                            std::to_string(firstGids[1]) +
                                            " leave no room for the 256 plane-" +
                                            std::to_string(firstGids[0] <= firstGids[1] ? 0 : 1) + " symbols.");

    std::vector<FoundLayer> layers;
    collectLayers(map, false, layers);
    // A node stays null until its layer is found, which serves below to detect both a second layer
    // of the same name and a missing one.
    std::array<pugi::xml_node, 2> planes{};
    std::array<size_t, 2> planeAt{};
    for (size_t at = 0; at < layers.size(); ++at) {
        const pugi::xml_node layer = layers[at].node;
        const std::string layerName = layer.attribute("name").value();
        const std::string kind = layer.name();
        if (kind == "imagelayer") {
            note("the image layer \"" + layerName + "\" is not part of the game's map.");
            continue;
        }
        if (kind == "objectgroup") {
            const auto objects = std::distance(layer.children("object").begin(), layer.children("object").end());
            // An object layer with nothing in it is passed over without a note.
            if (objects > 0)
                note("the " + std::to_string(objects) + " objects of the object layer \"" + layerName +
                     "\" are not part of the game's map.");
            continue;
        }
        int plane = layerName == "Plane 0" ? 0 : layerName == "Plane 1" ? 1 : -1;
        // A tile layer of another name is an error even when it is hidden or empty, unlike the
        // image and object layers above.
        if (plane < 0)
            fail(ErrorKind::BadValue, name, "the layer \"" + layerName +
                                                "\" is neither Plane 0 nor Plane 1; a map of the game has only these.");
        if (planes[static_cast<size_t>(plane)])
            fail(ErrorKind::BadValue, name, "the layer \"" + layerName + "\" is there twice.");
        planes[static_cast<size_t>(plane)] = layer;
        planeAt[static_cast<size_t>(plane)] = at;
        // Hiding changes nothing in the cells: the layer is read like a shown one.
        if (layers[at].hidden) note("the layer \"" + layerName + "\" is hidden in Tiled; the game shows it.");
    }
    // Positions are compared once both layers are known, as a missing one would still have
    // position 0.
    if (planes[0] && planes[1] && planeAt[1] < planeAt[0])
        note("Plane 1 lies under Plane 0 in Tiled; the game draws Plane 1 over Plane 0.");

    // Starts at zero, so an overlay cell that is skipped below keeps code 0.
    MapCellTable cells{};
    for (int plane = 0; plane < 2; ++plane) {
        const pugi::xml_node layer = planes[static_cast<size_t>(plane)];
        if (!layer) fail(ErrorKind::BadValue, name, "the layer \"Plane " + std::to_string(plane) + "\" is missing.");
        const std::string where = "the layer \"Plane " + std::to_string(plane) + "\"";
        // The count alone would not do: a layer of 32 x 128 also has 4096 cells, but they would
        // land in the wrong rows.
        if (attributeNumber(layer, "width", name, where) != kMapSide ||
            attributeNumber(layer, "height", name, where) != kMapSide)
            fail(ErrorKind::BadValue, name, where + " is not 64 x 64 cells.");
        const std::vector<uint32_t> gids = layerGids(layer, plane, name);
        if (gids.size() != kMapCellCount)
            fail(ErrorKind::BadValue, name, "Plane " + std::to_string(plane) + " holds " + std::to_string(gids.size()) +
                                                " cells, not 4096.");
        for (size_t i = 0; i < gids.size(); ++i) {
            const uint32_t gid = gids[i];
            // Comes before the tileset search, where a gid with these bits could be taken for a
            // number that belongs to neither tileset.
            if ((gid & kFlipFlags) != 0)
                fail(ErrorKind::BadValue, name, "a flipped or rotated tile at " + cellText(plane, i) +
                                                    "; the game's symbols are never turned.");
            int tilePlane = -1;
            uint32_t code = 0;
            // The two ranges were shown not to overlap, so at most one plane matches. With a
            // firstgid of 257, gid 300 gives code 43.
            for (int p = 0; p < 2; ++p)
                if (gid >= firstGids[static_cast<size_t>(p)] && gid < firstGids[static_cast<size_t>(p)] + kSymbolCodes) {
                    tilePlane = p;
                    code = static_cast<uint32_t>(gid - firstGids[static_cast<size_t>(p)]);
                }
            // Gid 0 lies in neither range, so it must be dealt with before the test for an unknown
            // tile.
            if (gid == 0 && plane == 1) continue;  // nothing on the overlay: code 0
            if (gid == 0) fail(ErrorKind::BadValue, name, "an empty cell at " + cellText(plane, i) +
                                                              "; every plane-0 cell needs a tile.");
            // The gid falls below, between or beyond the two ranges of 256.
            if (tilePlane < 0)
                fail(ErrorKind::BadValue, name, "tile " + std::to_string(gid) + " at " + cellText(plane, i) +
                                                    " belongs to neither tileset.");
            if (tilePlane != plane)
                fail(ErrorKind::BadValue, name, "a plane-" + std::to_string(tilePlane) + " tile (code " +
                                                    std::to_string(code) + ") at " + cellText(plane, i) + ".");
            // Each plane replaces its own byte and keeps the other's: code 0x41 on plane 0 and
            // 0x12 on plane 1 give 0x1241. A code is below 256, so it cannot spill into the other
            // byte.
            cells[i] = static_cast<uint16_t>(plane == 0 ? (cells[i] & 0xFF00) | code : (cells[i] & 0x00FF) | code << 8);
        }
    }
    out.cells = cells;
    return out;
}

// Reads with the same checks and errors but drops the notes.
MapCellTable readTmxMap(const char* text, size_t size, const std::string& name) {
    return readTmxMapNoting(text, size, name).cells;
}

}  // namespace gf
