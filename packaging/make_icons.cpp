// Draws the program's icon, four 7 x 7 map tiles, as PNG files of the given sizes and as SVG.
// Usage: make_icons FOLDER NAME SIZE...  writes FOLDER/<n>x<n>/apps/NAME.png for every SIZE n (a
// multiple of 16) and FOLDER/scalable/apps/NAME.svg, the layout of an icon theme.
#include <png.h>

#include <array>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace gf {
namespace {

struct Colour {
    uint8_t r, g, b;
};

// The 16-colour table the map tiles are drawn with.
constexpr std::array<Colour, 16> kTileColours = {{
    {0, 0, 0},      {0, 0, 168},    {0, 168, 0},    {0, 168, 168},  {168, 0, 0},    {168, 0, 168},
    {168, 86, 0},   {168, 168, 168}, {86, 86, 86},  {86, 86, 252},  {86, 252, 86},  {86, 252, 252},
    {252, 86, 86},  {252, 86, 252}, {252, 252, 86}, {252, 252, 252},
}};

// The icon's grid: 16 x 16 cells, a clear one-cell border round 2 x 2 tiles of 7 x 7. Sizes are
// whole multiples, so the tiles stay as sharp as the map view draws them.
constexpr int kGrid = 16;
constexpr int kTileSide = 7;
constexpr int kBorder = 1;

// Tile patterns as in a symbol file: 49 hexadecimal digits, row by row, each a colour of the
// table. A brick wall, a door in its frame, a key on the floor and a stone wall.
constexpr std::array<const char*, 4> kTiles = {
    "8888888" "C448C44" "4448444" "8888888" "48C4448" "4844448" "8888888",  // top left
    "7777777" "7668667" "7668667" "7668E67" "7668667" "7668667" "7668667",  // top right
    "1111111" "1111191" "1EEE111" "1E1EEEE" "1EEE1E1" "1911111" "1111111",  // bottom left
    "7F77877" "7777877" "8888888" "77877F7" "7787777" "8888888" "7F77877",  // bottom right
};

int hexValue(char c) { return c <= '9' ? c - '0' : c - 'A' + 10; }

// The colour of grid cell (x, y), or nothing for the clear border.
bool cellColour(int x, int y, Colour& colour) {
    const int tx = x - kBorder, ty = y - kBorder;
    if (tx < 0 || ty < 0 || tx >= 2 * kTileSide || ty >= 2 * kTileSide) return false;
    const char* tile = kTiles[static_cast<size_t>(2 * (ty / kTileSide) + tx / kTileSide)];
    colour = kTileColours[static_cast<size_t>(hexValue(tile[kTileSide * (ty % kTileSide) + tx % kTileSide]))];
    return true;
}

bool writePng(const std::filesystem::path& path, int size) {
    const int scale = size / kGrid;
    std::vector<uint8_t> rgba(static_cast<size_t>(size) * static_cast<size_t>(size) * 4, 0);
    for (int y = 0; y < size; ++y)
        for (int x = 0; x < size; ++x) {
            Colour c{};
            if (!cellColour(x / scale, y / scale, c)) continue;
            uint8_t* p = &rgba[(static_cast<size_t>(y) * static_cast<size_t>(size) + static_cast<size_t>(x)) * 4];
            p[0] = c.r;
            p[1] = c.g;
            p[2] = c.b;
            p[3] = 255;
        }
    png_image image{};
    image.version = PNG_IMAGE_VERSION;
    image.width = static_cast<png_uint_32>(size);
    image.height = static_cast<png_uint_32>(size);
    image.format = PNG_FORMAT_RGBA;
    const bool ok = png_image_write_to_file(&image, path.string().c_str(), 0, rgba.data(), 0, nullptr) != 0;
    if (!ok) std::fprintf(stderr, "make_icons: %s: %s\n", path.string().c_str(), image.message);
    png_image_free(&image);
    return ok;
}

// One rectangle per run of equal colour along a row keeps the file short.
bool writeSvg(const std::filesystem::path& path) {
    std::ofstream out(path, std::ios::binary);
    out << "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
        << "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"" << kGrid << "\" height=\"" << kGrid
        << "\" viewBox=\"0 0 " << kGrid << ' ' << kGrid << "\" shape-rendering=\"crispEdges\">\n";
    for (int y = 0; y < kGrid; ++y)
        for (int x = 0; x < kGrid;) {
            Colour c{}, next{};
            if (!cellColour(x, y, c)) {
                ++x;
                continue;
            }
            int run = 1;
            while (x + run < kGrid && cellColour(x + run, y, next) && next.r == c.r && next.g == c.g && next.b == c.b)
                ++run;
            char fill[8];
            std::snprintf(fill, sizeof fill, "#%02x%02x%02x", c.r, c.g, c.b);
            out << "  <rect x=\"" << x << "\" y=\"" << y << "\" width=\"" << run << "\" height=\"1\" fill=\"" << fill
                << "\"/>\n";
            x += run;
        }
    out << "</svg>\n";
    out.close();
    if (!out) std::fprintf(stderr, "make_icons: %s cannot be written\n", path.string().c_str());
    return static_cast<bool>(out);
}

int run(const std::filesystem::path& folder, const std::string& name, const std::vector<int>& sizes) {
    std::error_code ec;
    for (int size : sizes) {
        const std::filesystem::path dir = folder / (std::to_string(size) + "x" + std::to_string(size)) / "apps";
        std::filesystem::create_directories(dir, ec);
        if (!writePng(dir / (name + ".png"), size)) return 1;
    }
    const std::filesystem::path dir = folder / "scalable" / "apps";
    std::filesystem::create_directories(dir, ec);
    return writeSvg(dir / (name + ".svg")) ? 0 : 1;
}

}  // namespace
}  // namespace gf

int main(int argc, char** argv) {
    std::vector<int> sizes;
    for (int i = 3; i < argc; ++i) {
        const int size = std::atoi(argv[i]);
        if (size < gf::kGrid || size % gf::kGrid != 0 || size > 4096) {
            std::fprintf(stderr, "make_icons: size %s is no multiple of %d up to 4096\n", argv[i], gf::kGrid);
            return 2;
        }
        sizes.push_back(size);
    }
    if (argc < 4) {
        std::fprintf(stderr, "usage: make_icons FOLDER NAME SIZE...\n");
        return 2;
    }
    return gf::run(argv[1], argv[2], sizes);
}
