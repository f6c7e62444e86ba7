// The TMX reader on every layer form Tiled writes, and on the mistakes an edit can make.
#include <gtest/gtest.h>

#include <zlib.h>
#include <zstd.h>

#include "demo/ArchiveBuilder.h"
#include "fixtures/RaisedError.h"
#include "modding/TmxReader.h"
#include "modding/TmxWriter.h"

namespace gf {
namespace {

// Builds Tiled maps as text in memory, reads them with the TMX reader and compares what comes
// back: the 4096 cells, the notes on parts left out, or the error. The helpers form a chain:
// sample cells are split into one list of gids per plane, the gids become csv, tile elements or
// base64 with or without compression, and these go into a whole map text. The firstgids used for
// the gids must be those the map text declares, or the cells come out different. The refusal tests
// start from good data and damage one thing at a time.
MapCellTable sampleCells() {
    MapCellTable cells{};
    // The first code runs from 0 to 250, out of step with the 64-cell rows, so swapped rows and
    // columns show as a mismatch. The second is 0 except in cells whose index divides by 7, so
    // empty cells are covered too: cell 7 gets 7 and 7, cell 8 gets 8 and 0.
    for (int i = 0; i < kMapCellCount; ++i)
        cells[static_cast<size_t>(i)] = demo::cell(static_cast<uint8_t>(i % 251), static_cast<uint8_t>(i % 7 == 0 ? i % 256 : 0));
    return cells;
}

// gid of a cell as Tiled stores it: firstgid + code, plane-1 code 0 empty.
std::vector<uint32_t> gids(const MapCellTable& cells, int plane, uint32_t first0, uint32_t first1) {
    std::vector<uint32_t> out;
    for (uint16_t c : cells) {
        const uint32_t code = plane == 0 ? c & 0xFFu : c >> 8u;
        // Code 0 is a symbol on plane 0 but no tile on plane 1. With firstgids 3 and 300 the cell
        // 0x0707 gives 10 and 307, while 0x0008 gives 11 and 0.
        out.push_back(plane == 0 ? first0 + code : code == 0 ? 0 : first1 + code);
    }
    return out;
}

std::string base64(const std::vector<uint8_t>& in) {
    static const char* table = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
    std::string out;
    for (size_t i = 0; i < in.size(); i += 3) {
        // Three bytes make one 24-bit number, cut into four 6-bit digits. Bytes past the end count
        // as 0 here, and the two last digits turn into '=' below. A lone byte 3 gives 0x030000,
        // that is digits 0 and 48: "Aw==".
        const uint32_t n = uint32_t(in[i]) << 16 | (i + 1 < in.size() ? uint32_t(in[i + 1]) << 8 : 0) |
                           (i + 2 < in.size() ? in[i + 2] : 0);
        out += table[n >> 18];
        out += table[(n >> 12) & 63];
        out += i + 1 < in.size() ? table[(n >> 6) & 63] : '=';
        out += i + 2 < in.size() ? table[n & 63] : '=';
    }
    return out;
}

// Tiled's binary layers hold four bytes a gid, the lowest first: 300 becomes 2C 01 00 00, and a
// plane of 4096 gids takes 16384 bytes.
std::vector<uint8_t> littleEndian(const std::vector<uint32_t>& g) {
    std::vector<uint8_t> out;
    for (uint32_t v : g)
        for (int k = 0; k < 4; ++k) out.push_back(static_cast<uint8_t>(v >> (8 * k)));
    return out;
}

// The windowBits choose the wrapper as zlib defines it: 15 gives a zlib stream, 31 (15 + 16) a
// gzip one.
std::vector<uint8_t> deflated(const std::vector<uint8_t>& in, int windowBits) {
    z_stream z{};
    deflateInit2(&z, 6, Z_DEFLATED, windowBits, 8, Z_DEFAULT_STRATEGY);
    // deflateBound needs the initialised stream, as the bound depends on its settings. With that
    // much room a single deflate call with Z_FINISH can write the whole stream.
    std::vector<uint8_t> out(deflateBound(&z, in.size()) + 32);
    z.next_in = const_cast<Bytef*>(in.data());
    z.avail_in = static_cast<uInt>(in.size());
    z.next_out = out.data();
    z.avail_out = static_cast<uInt>(out.size());
    deflate(&z, Z_FINISH);
    // What is left in avail_out was not written to; without this cut the base64 text would carry
    // trailing zero bytes.
    out.resize(out.size() - z.avail_out);
    deflateEnd(&z);
    return out;
}

std::vector<uint8_t> zstdCompressed(const std::vector<uint8_t>& in) {
    // The bound is the largest size the compressed data can have, so the one call fits and its
    // result is the length to keep.
    std::vector<uint8_t> out(ZSTD_compressBound(in.size()));
    out.resize(ZSTD_compress(out.data(), out.size(), in.data(), in.size(), 3));
    return out;
}

// A map as Tiled writes it when saved with another layer format: attributes in another order,
// properties, an embedded tileset and an external one with rewritten paths, firstgids of its own.
std::string tiledMap(const std::string& data0, const std::string& data1, const std::string& attributes) {
    // The gids passed in must be counted from 3 for plane 0 and from 300 for plane 1. Plane 1's
    // layer comes first in the text and has its name before its id, so a reader going by the order
    // of layers or attributes would mix up the planes. Both layers share the one attributes
    // string.
    return "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
           "<map version=\"1.8\" tiledversion=\"1.8.2\" orientation=\"orthogonal\" renderorder=\"right-down\" "
           "height=\"64\" width=\"64\" tilewidth=\"7\" tileheight=\"7\" infinite=\"0\" nextlayerid=\"3\" nextobjectid=\"1\">\n"
           " <properties><property name=\"author\" value=\"me\"/></properties>\n"
           " <tileset firstgid=\"3\" name=\"p0\" tilewidth=\"7\" tileheight=\"7\" tilecount=\"256\" columns=\"16\">\n"
           "  <image source=\"../../else/where.png\" width=\"112\" height=\"112\"/>\n </tileset>\n"
           " <tileset firstgid=\"300\" source=\"../other/Episode 1 plane 1.tsx\"/>\n"
           " <layer name=\"Plane 1\" id=\"2\" width=\"64\" height=\"64\" opacity=\"0.5\">\n  <data " + attributes + ">" +
           data1 + "</data>\n </layer>\n"
           " <layer id=\"1\" name=\"Plane 0\" width=\"64\" height=\"64\">\n  <data " + attributes + ">" + data0 +
           "</data>\n </layer>\n</map>\n";
}

TEST(TmxReader, ReadsWhatTheWriterWrites) {
    const MapCellTable cells = sampleCells();
    // A mistake that writer and reader share would cancel out here; the tests with texts put
    // together by hand cover that.
    EXPECT_EQ(readTmxMap(buildTmxMap(cells, "a.tsx", "b.tsx"), "m.tmx"), cells);
}

TEST(TmxReader, ReadsEveryLayerFormatTiledWrites) {
    const MapCellTable cells = sampleCells();
    // 3 and 300 are the firstgids tiledMap declares.
    const auto g0 = gids(cells, 0, 3, 300), g1 = gids(cells, 1, 3, 300);
    auto csv = [](const std::vector<uint32_t>& g) {
        std::string t = "\n";
        // A row ends after 64 gids, with its comma before the line break. The last gid, 4095, has
        // no comma after it, which would otherwise announce one more cell.
        for (size_t i = 0; i < g.size(); ++i) t += std::to_string(g[i]) + (i + 1 < g.size() ? (i % 64 == 63 ? ",\n" : ",") : "\n");
        return t;
    };
    auto xml = [](const std::vector<uint32_t>& g) {
        std::string t = "\n";
        // An empty cell is a tile element without a gid, so the reader has to take the missing
        // attribute as 0. This occurs on plane 1 only, where gid 0 is used.
        for (uint32_t v : g) t += v == 0 ? "<tile/>" : "<tile gid=\"" + std::to_string(v) + "\"/>";
        return t;
    };
    struct Form {
        const char* name;
        std::string data0, data1, attributes;
    };
    // Beyond the encodings, the forms vary in small things: tile elements come with no attributes
    // on the data element, the gzip text of plane 0 has white space around it, and its compression
    // stands before its encoding.
    const std::vector<Form> forms = {
        {"csv", csv(g0), csv(g1), "encoding=\"csv\""},
        {"xml tiles", xml(g0), xml(g1), ""},
        {"base64", base64(littleEndian(g0)), base64(littleEndian(g1)), "encoding=\"base64\""},
        {"base64 zlib", base64(deflated(littleEndian(g0), 15)), base64(deflated(littleEndian(g1), 15)),
         "encoding=\"base64\" compression=\"zlib\""},
        {"base64 gzip", "\n   " + base64(deflated(littleEndian(g0), 31)) + "\n  ",
         base64(deflated(littleEndian(g1), 31)), "compression=\"gzip\" encoding=\"base64\""},
        {"base64 zstd", base64(zstdCompressed(littleEndian(g0))), base64(zstdCompressed(littleEndian(g1))),
         "encoding=\"base64\" compression=\"zstd\""},
    };
    for (const Form& f : forms) {
        SCOPED_TRACE(f.name);
        EXPECT_EQ(readTmxMap(tiledMap(f.data0, f.data1, f.attributes), "m.tmx"), cells);
    }
}

TEST(TmxReader, RefusesWhatNoMapOfTheGameHolds) {
    const std::string good = buildTmxMap(sampleCells(), "a.tsx", "b.tsx");
    // Replaces the first place where from occurs, so an edit of something both layers have lands
    // in the first layer. If from is not in the text, replace throws out_of_range, and the test
    // fails instead of reading an unchanged map.
    auto with = [&good](const std::string& from, const std::string& to) {
        std::string t = good;
        return t.replace(t.find(from), from.size(), to);
    };
    // The opening of the first layer's data up to its first gid. That gid is 1: firstgid 1 plus
    // code 0 of cell 0.
    const std::string csv0 = "<data encoding=\"csv\">\n";
    struct Case {
        std::string text;
        std::string error;
    };
    // The numbers follow from firstgids 1 and 257. Plane 0's symbols take gids 1 to 256, so a
    // second firstgid of 200 overlaps them; plane 1's end at 512, so 600 belongs to neither. One
    // gid put in or taken out makes 4097 or 4095 cells. In the two base64 cases the csv text
    // stays, and its commas are no base64 digits, so the message speaks of base64 even where the
    // compression is lzma.
    const std::vector<Case> cases = {
        {"", "error 13: m.tmx: not a readable Tiled map (No document element found at byte 0)."},
        {"<tileset/>", "error 13: m.tmx: not a Tiled map (no <map> element)."},
        {with("height=\"64\"", "height=\"65\""), "error 9: m.tmx: the map is 64 x 65 cells; a map of the game is 64 x 64."},
        {with("infinite=\"0\"", "infinite=\"1\""), "error 13: m.tmx: an infinite map; save it as a fixed-size map."},
        {with(" <tileset firstgid=\"257\" source=\"b.tsx\"/>\n", ""),
         "error 9: m.tmx: the map has 1 tilesets; it needs two, the plane-0 symbols then the plane-1 symbols."},
        {with("firstgid=\"257\"", "firstgid=\"200\""),
         "error 9: m.tmx: the tilesets' firstgid 1 and 200 leave no room for the 256 plane-0 symbols."},
        {with("name=\"Plane 1\"", "name=\"Plane 0\""), "error 9: m.tmx: the layer \"Plane 0\" is there twice."},
        {with("name=\"Plane 1\"", "name=\"Overlay\""),
         "error 9: m.tmx: the layer \"Overlay\" is neither Plane 0 nor Plane 1; a map of the game has only these."},
        {with(csv0, "<data encoding=\"csv\">\n1,"), "error 9: m.tmx: Plane 0 holds more than 4096 cells."},
        {with(csv0 + "1,", csv0), "error 9: m.tmx: Plane 0 holds 4095 cells, not 4096."},
        {with(csv0 + "1,", csv0 + "x,"), "error 13: m.tmx: the csv data of Plane 0 holds \"x\", which is no tile number."},
        {with(csv0 + "1,", csv0 + "600,"), "error 9: m.tmx: tile 600 at column 0, row 0 of Plane 0 belongs to neither tileset."},
        {with("encoding=\"csv\"", "encoding=\"hex\""), "error 13: m.tmx: Plane 0 has the unknown encoding \"hex\"."},
        {with("<data encoding=\"csv\">", "<data encoding=\"base64\" compression=\"zlib\">"),
         "error 13: m.tmx: the base64 data of Plane 0 is damaged."},
        {with("<data encoding=\"csv\">", "<data encoding=\"base64\" compression=\"lzma\">AAAA"),
         "error 13: m.tmx: the base64 data of Plane 0 is damaged."},
    };
    // The whole message is compared, error number included. On a mismatch the start of the text is
    // printed, as the cases have no names.
    for (const Case& c : cases) EXPECT_EQ(test::errorOf([&] { readTmxMap(c.text, "m.tmx"); }), c.error) << c.text.substr(0, 200);
}

TEST(TmxReader, RefusesCompressedDataThatIsDamagedOrTooLong) {
    const MapCellTable cells = sampleCells();
    std::vector<uint32_t> g0 = gids(cells, 0, 3, 300);
    const std::string ok1 = base64(littleEndian(gids(cells, 1, 3, 300)));
    std::vector<uint8_t> z = deflated(littleEndian(g0), 15);
    // Flips four bits of a byte halfway through, so the stream's header and its closing checksum
    // stay as they were.
    z[z.size() / 2] ^= 0x55;
    EXPECT_EQ(test::errorNumberOf([&] { readTmxMap(tiledMap(base64(z), ok1, "encoding=\"base64\" compression=\"zlib\""), "m"); }), 13);
    // One gid too many: 16388 bytes where a plane takes 16384. Gid 3 is code 0 of plane 0, a valid
    // tile, so only the length is wrong.
    g0.push_back(3);
    // The first 41 characters are just the expected text below; how the message goes on is left
    // open.
    EXPECT_EQ(test::errorOf([&] {
                  readTmxMap(tiledMap(base64(zstdCompressed(littleEndian(g0))), ok1, "encoding=\"base64\" compression=\"zstd\""), "m");
              }).substr(0, 41),
              "error 13: m: the zstd data of Plane 0 is ");
}

// csv layer text of gids, as Tiled writes it.
std::string csvText(const std::vector<uint32_t>& g) {
    std::string t = "\n";
    // All gids stand on one line, unlike the csv form above with its line break after 64, so the
    // reader cannot count on line breaks to find the rows.
    for (size_t i = 0; i < g.size(); ++i) t += std::to_string(g[i]) + (i + 1 < g.size() ? "," : "\n");
    return t;
}

// A map written by hand as Tiled saves one: the tilesets' lines, then the layers' text; layer(p)
// gives a plane's layer element.
std::string handMap(const std::string& tilesets, const std::string& layers, const std::string& mapAttributes = "") {
    // The layers go into the text in the order given. Tiled draws a later layer over an earlier
    // one, which the case of the reordered planes below depends on.
    return "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<map version=\"1.8\" tiledversion=\"1.8.2\" orientation=\"orthogonal\" "
           "renderorder=\"right-down\" width=\"64\" height=\"64\" tilewidth=\"7\" tileheight=\"7\" infinite=\"0\"" +
           mapAttributes + ">\n" + tilesets + layers + "</map>\n";
}

std::string layer(int plane, const std::vector<uint32_t>& g, const std::string& attributes = "") {
    // The name, not the id, tells the planes apart: plane 0 has id 1. The extra attributes follow
    // the height directly, so they have to begin with a space.
    return " <layer id=\"" + std::to_string(plane + 1) + "\" name=\"Plane " + std::to_string(plane) +
           "\" width=\"64\" height=\"64\"" + attributes + ">\n  <data encoding=\"csv\">" + csvText(g) + "</data>\n </layer>\n";
}

TEST(TmxReader, KnowsATilesetByItsSourceWhateverItsOrderOrFirstgid) {
    const MapCellTable cells = sampleCells();
    struct Case {
        const char* what;
        std::string tilesets;
        uint32_t first0, first1;
    };
    // A reader that took the first tileset for plane 0 would swap the planes in the first and last
    // case. The sources also differ in their folders, one of them with a backslash, so only the
    // file name can identify them; embedded tilesets have no source and go by name.
    const std::vector<Case> cases = {
        {"plane 1 listed first, its firstgid 1",
         " <tileset firstgid=\"1\" source=\"Episode 1 plane 1.tsx\"/>\n"
         " <tileset firstgid=\"257\" source=\"../maps/Episode 1 plane 0.tsx\"/>\n",
         257, 1},
        {"firstgids apart, in order",
         " <tileset firstgid=\"40\" source=\"Episode 1 plane 0.tsx\"/>\n"
         " <tileset firstgid=\"1000\" source=\"sub\\Episode 1 plane 1.tsx\"/>\n",
         40, 1000},
        {"embedded, known by their names, plane 1 first",
         " <tileset firstgid=\"5\" name=\"Episode 1 plane 1\" tilewidth=\"7\" tileheight=\"7\" tilecount=\"256\" columns=\"16\">\n"
         "  <image source=\"x.png\" width=\"112\" height=\"112\"/>\n </tileset>\n"
         " <tileset firstgid=\"261\" name=\"Episode 1 plane 0\" tilewidth=\"7\" tileheight=\"7\" tilecount=\"256\" columns=\"16\">\n"
         "  <image source=\"y.png\" width=\"112\" height=\"112\"/>\n </tileset>\n",
         261, 5},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The same cells need other gids in each case: cell 7, with code 7 on both planes, is 264
        // and 8 in the first case.
        const std::string text =
            handMap(c.tilesets, layer(0, gids(cells, 0, c.first0, c.first1)) + layer(1, gids(cells, 1, c.first0, c.first1)));
        const TmxMap map = readTmxMapNoting(text.data(), text.size(), "m.tmx", 1);
        EXPECT_EQ(map.cells, cells);
        // None of these arrangements loses anything in the game, so there must be no note.
        EXPECT_EQ(map.ignored, std::vector<std::string>{});
    }
}

TEST(TmxReader, FindsThePlanesInsideGroupLayers) {
    const MapCellTable cells = sampleCells();
    const std::string tilesets = " <tileset firstgid=\"1\" source=\"Episode 1 plane 0.tsx\"/>\n"
                                 " <tileset firstgid=\"257\" source=\"Episode 1 plane 1.tsx\"/>\n";
    // Plane 0 lies one group deep and plane 1 two, so a search of the map's direct children finds
    // neither, and one that goes down a single level finds only plane 0.
    const std::string text = handMap(tilesets, " <group id=\"3\" name=\"Ground\">\n" + layer(0, gids(cells, 0, 1, 257)) +
                                                   "  <group id=\"4\" name=\"Top\">\n" + layer(1, gids(cells, 1, 1, 257)) +
                                                   "  </group>\n </group>\n");
    EXPECT_EQ(readTmxMap(text, "m.tmx"), cells);
}

// What Tiled shows and the game does not: read all the same, each part named.
TEST(TmxReader, NotesThePartsTheGameDoesNotShow) {
    const MapCellTable cells = sampleCells();
    const std::string tilesets = " <tileset firstgid=\"1\" source=\"Episode 1 plane 0.tsx\"/>\n"
                                 " <tileset firstgid=\"257\" source=\"Episode 1 plane 1.tsx\"/>\n";
    const std::string plane0 = layer(0, gids(cells, 0, 1, 257)), plane1 = layer(1, gids(cells, 1, 1, 257));
    struct Case {
        const char* what;
        std::string text;
        std::vector<std::string> notes;
    };
    std::string isometric = handMap(tilesets, plane0 + plane1);
    // The 10 is the length of "orthogonal"; the counts 13 and 17 below are the lengths of the
    // texts they replace in the same way.
    isometric.replace(isometric.find("orthogonal"), 10, "isometric");
    std::string large = handMap(tilesets, plane0 + plane1);
    // The first tilewidth is the map's own, and the only one: these tilesets are external and
    // state no size.
    large.replace(large.find("tilewidth=\"7\""), 13, "tilewidth=\"14\"");
    std::string otherEpisode = tilesets;
    // Only plane 1's tileset moves to episode 2, so one note is expected, for that plane.
    otherEpisode.replace(otherEpisode.find("Episode 1 plane 1"), 17, "Episode 2 plane 1");
    // The lists are compared whole, so a note too many fails as well. Objects are counted per
    // layer and not noted one by one, an object layer without objects gives no note, and a hidden
    // group hides the plane inside it.
    const std::vector<Case> cases = {
        {"an image layer",
         handMap(tilesets, plane0 + " <imagelayer id=\"5\" name=\"Sketch\">\n  <image source=\"s.png\"/>\n </imagelayer>\n" + plane1),
         {"m.tmx: the image layer \"Sketch\" is not part of the game's map."}},
        {"tile objects",
         handMap(tilesets, plane0 + plane1 + " <objectgroup id=\"6\" name=\"Things\">\n  <object id=\"1\" gid=\"3\" x=\"7\" y=\"7\"/>\n"
                                             "  <object id=\"2\" gid=\"9\" x=\"14\" y=\"7\"/>\n </objectgroup>\n"),
         {"m.tmx: the 2 objects of the object layer \"Things\" are not part of the game's map."}},
        {"an empty object layer", handMap(tilesets, plane0 + plane1 + " <objectgroup id=\"6\" name=\"Nothing\"/>\n"), {}},
        {"a hidden plane", handMap(tilesets, plane0 + layer(1, gids(cells, 1, 1, 257), " visible=\"0\"")),
         {"m.tmx: the layer \"Plane 1\" is hidden in Tiled; the game shows it."}},
        {"a plane in a hidden group",
         handMap(tilesets, " <group id=\"3\" name=\"G\" visible=\"0\">\n" + plane0 + " </group>\n" + plane1),
         {"m.tmx: the layer \"Plane 0\" is hidden in Tiled; the game shows it."}},
        {"the planes reordered", handMap(tilesets, plane1 + plane0),
         {"m.tmx: Plane 1 lies under Plane 0 in Tiled; the game draws Plane 1 over Plane 0."}},
        {"an isometric map", isometric,
         {"m.tmx: the map is isometric in Tiled; the game draws it as a square grid, row by row."}},
        {"tiles of another size", large,
         {"m.tmx: the map's tiles are 14 x 7 pixels; the game draws its symbols 7 x 7, as the tilesets hold them."}},
        {"a tileset of another episode", handMap(otherEpisode, plane0 + plane1),
         {"m.tmx: the tileset of plane 1 is episode 2's; the game draws the map with the symbols of episode 1."}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The last argument is the episode the map is for; it is what the tileset of episode 2 is
        // held against.
        const TmxMap map = readTmxMapNoting(c.text.data(), c.text.size(), "m.tmx", 1);
        // Notes do not change the result: whatever is noted, the cells are the same as without it.
        EXPECT_EQ(map.cells, cells);
        EXPECT_EQ(map.ignored, c.notes);
    }
}

}  // namespace
}  // namespace gf
