// Tests of the first-person view: hand-built maps (a corridor, a room with sprites, an empty
// map) whose columns are worked out here from the geometry: which wall or sprite a column
// shows, which column of its image, and how many rows it covers.
#include "walkview/WalkRenderer.h"

#include <gtest/gtest.h>

#include <atomic>
#include <cmath>
#include <cstdlib>
#include <new>
#include <string>

#include "base/RuntimeError.h"
#include "walkview/WalkScene.h"

// Every allocation of this test program is counted, so that a frame can be shown to make none.
namespace {
std::atomic<long> allocations{0};
}
void* operator new(std::size_t size) {
    ++allocations;
    if (void* p = std::malloc(size == 0 ? 1 : size)) return p;
    throw std::bad_alloc();
}
// The replaced operator new takes its memory from malloc, so free is the matching release.
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wmismatched-new-delete"
void operator delete(void* p) noexcept { std::free(p); }
void operator delete(void* p, std::size_t) noexcept { std::free(p); }
#pragma GCC diagnostic pop

namespace gf::test {
namespace {

const double kPi = std::acos(-1.0);
const double kTan30 = std::tan(kPi / 6);
constexpr int kWidth = 640;
constexpr int kHeight = 400;

// Palette indices no image below uses.
constexpr uint8_t kCeiling = 250;
constexpr uint8_t kFloor = 251;
constexpr uint8_t kEdge = 252;
constexpr uint8_t kClear = 255;  // the transparent index of sprite T

// Images of 8 columns (walls) or 4 (sprites) by 8 rows whose every pixel tells its image, its
// column and its half: index base + column in the top four rows, base + 20 + column below.
IndexedImage banded(int width, int base, bool clearTopLeft = false) {
    IndexedImage image{width, 8, {}};
    for (int y = 0; y < 8; ++y)
        for (int x = 0; x < width; ++x)
            image.pixels.push_back(clearTopLeft && x < 2 && y < 4 ? kClear
                                                                  : static_cast<uint8_t>(base + (y < 4 ? 0 : 20) + x));
    return image;
}
constexpr int kWallA = 10;   // plane-0 code 1: 10-17 above, 30-37 below
constexpr int kWallB = 50;   // plane-0 code 2: 50-57, 70-77
constexpr int kSpriteS = 100;  // plane-1 code 1: 100-103, 120-123
constexpr int kSpriteT = 140;  // plane-1 code 2: 140-143, 160-163; top-left 2 x 4 transparent

WalkScene sceneOf(const MapCellTable& cells) {
    WalkScene scene;
    scene.cells = cells;
    scene.textures.solid[1] = scene.textures.solid[2] = true;
    scene.textures.walls[1] = walkTexture(banded(8, kWallA));
    scene.textures.walls[2] = walkTexture(banded(8, kWallB));
    scene.textures.sprites[1] = walkTexture(banded(4, kSpriteS));
    scene.textures.sprites[2] = walkTexture(banded(4, kSpriteT, true), kClear);
    scene.colours = {kCeiling, kFloor, kEdge};
    return scene;
}

void setCell(MapCellTable& cells, int x, int y, int plane0, int plane1 = 0) {
    cells[static_cast<size_t>(y * kMapSide + x)] = static_cast<uint16_t>(plane0 | plane1 << 8);
}

uint8_t pixel(const IndexedImage& frame, int c, int r) {
    return frame.pixels[static_cast<size_t>(r) * frame.width + c];
}

// The focal length in pixels: half the width over tan(30 degrees).
double focal(int width = kWidth) { return width / 2.0 / kTan30; }

// The camera coordinate of column c, -1 at the left edge, +1 at the right.
double cameraOf(int c, int width = kWidth) { return 2.0 * (c + 0.5) / width - 1.0; }

// How many rows have their centre within the span of something one cell high at distance z.
// A centre that lies on an edge of the span (to rounding) may go either way: the least and the
// most such rows.
struct RowCount {
    int least = 0;
    int most = 0;
};
RowCount rowsAt(double z, int height = kHeight, int width = kWidth) {
    const double span = focal(width) / z, top = height / 2.0 - span / 2.0, tie = 1e-9;
    RowCount rows;
    for (int r = 0; r < height; ++r) {
        rows.least += r + 0.5 > top + tie && r + 0.5 < top + span - tie;
        rows.most += r + 0.5 > top - tie && r + 0.5 < top + span + tie;
    }
    return rows;
}
// A count of rows against what the geometry allows.
::testing::AssertionResult coversRows(int rows, const RowCount& expected) {
    if (rows >= expected.least && rows <= expected.most) return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << rows << " rows, not " << expected.least
                                         << (expected.most != expected.least ? " to " + std::to_string(expected.most) : "");
}

// The rows of a column that are neither ceiling nor floor.
int wallRows(const IndexedImage& frame, int c) {
    int rows = 0;
    for (int r = 0; r < frame.height; ++r) rows += pixel(frame, c, r) != kCeiling && pixel(frame, c, r) != kFloor;
    return rows;
}

// The image column of a point a fraction `along` (0 to 1) across a face from its left edge as
// seen standing in front of it, for an image `width` columns wide.
int imageColumn(double along, int width) {
    const double k = along * width;
    EXPECT_GT(std::abs(k - std::round(k)), 1e-6) << "a case on the border of two image columns";
    return static_cast<int>(std::floor(k));
}

// The corridor: cells (1, 5) to (12, 5) open between rows 4 and 6 of wall A, ends of wall B.
MapCellTable corridor() {
    MapCellTable cells{};
    for (int x = 0; x <= 13; ++x) {
        setCell(cells, x, 4, 1);
        setCell(cells, x, 6, 1);
    }
    setCell(cells, 0, 5, 2);
    setCell(cells, 13, 5, 2);
    return cells;
}

struct Expected {
    int base;    // kWallA, kWallB, ...
    int column;  // of its image
    double z;    // its distance along the view
};

void expectColumn(const IndexedImage& frame, int c, const Expected& e) {
    SCOPED_TRACE("column " + std::to_string(c));
    const RowCount expected = rowsAt(e.z);
    const int rows = wallRows(frame, c);
    EXPECT_TRUE(coversRows(rows, expected));
    // The rows just above and below the middle: the image's top half over its bottom half.
    EXPECT_EQ(pixel(frame, c, kHeight / 2 - 1), e.base + e.column);
    EXPECT_EQ(pixel(frame, c, kHeight / 2), e.base + 20 + e.column);
    // Rows above it are ceiling, below it floor.
    EXPECT_EQ(pixel(frame, c, 0), rows >= kHeight ? e.base + e.column : kCeiling);
    EXPECT_EQ(pixel(frame, c, kHeight - 1), rows >= kHeight ? e.base + 20 + e.column : kFloor);
}

TEST(WalkRendererTest, CorridorLookingEastAndWest) {
    const WalkScene scene = sceneOf(corridor());
    WalkRenderer renderer;
    const int columns[] = {0, 60, 150, 230, 280, 300, 319, 320, 345, 400, 470, 580, 639};

    // From (2, 5) looking east: the ray of column c runs (1, s), s = tan 30 * camera, south
    // positive. It meets the end wall (the west face of (13, 5), x = 13, 10.5 away) unless it
    // leaves the corridor's half-cell first, at distance 0.5 / |s|.
    const IndexedImage& east = renderer.render(scene, eyeAtCell(2, 5, 0));
    for (const int c : columns) {
        const double s = kTan30 * cameraOf(c);
        if (std::abs(s) * 10.5 < 0.5) {
            // Facing east, the face's left edge is its north end (y = 5).
            expectColumn(east, c, {kWallB, imageColumn(5.5 + 10.5 * s - 5.0, 8), 10.5});
        } else {
            const double t = 0.5 / std::abs(s), x = 2.5 + t;
            // North of the corridor: the south face of row 4, seen looking north: left edge west.
            // South of it: the north face of row 6, seen looking south: left edge east.
            const double along = s < 0 ? x - std::floor(x) : std::ceil(x) - x;
            expectColumn(east, c, {kWallA, imageColumn(along, 8), t});
        }
    }

    // From (12, 5) looking west the ray runs (-1, -s): the left of the screen is south. The end
    // wall is the east face of (0, 5), x = 1, 11.5 away; seen looking west its left edge is south.
    const IndexedImage& west = renderer.render(scene, eyeAtCell(12, 5, 180));
    for (const int c : columns) {
        const double s = kTan30 * cameraOf(c);
        if (std::abs(s) * 11.5 < 0.5) {
            expectColumn(west, c, {kWallB, imageColumn(6.0 - (5.5 - 11.5 * s), 8), 11.5});
        } else {
            const double t = 0.5 / std::abs(s), x = 12.5 - t;
            // s < 0: towards y = 6, the north face of row 6 seen looking south (left edge east).
            const double along = s < 0 ? std::ceil(x) - x : x - std::floor(x);
            expectColumn(west, c, {kWallA, imageColumn(along, 8), t});
        }
    }
}

TEST(WalkRendererTest, AFlatWallFacingTheEyeIsEquallyTallInEveryColumn) {
    // Looking east along the corridor from (1, 5), the end wall (x = 13) lies 13 - 1.5 = 11.5
    // away measured along the view, in every column that meets it: the rays themselves are longer
    // the farther out they go.
    const WalkScene scene = sceneOf(corridor());
    WalkRenderer renderer;
    const IndexedImage& frame = renderer.render(scene, eyeAtCell(1, 5, 0));
    const RowCount expected = rowsAt(11.5);
    ASSERT_EQ(expected.least, expected.most);
    // The end wall spans |s| * 11.5 < 0.5 cells either side: columns whose |camera| < 0.0753.
    for (int c = 0; c < kWidth; ++c) {
        if (std::abs(kTan30 * cameraOf(c)) * 11.5 < 0.5) {
            EXPECT_EQ(wallRows(frame, c), expected.least) << "column " << c;
        }
    }
}

// The room: a ring of wall B from (20, 18) to (28, 28), the eye at (24, 26) looking north, a
// pillar of wall A at (22, 23), sprite T at (24, 24) (2 cells ahead), sprite S at (24, 22)
// (4 ahead) and sprite S at (22, 21) (5 ahead, 2 to the left).
MapCellTable room() {
    MapCellTable cells{};
    for (int x = 20; x <= 28; ++x) {
        setCell(cells, x, 18, 2);
        setCell(cells, x, 28, 2);
    }
    for (int y = 18; y <= 28; ++y) {
        setCell(cells, 20, y, 2);
        setCell(cells, 28, y, 2);
    }
    setCell(cells, 22, 23, 1);
    setCell(cells, 24, 24, 0, 2);
    setCell(cells, 24, 22, 0, 1);
    setCell(cells, 22, 21, 0, 1);
    return cells;
}

// A sprite one cell high at distance depth and `lateral` cells right of the view direction,
// image width columns over 8 rows: its left edge, width and top in pixels.
struct SpriteOnScreen {
    double left, width, top, span;
};
SpriteOnScreen spriteAt(double depth, double lateral, int imageWidth) {
    const double span = focal() / depth, width = span * imageWidth / 8.0;
    return {kWidth / 2.0 + focal() * lateral / depth - width / 2.0, width, kHeight / 2.0 - span / 2.0, span};
}
// The image column and row a pixel shows of a sprite, or -1 off it.
int spriteColumn(const SpriteOnScreen& s, int c, int imageWidth) {
    const double k = (c + 0.5 - s.left) / s.width * imageWidth;
    return k < 0 || k >= imageWidth ? -1 : static_cast<int>(k);
}
int spriteRow(const SpriteOnScreen& s, int r) {
    const double k = (r + 0.5 - s.top) / s.span * 8;
    return k < 0 || k >= 8 ? -1 : static_cast<int>(k);
}
// What a banded image shows at (column, row).
int bandedAt(int base, int column, int row) { return base + (row < 4 ? 0 : 20) + column; }

TEST(WalkRendererTest, RoomWithSpritesSortedAndHidden) {
    const WalkScene scene = sceneOf(room());
    WalkRenderer renderer;
    const IndexedImage& frame = renderer.render(scene, eyeAtCell(24, 26, 90));

    // Looking north from (24.5, 26.5) the right is east; the ray of column c runs (s, -1). The
    // north wall's south face (y = 19) is 7.5 away; seen looking north its left edge is west.
    const SpriteOnScreen t = spriteAt(2, 0, 4), s = spriteAt(4, 0, 4), side = spriteAt(5, -2, 4);
    auto northWall = [&](int c, int r) {
        const double x = 24.5 + 7.5 * kTan30 * cameraOf(c);
        const SpriteOnScreen wall = spriteAt(7.5, 0, 8);  // a face one cell high 7.5 away
        const int row = spriteRow(wall, r);
        return row < 0 ? (r < kHeight / 2 ? kCeiling : kFloor) : bandedAt(kWallB, imageColumn(x - std::floor(x), 8), row);
    };

    struct Probe {
        int c, r;
        const char* what;
    };
    const Probe probes[] = {
        {350, 150, "T, opaque, hides S behind it"},
        {300, 100, "T's clear corner over the ceiling (S and the wall start lower)"},
        {300, 180, "T's clear corner over S's top half"},
        {300, 250, "T's bottom half"},
        {270, 150, "T's clear corner over the ceiling"},
        {270, 175, "T's clear corner over the north wall"},
        {320, 20, "the ceiling above T"},
        {320, 390, "the floor below T"},
    };
    for (const Probe& p : probes) {
        SCOPED_TRACE(std::string(p.what) + " at column " + std::to_string(p.c) + ", row " + std::to_string(p.r));
        int expected = -1;
        const int tc = spriteColumn(t, p.c, 4), tr = spriteRow(t, p.r);
        if (tc >= 0 && tr >= 0 && !(tc < 2 && tr < 4)) expected = bandedAt(kSpriteT, tc, tr);
        if (expected < 0 && spriteColumn(s, p.c, 4) >= 0 && spriteRow(s, p.r) >= 0)
            expected = bandedAt(kSpriteS, spriteColumn(s, p.c, 4), spriteRow(s, p.r));
        if (expected < 0) expected = northWall(p.c, p.r);
        EXPECT_EQ(pixel(frame, p.c, p.r), expected);
    }
    // The probes above reach every layer.
    EXPECT_EQ(pixel(frame, 300, 180), bandedAt(kSpriteS, 0, 2));
    EXPECT_NE(northWall(270, 175), kCeiling);

    // The sprite at (22, 21) stands 5 ahead and 2 to the left, behind the pillar's east face
    // (x = 23, from y = 23 to 24), which hides the columns whose ray meets that face first: the
    // ray (s, -1) reaches x = 23 at distance 1.5 / -s, inside the face when y = 26.5 - 1.5 / -s
    // lies within 23 to 24.
    int hidden = 0, shown = 0;
    for (int c = 0; c < kWidth; ++c) {
        const int k = spriteColumn(side, c, 4);
        if (k < 0) continue;
        const double sl = kTan30 * cameraOf(c), d = 1.5 / -sl, y = 26.5 - d;
        const int r = kHeight / 2 + 10;  // the sprite's bottom half, where it is opaque
        if (y > 23 && y < 24) {
            ++hidden;
            EXPECT_EQ(pixel(frame, c, r), bandedAt(kWallA, imageColumn(24 - y, 8), spriteRow(spriteAt(d, 0, 8), r)))
                << "column " << c;
        } else {
            ++shown;
            EXPECT_EQ(pixel(frame, c, r), bandedAt(kSpriteS, k, spriteRow(side, r))) << "column " << c;
        }
    }
    EXPECT_GT(hidden, 5);
    EXPECT_GT(shown, 5);
}

TEST(WalkRendererTest, TheMapsEdgeIsAWallOfTheEdgeColour) {
    // No wall at all: every ray looking east meets the edge at x = 64, 31.5 along the view.
    MapCellTable cells{};
    const WalkScene scene = sceneOf(cells);
    WalkRenderer renderer;
    const IndexedImage& frame = renderer.render(scene, eyeAtCell(32, 32, 0));
    for (const int c : {0, 200, 319, 639}) {
        EXPECT_TRUE(coversRows(wallRows(frame, c), rowsAt(31.5))) << "column " << c;
        EXPECT_EQ(pixel(frame, c, kHeight / 2), kEdge);
    }
}

TEST(WalkRendererTest, AnEyeInAWallSeesOutOfIt) {
    // The pillar's own cell is no wall to the rays cast from inside it: looking south from the
    // pillar the ray meets the room's south wall, its north face at y = 28, 28 - 23.5 away.
    const WalkScene scene = sceneOf(room());
    WalkRenderer renderer;
    const IndexedImage& frame = renderer.render(scene, eyeAtCell(22, 23, 270));
    EXPECT_TRUE(coversRows(wallRows(frame, kWidth / 2), rowsAt(4.5)));
    // Looking south the right is west and the face's left edge is east.
    const double x = 22.5 - 4.5 * kTan30 * cameraOf(kWidth / 2);
    EXPECT_EQ(pixel(frame, kWidth / 2, kHeight / 2), bandedAt(kWallB, imageColumn(std::ceil(x) - x, 8), 4));
}

TEST(WalkRendererTest, OtherSizesKeepTheFieldOfView) {
    // 320 x 100: the same 60 degrees across, so the focal length halves.
    const WalkScene scene = sceneOf(corridor());
    WalkRenderer renderer(320, 100);
    const IndexedImage& frame = renderer.render(scene, eyeAtCell(2, 5, 0));
    ASSERT_EQ(frame.width, 320);
    ASSERT_EQ(frame.height, 100);
    ASSERT_EQ(frame.pixels.size(), 320u * 100u);
    EXPECT_TRUE(coversRows(wallRows(frame, 160), rowsAt(10.5, 100, 320)));
    // Sizes that are no multiple of the renderer's strips and blocks: every column drawn, the
    // end wall in the middle as tall as the geometry says, the side walls at the edges.
    WalkRenderer odd(70, 45);
    const IndexedImage& small = odd.render(scene, eyeAtCell(2, 5, 0));
    ASSERT_EQ(small.pixels.size(), 70u * 45u);
    EXPECT_TRUE(coversRows(wallRows(small, 35), rowsAt(10.5, 45, 70)));
    for (int c = 0; c < 70; ++c) {
        EXPECT_GT(wallRows(small, c), 0) << "column " << c;
        EXPECT_EQ(pixel(small, c, 0), wallRows(small, c) == 45 ? pixel(small, c, 0) : kCeiling) << "column " << c;
    }
    EXPECT_EQ(wallRows(small, 0), 45);
    // An odd width has a column right in the middle: looking east, its ray runs along the x axis
    // and meets the end wall 10.5 away.
    WalkRenderer middle(71, 45);
    const IndexedImage& centred = middle.render(scene, eyeAtCell(2, 5, 0));
    EXPECT_TRUE(coversRows(wallRows(centred, 35), rowsAt(10.5, 45, 71)));
    EXPECT_EQ(pixel(centred, 35, 21), bandedAt(kWallB, 4, 2));  // the face's middle: 5.5 exactly
    for (const auto& [w, h] : {std::pair{0, 400}, {640, 0}, {4097, 10}, {10, 4097}, {-1, -1}})
        EXPECT_THROW(WalkRenderer(w, h), RuntimeError) << w << " x " << h;
    EXPECT_NO_THROW(WalkRenderer(1, kMaxWalkViewSide));
}

TEST(WalkRendererTest, OneRendererDrawsEverySceneAsANewOneWould) {
    // The renderer keeps what it read of the last scene's cells: another map, a wall taken out or
    // a sprite without its image must each show as a renderer of its own shows them.
    const WalkScene full = sceneOf(room());
    WalkScene opened = full;
    opened.cells[static_cast<size_t>(23 * kMapSide + 22)] = 0;  // the pillar goes
    WalkScene bare = full;
    bare.textures.sprites[2] = WalkTexture{};  // sprite T has no image
    WalkScene noWalls = full;
    noWalls.textures.solid[2] = false;
    const WalkEye eye = eyeAtCell(24, 26, 100);
    WalkRenderer kept;
    for (const WalkScene* scene : std::initializer_list<const WalkScene*>{&full, &opened, &full, &bare, &noWalls, &full}) {
        const std::vector<uint8_t> drawn = kept.render(*scene, eye).pixels;
        WalkRenderer fresh;
        EXPECT_EQ(drawn, fresh.render(*scene, eye).pixels);
    }
    EXPECT_NE(WalkRenderer().render(opened, eye).pixels, WalkRenderer().render(full, eye).pixels);
    EXPECT_NE(WalkRenderer().render(bare, eye).pixels, WalkRenderer().render(full, eye).pixels);
    EXPECT_NE(WalkRenderer().render(noWalls, eye).pixels, WalkRenderer().render(full, eye).pixels);
}

TEST(WalkRendererTest, AFrameAllocatesNothing) {
    const WalkScene scene = sceneOf(room());
    WalkRenderer renderer;
    renderer.render(scene, eyeAtCell(24, 26, 90));
    const long before = allocations.load();
    for (int angle = 0; angle < 360; angle += 15) renderer.render(scene, {24.3, 25.7, static_cast<double>(angle)});
    EXPECT_EQ(allocations.load(), before);
}

TEST(WalkSceneTest, TexturesOfTheCodeImages) {
    CodeImages images;
    images.byPlane[0][3] = CodeImage{4, 0, std::nullopt};
    images.byPlane[0][5] = CodeImage{4, 0, std::nullopt};  // the same image: read once
    images.byPlane[0][6] = CodeImage{9, 9, std::nullopt};  // cannot be read: still a wall
    images.byPlane[1][2] = CodeImage{8, 1, uint8_t{7}};
    images.byPlane[1][4] = CodeImage{9, 9, std::nullopt};  // cannot be read: no sprite
    images.byPlane[1][0] = CodeImage{8, 1, std::nullopt};  // code 0 is the empty overlay
    int reads = 0;
    const WalkTextures textures = walkTextures(images, [&](int32_t group, int32_t image) {
        ++reads;
        if (group == 9) throw RuntimeError(ErrorKind::BadValue, "no such image");
        // 3 x 2: 1 2 3 / 4 5 6, top row first.
        return IndexedImage{3, 2, {static_cast<uint8_t>(group + image), 2, 3, 4, 5, 6}};
    });
    EXPECT_EQ(reads, 3);
    for (int code = 0; code < kCellCodes; ++code)
        EXPECT_EQ(textures.solid[static_cast<size_t>(code)], code == 3 || code == 5 || code == 6) << code;
    ASSERT_EQ(textures.walls[3].width, 3);
    EXPECT_EQ(textures.walls[3].height, 2);
    // Column by column, each from its top: 4 4 | 2 5 | 3 6.
    EXPECT_EQ(textures.walls[3].columns, (std::vector<uint8_t>{4, 4, 2, 5, 3, 6}));
    EXPECT_EQ(textures.walls[3].transparent, -1);
    EXPECT_EQ(textures.walls[6].width, 0);
    EXPECT_EQ(textures.sprites[2].columns, (std::vector<uint8_t>{9, 4, 2, 5, 3, 6}));
    EXPECT_EQ(textures.sprites[2].transparent, 7);
    EXPECT_EQ(textures.sprites[4].width, 0);
    EXPECT_EQ(textures.sprites[0].width, 0);
    ASSERT_EQ(textures.unreadable.size(), 1u);
    EXPECT_EQ(textures.unreadable[0], "Group 9, image 9: no such image");

    // A wall of no readable image is drawn in the edge colour.
    WalkScene scene;
    scene.textures = textures;
    scene.colours = {kCeiling, kFloor, kEdge};
    setCell(scene.cells, 40, 10, 6);
    WalkRenderer renderer;
    const IndexedImage& frame = renderer.render(scene, eyeAtCell(30, 10, 0));
    EXPECT_EQ(pixel(frame, kWidth / 2, kHeight / 2), kEdge);
    EXPECT_TRUE(coversRows(wallRows(frame, kWidth / 2), rowsAt(9.5)));
}

TEST(WalkSceneTest, ColoursAreTheNearestOfThePalette) {
    Palette palette{};
    for (int i = 0; i < 256; ++i) palette[static_cast<size_t>(i)] = {255, 0, 0, 0};  // blue
    palette[17] = {50, 47, 46, 0};     // near (48, 48, 48)
    palette[18] = {60, 60, 60, 0};
    palette[90] = {110, 110, 115, 0};  // near (112, 112, 112)
    palette[91] = {110, 110, 115, 0};  // as near: the lower index wins
    palette[200] = {3, 0, 0, 0};       // near black
    const WalkColours colours = walkColours(palette);
    EXPECT_EQ(colours.ceiling, 17);
    EXPECT_EQ(colours.floor, 90);
    EXPECT_EQ(colours.edge, 200);
}

}  // namespace
}  // namespace gf::test
