// Writing the Tiled files as text: their layout is fixed, so no XML library is needed to make them.
#include "modding/TmxWriter.h"

#include "picture/PngFile.h"

namespace gf {

namespace {

// Attribute text: markup characters escaped, control characters (which XML 1.0 forbids) blanked.
std::string xmlText(const std::string& text) {
    std::string out;
    // Works byte by byte, so multi-byte UTF-8 text passes through unchanged.
    for (char c : text) {
        switch (c) {
        case '&': out += "&amp;"; break;
        case '<': out += "&lt;"; break;
        case '>': out += "&gt;"; break;
        case '"': out += "&quot;"; break;
        // The cast matters where char is signed: a UTF-8 byte such as 0xC3 would be negative,
        // compare below 0x20 and be blanked.
        default: out += static_cast<unsigned char>(c) < 0x20 ? ' ' : c;
        }
    }
    return out;
}

void appendLayer(std::string& out, int id, int plane, const MapCellTable& cells) {
    out += " <layer id=\"" + std::to_string(id) + "\" name=\"Plane " + std::to_string(plane) +
           "\" width=\"64\" height=\"64\">\n  <data encoding=\"csv\">\n";
    for (int y = 0; y < kMapSide; ++y) {
        for (int x = 0; x < kMapSide; ++x) {
            const uint16_t cell = cells[static_cast<size_t>(kMapSide * y + x)];
            // A cell packs both planes: the low byte is plane 0 and the high byte is plane 1. Cell
            // 0x0203 gives code 3, gid 4, in the first layer and code 2, gid 259, in the second.
            const uint32_t code = plane == 0 ? (cell & 0xFFu) : (cell >> 8);
            // Code 0 is a real tile on plane 0 and gets gid 1; only plane 1 turns it into the
            // empty gid 0.
            const uint32_t gid = plane == 0 ? kPlane0FirstGid + code : code == 0 ? 0 : kPlane1FirstGid + code;
            out += std::to_string(gid);
            // Every cell but the very last takes a comma, row ends included, because the csv is
            // one list of 4096 values in which the newlines do not separate.
            if (x + 1 < kMapSide || y + 1 < kMapSide) out += ',';
        }
        out += '\n';
    }
    out += "</data>\n </layer>\n";
}

}  // namespace

std::string buildTmxMap(const MapCellTable& cells, const std::string& plane0Tileset, const std::string& plane1Tileset) {
    std::string out;
    // Room for the usual whole file: 8192 gids of at most three digits plus a comma make 32768
    // characters, and the line ends and markup come on top.
    out.reserve(40000);
    out += "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
           "<map version=\"1.8\" orientation=\"orthogonal\" renderorder=\"right-down\" width=\"64\" height=\"64\" "
           "tilewidth=\"7\" tileheight=\"7\" infinite=\"0\" nextlayerid=\"3\" nextobjectid=\"1\">\n";
    out += " <tileset firstgid=\"" + std::to_string(kPlane0FirstGid) + "\" source=\"" + xmlText(plane0Tileset) + "\"/>\n";
    out += " <tileset firstgid=\"" + std::to_string(kPlane1FirstGid) + "\" source=\"" + xmlText(plane1Tileset) + "\"/>\n";
    // The ids 1 and 2 used here are why the map element announces nextlayerid 3.
    appendLayer(out, 1, 0, cells);
    appendLayer(out, 2, 1, cells);
    out += "</map>\n";
    return out;
}

std::string buildTileset(const SymbolSet& symbols, int plane, const std::string& name, const std::string& sheet) {
    // The sheet's side in pixels, worked out as in buildTileSheet, so the size stated here matches
    // the picture.
    const int side = kTilesetColumns * kSymbolSide;
    std::string out = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<tileset version=\"1.8\" name=\"" + xmlText(name) +
                      "\" tilewidth=\"7\" tileheight=\"7\" tilecount=\"256\" columns=\"" +
                      std::to_string(kTilesetColumns) + "\">\n";
    out += " <image source=\"" + xmlText(sheet) + "\"" + (plane == 1 ? " trans=\"000000\"" : "") + " width=\"" +
           std::to_string(side) + "\" height=\"" + std::to_string(side) + "\"/>\n";
    for (int code = 0; code < kSymbolCodes; ++code)
        out += " <tile id=\"" + std::to_string(code) +
               "\">\n  <properties>\n   <property name=\"name\" value=\"" + xmlText(symbolName(symbols, plane, code)) +
               "\"/>\n  </properties>\n </tile>\n";
    out += "</tileset>\n";
    return out;
}

Bytes buildTileSheet(const SymbolSet& symbols, int plane) {
    const int side = kTilesetColumns * kSymbolSide;
    RgbImage sheet(side, side);
    for (int code = 0; code < kSymbolCodes; ++code) {
        const RgbImage& tile = symbols.symbol(plane, code).tile;
        // Code 37 lands in column 5, row 2, so its top left pixel is at 35, 14. Tiled numbers the
        // tiles of a sheet in this same row order, which keeps tile id equal to code.
        copyRect(sheet, (code % kTilesetColumns) * kSymbolSide, (code / kTilesetColumns) * kSymbolSide, tile, 0, 0,
                 kSymbolSide, kSymbolSide);
    }
    return encodeRgbPng(side, side, sheet.pixels().data());
}

}  // namespace gf
