// The demo images: simple procedural textures and figures, deterministic for a given seed.
#include "demo/DemoImages.h"

#include <cmath>
#include <cstdlib>

namespace gf::demo {

namespace {

// A 32-bit hash of three numbers: the only source of "randomness", so every run paints the same.
uint32_t hash(uint32_t a, uint32_t b, uint32_t c) {
    // Unsigned arithmetic wraps by definition, so the result is the same on every platform. The
    // shifts below fold high bits into low ones, which matters because callers keep only small
    // remainders. Changing a constant here repaints nearly everything.
    uint32_t h = a * 0x9E3779B1u ^ (b + 0x7F4A7C15u) * 0x85EBCA77u ^ (c + 0x165667B1u) * 0xC2B2AE3Du;
    h ^= h >> 15;
    h *= 0x2C1B3C6Du;
    h ^= h >> 12;
    h *= 0x297A2D39u;
    h ^= h >> 15;
    return h;
}

// -range .. +range, from the hash.
int jitter(uint32_t a, uint32_t b, uint32_t c, int range) {
    // A range of 2 takes the hash modulo 5, giving 0 to 4, and shifts it to -2 to 2. The range
    // must not be negative; 0 gives 0.
    return static_cast<int>(hash(a, b, c) % static_cast<uint32_t>(2 * range + 1)) - range;
}

// A drawing surface that clips: writes outside the image are dropped, so painters may let shapes
// run over the edge. Later shapes cover earlier ones, which makes the order of calls in every
// painter part of the picture.
class Canvas {
public:
    // Both sides must fit in a byte, as the image stores them that way; the banner's width of 255
    // is the largest possible.
    Canvas(int width, int height, uint8_t fill = 0) : w_(width), h_(height) {
        image_.width = static_cast<uint8_t>(width);
        image_.height = static_cast<uint8_t>(height);
        image_.pixels.assign(static_cast<size_t>(width * height), fill);
    }
    int W() const { return w_; }
    int H() const { return h_; }
    void set(int x, int y, uint8_t c) {
        if (x >= 0 && y >= 0 && x < w_ && y < h_) image_.pixels[static_cast<size_t>(y * w_ + x)] = c;
    }
    // Outside the image this answers 0, the same as an unpainted background pixel.
    uint8_t get(int x, int y) const {
        return (x >= 0 && y >= 0 && x < w_ && y < h_) ? image_.pixels[static_cast<size_t>(y * w_ + x)] : 0;
    }
    void rect(int x0, int y0, int x1, int y1, uint8_t c) {  // inclusive corners
        for (int y = y0; y <= y1; ++y)
            for (int x = x0; x <= x1; ++x) set(x, y, c);
    }
    // Tests pixel centres, hence the 0.5: a centre of 16 on a 32-wide canvas falls between columns
    // 15 and 16 and gives a symmetrical shape. The radii must not be zero.
    void disc(double cx, double cy, double rx, double ry, uint8_t c) {
        for (int y = 0; y < h_; ++y)
            for (int x = 0; x < w_; ++x) {
                const double dx = (x + 0.5 - cx) / rx, dy = (y + 0.5 - cy) / ry;
                if (dx * dx + dy * dy <= 1.0) set(x, y, c);
            }
    }
    // A line of the given thickness (a square brush), Bresenham.
    void line(int x0, int y0, int x1, int y1, int thickness, uint8_t c) {
        // dy is held negative so that one error term, dx + dy, can serve lines of any slope in
        // either direction.
        const int dx = std::abs(x1 - x0), dy = -std::abs(y1 - y0);
        const int sx = x0 < x1 ? 1 : -1, sy = y0 < y1 ? 1 : -1;
        int err = dx + dy;
        for (;;) {
            // The brush grows right and down from the point, so a line of thickness 2 at x = 15
            // covers columns 15 and 16.
            rect(x0, y0, x0 + thickness - 1, y0 + thickness - 1, c);
            if (x0 == x1 && y0 == y1) break;
            // Taken once before either test, because the first step changes err. Both tests may
            // pass, giving a diagonal step: from (0, 0) to (2, 1) the points are (0, 0), (1, 1)
            // and (2, 1).
            const int e2 = 2 * err;
            if (e2 >= dy) err += dy, x0 += sx;
            if (e2 <= dx) err += dx, y0 += sy;
        }
    }
    // Returns a copy, so the canvas stays usable. The walls store a painter number and their seed
    // as the extras; the sprites store a number, plus the frame for torch and skeleton, and 0.
    ImageSpec done(int32_t extra1 = 0, int32_t extra2 = 0) {
        image_.extra1 = extra1;
        image_.extra2 = extra2;
        return image_;
    }

private:
    int w_, h_;
    ImageSpec image_;
};

// Bevels a block: light top and left edge, dark bottom and right edge.
void bevel(Canvas& c, int x0, int y0, int x1, int y1, Ramp r, int base) {
    for (int y = y0; y <= y1; ++y)
        for (int x = x0; x <= x1; ++x) {
            // The noise depends on position and base but not on a seed, so a block with the same
            // place and base always looks alike. At base 7 the light edges come to 9 to 11 and the
            // dark ones to 3 to 5; the top right and bottom left corners get both changes and
            // return to the middle tone.
            int level = base + jitter(static_cast<uint32_t>(x), static_cast<uint32_t>(y),
                                      static_cast<uint32_t>(base * 31 + x0), 1);
            if (y == y0 || x == x0) level += 3;
            if (y == y1 || x == x1) level -= 3;
            c.set(x, y, shade(r, level));
        }
}

// Wooden planks filling a rectangle, planks `plank` wide, with grain and dark gaps.
void planks(Canvas& c, int x0, int y0, int x1, int y1, int plank, Ramp r, uint32_t seed) {
    for (int x = x0; x <= x1; ++x) {
        // Works column by column. The last column of each plank is its gap: with planks 8 wide
        // starting at 0, columns 7, 15, 23 and so on are dark.
        const int p = (x - x0) / plank;
        const bool gap = (x - x0) % plank == plank - 1;
        // Tone and phase are hashed from the plank number, not the column, so all columns of one
        // plank agree and neighbouring planks differ.
        const int tone = 7 + jitter(seed, static_cast<uint32_t>(p), 1, 2);
        const int phase = static_cast<int>(hash(seed, static_cast<uint32_t>(p), 2) % 13);
        for (int y = y0; y <= y1; ++y) {
            if (gap) {
                c.set(x, y, shade(r, 2));
                continue;
            }
            // Gives -1, 0 or 1 in bands of four rows. With phase 0 and x = 0, rows 0 to 3 give -1,
            // rows 4 to 7 give 0 and rows 8 to 11 give 1, then it repeats; x % 3 staggers the
            // bands between columns.
            const int grain = ((y + phase + (x % 3)) / 4) % 3 - 1;
            c.set(x, y, shade(r, tone + grain + jitter(seed, static_cast<uint32_t>(x), static_cast<uint32_t>(y), 1)));
        }
        // A knot now and then.
        if (!gap && hash(seed, static_cast<uint32_t>(p), 3) % 3 == 0) {
            // The row is hashed from the plank number, so every column of the plank darkens the
            // same row and the knot becomes a short line across it. The remainder keeps it between
            // y0 and y1.
            const int ky = y0 + static_cast<int>(hash(seed, static_cast<uint32_t>(p), 4) % static_cast<uint32_t>(y1 - y0 + 1));
            c.set(x, ky, shade(r, 3));
        }
    }
}

// Smooth noise in 0..1 on a grid of `cell` pixels, for moss patches.
double valueNoise(int x, int y, int cell, uint32_t seed) {
    // Blends the four corners of the grid cell around the point. Corners are hashed by grid
    // position, so adjoining cells share them and no seams show. With cell 8, x = 12 and y = 0, gx
    // is 1 and fx is 0.5: the mean of corners 1 and 2. Coordinates must not be negative.
    const int gx = x / cell, gy = y / cell;
    const double fx = static_cast<double>(x % cell) / cell, fy = static_cast<double>(y % cell) / cell;
    auto at = [&](int i, int j) {
        return (hash(seed, static_cast<uint32_t>(gx + i), static_cast<uint32_t>(gy + j)) % 1000) / 1000.0;
    };
    const double top = at(0, 0) * (1 - fx) + at(1, 0) * fx;
    const double bottom = at(0, 1) * (1 - fx) + at(1, 1) * fx;
    return top * (1 - fy) + bottom * fy;
}

// A 5 x 7 font of the letters the banner needs; each row is five bits, the top bit leftmost.
struct Glyph {
    char letter;
    uint8_t rows[7];
};
// Has to cover every letter of the banner's text; paintBanner skips a letter that is not here but
// keeps its space.
constexpr Glyph kGlyphs[] = {
    {'G', {0x0E, 0x11, 0x10, 0x17, 0x11, 0x11, 0x0E}}, {'L', {0x10, 0x10, 0x10, 0x10, 0x10, 0x10, 0x1F}},
    {'O', {0x0E, 0x11, 0x11, 0x11, 0x11, 0x11, 0x0E}}, {'A', {0x0E, 0x11, 0x11, 0x1F, 0x11, 0x11, 0x11}},
    {'M', {0x11, 0x1B, 0x15, 0x15, 0x11, 0x11, 0x11}}, {'F', {0x1F, 0x10, 0x10, 0x1E, 0x10, 0x10, 0x10}},
    {'E', {0x1F, 0x10, 0x10, 0x1E, 0x10, 0x10, 0x1F}},
};

// The pointer leads into the constant table, so the caller neither frees it nor needs to worry
// about its lifetime. A letter not in the table gives null.
const Glyph* findGlyph(char letter) {
    for (const Glyph& g : kGlyphs)
        if (g.letter == letter) return &g;
    return nullptr;
}

}  // namespace

ImageSpec paintBrickWall(Ramp brick, uint32_t seed) {
    Canvas c(64, 64);
    for (int y = 0; y < 64; ++y) {
        const int course = y / 8;
        // Odd courses move by half a brick, so the upright joints of neighbouring courses do not
        // line up.
        const int shift = course % 2 == 0 ? 0 : 8;
        for (int x = 0; x < 64; ++x) {
            const int bx = (x + shift) % 16;
            // Mortar takes the last row and last column of each 16 x 8 cell, leaving a brick face
            // of 15 x 7.
            const bool mortar = y % 8 == 7 || bx == 15;
            if (mortar) {
                c.set(x, y, shade(RampGrey, 6 + jitter(seed, static_cast<uint32_t>(x), static_cast<uint32_t>(y), 1)));
                continue;
            }
            // All pixels of one brick share this number and with it their basic tone. A course
            // holds at most five bricks, fewer than the 8 numbers set aside for it, so courses do
            // not collide. In course 1, x = 10 gives 8 + 18 / 16 = 9.
            const uint32_t id = static_cast<uint32_t>(course * 8 + (x + shift) / 16);
            // Lies between 4 and 10 here; the edge changes below widen that to 2 to 12.
            int level = 7 + jitter(seed, id, 0, 2) + jitter(seed, static_cast<uint32_t>(x), static_cast<uint32_t>(y), 1);
            if (y % 8 == 0) level += 2;
            if (y % 8 == 6 || bx == 14) level -= 2;
            c.set(x, y, shade(brick, level));
        }
    }
    return c.done(1, static_cast<int32_t>(seed));
}

ImageSpec paintStoneWall(Ramp stone, uint32_t seed, bool mossy) {
    Canvas c(64, 64);
    for (int course = 0; course < 4; ++course) {
        const int y0 = course * 16;
        // The first stone starts up to 11 pixels left of the canvas, which varies the joints from
        // course to course. As stones are at least 14 wide, some of it always shows.
        int x = -static_cast<int>(hash(seed, static_cast<uint32_t>(course), 9) % 12);
        while (x < 64) {
            const int width = 14 + static_cast<int>(hash(seed, static_cast<uint32_t>(course), static_cast<uint32_t>(x + 20)) % 12);
            // The stone is clamped before bevelling, so a cut one still gets its light and dark
            // edges at the canvas border. For x = -5 and width 20 the bevel runs from 0 to 14 and
            // the next stone starts at 15.
            bevel(c, x < 0 ? 0 : x, y0, x + width - 1 > 63 ? 63 : x + width - 1, y0 + 15, stone,
                  7 + jitter(seed, static_cast<uint32_t>(course), static_cast<uint32_t>(x + 40), 2));
            x += width;
        }
    }
    if (mossy)
        for (int y = 0; y < 64; ++y)
            for (int x = 0; x < 64; ++x) {
                // The second term grows to about 0.3 at the bottom, so moss thickens downwards:
                // the top row needs noise above 0.78, the last row only about 0.49. An n of 0.9
                // gives level 5 + 3, give or take 1.
                const double n = valueNoise(x, y, 8, seed) + 0.3 * y / 64.0;
                if (n > 0.78) c.set(x, y, shade(RampMoss, 5 + static_cast<int>((n - 0.78) * 30) + jitter(seed, static_cast<uint32_t>(x), static_cast<uint32_t>(y), 1)));
            }
    return c.done(2, static_cast<int32_t>(seed));
}

ImageSpec paintWoodWall(Ramp wood, uint32_t seed) {
    Canvas c(64, 64);
    planks(c, 0, 0, 63, 63, 8, wood, seed);
    // Cross beams.
    for (int beamY : {10, 50}) c.rect(0, beamY, 63, beamY + 3, shade(wood, 4));
    // Repaints the top row of each beam as a highlight, so it has to come after the dark fill.
    for (int beamY : {10, 50}) c.rect(0, beamY, 63, beamY, shade(wood, 9));
    return c.done(3, static_cast<int32_t>(seed));
}

ImageSpec paintWoodenDoor(Ramp frame, uint32_t seed) {
    Canvas c(64, 64);
    // Fills the whole image first; the lintel blocks and planks then cover all but an 8-pixel jamb
    // on either side.
    bevel(c, 0, 0, 63, 63, frame, 6);
    for (int x = 0; x < 64; x += 16) bevel(c, x, 0, x + 15, 7, frame, 7);
    planks(c, 8, 8, 55, 63, 8, RampWood, seed);
    for (int bandY : {16, 46}) {
        c.rect(8, bandY, 55, bandY + 3, shade(RampSlate, 5));
        c.rect(8, bandY, 55, bandY, shade(RampSlate, 10));
        for (int x = 12; x < 55; x += 10) c.set(x, bandY + 2, shade(RampSlate, 13));  // rivets
    }
    // The smaller dark disc on the next line turns this one into a ring.
    c.disc(46, 33, 3.5, 3.5, shade(RampGold, 9));
    c.disc(46, 33, 1.6, 1.6, shade(RampWood, 3));
    return c.done(4, static_cast<int32_t>(seed));
}

ImageSpec paintIronGate(Ramp frame, uint32_t seed) {
    Canvas c(64, 64);
    bevel(c, 0, 0, 63, 63, frame, 6);
    c.rect(6, 6, 57, 63, shade(RampGrey, 1));  // the dark beyond the bars
    // Six bars, at x = 9, 17, 25, 33, 41 and 49, each three pixels wide with a light left column.
    for (int x = 9; x < 56; x += 8) {
        c.rect(x, 6, x + 2, 63, shade(RampSlate, 7));
        c.rect(x, 6, x, 63, shade(RampSlate, 12));
        c.disc(x + 1.5, 6, 2.2, 2.5, shade(RampSlate, 9));
    }
    // Drawn after the uprights so that the crosspieces pass in front of them.
    for (int y : {20, 44}) c.rect(6, y, 57, y + 2, shade(RampSlate, 6));
    return c.done(5, static_cast<int32_t>(seed));
}

ImageSpec paintGreatGate(uint32_t seed) {
    Canvas c(96, 128);
    for (int y = 0; y < 128; y += 16)
        for (int x = (y / 16) % 2 == 0 ? 0 : -12; x < 96; x += 24)
            bevel(c, x < 0 ? 0 : x, y, x + 23 > 95 ? 95 : x + 23, y + 15, RampStone, 6 + jitter(seed, static_cast<uint32_t>(x + 30), static_cast<uint32_t>(y), 2));
    // An arched opening with two wooden leaves.
    for (int y = 20; y < 128; ++y)
        for (int x = 14; x < 82; ++x) {
            // Above row 54 the opening is a half circle of radius 34 around (47.5, 54); from row
            // 54 down the sides run straight.
            const double dx = (x - 47.5) / 34.0, dy = (y - 54.0) / 34.0;
            if (y >= 54 || dx * dx + dy * dy <= 1.0) c.set(x, y, 0);
        }
    // planks fills whole rectangles and would cover the stonework, so the wood is painted on a
    // canvas of its own and picked up from there pixel by pixel.
    Canvas leaves(96, 128);
    planks(leaves, 0, 0, 95, 127, 9, RampWood, seed);
    for (int y = 24; y < 128; ++y)
        for (int x = 17; x < 79; ++x)
            if (c.get(x, y) == 0 && c.get(x - 3, y) == 0 && c.get(x + 3, y) == 0 && c.get(x, y - 3) == 0)
                c.set(x, y, x == 47 || x == 48 ? shade(RampWood, 1) : leaves.get(x, y));
    for (int y : {60, 100}) c.rect(18, y, 78, y + 3, shade(RampSlate, 6));
    // The two knobs mirror each other about x = 48, the middle of the canvas.
    c.disc(42, 80, 2.5, 2.5, shade(RampGold, 10));
    c.disc(54, 80, 2.5, 2.5, shade(RampGold, 10));
    return c.done(6, static_cast<int32_t>(seed));
}

ImageSpec paintTorch(int frame) {
    Canvas c(32, 48);
    c.rect(14, 22, 17, 47, shade(RampWood, 6));
    c.rect(14, 22, 14, 47, shade(RampWood, 9));
    c.rect(11, 20, 20, 24, shade(RampSlate, 7));
    c.rect(11, 20, 20, 20, shade(RampSlate, 11));
    // The flame: three nested tongues that lean with the frame.
    const double lean = (frame - 1) * 1.5;
    // Largest tongue first, as each covers part of the one before. The inner ones take a smaller
    // share of the lean, so the outer flame sways most: in frame 0 the centres are 14.5, 15.1 and
    // 15.55.
    c.disc(16 + lean, 12, 6.5, 10, shade(RampFire, 6));
    c.disc(16 + lean * 0.6, 13.5, 4.5, 7.5, shade(RampFire, 11));
    c.disc(16 + lean * 0.3, 15.5, 2.5, 4.5, shade(RampGold, 14));
    for (int i = 0; i < 4; ++i)  // sparks
        c.set(10 + static_cast<int>(hash(7, static_cast<uint32_t>(frame), static_cast<uint32_t>(i)) % 12),
              static_cast<int>(hash(8, static_cast<uint32_t>(frame), static_cast<uint32_t>(i)) % 5), shade(RampGold, 12));
    return c.done(10 + frame, 0);
}

ImageSpec paintBarrel(Ramp wood, Ramp bands) {
    Canvas c(32, 48);
    const double pi = 3.14159265358979323846;
    for (int y = 2; y < 47; ++y) {
        // Half the barrel's width: 10 at the top and bottom rows, swelling to 13 at y = 24.
        const double half = 10.0 + 3.0 * std::sin(pi * (y - 2) / 44.0);
        for (int x = 0; x < 32; ++x) {
            const double u = (x + 0.5 - 16.0) / half;  // -1 .. 1 across the barrel
            if (u < -1.0 || u > 1.0) continue;
            // Shades the barrel as a round body lit from the left: about 6 at the left edge, 12 in
            // the middle and 2 at the right edge.
            int level = static_cast<int>(4 + 8 * std::cos(u * pi / 2) - 2 * u);
            // Scales the width to 0 to 7, one whole number per stave, and darkens the last 12
            // hundredths of each. Working in u makes the joints bend with the bulge.
            if (static_cast<int>((u + 1.0) * 3.5) != static_cast<int>((u + 1.0) * 3.5 + 0.12)) level -= 3;  // staves
            c.set(x, y, shade(wood, level));
        }
    }
    // Only pixels already painted are recoloured, so the bands follow the barrel's outline. Even
    // rows are light and odd rows dark.
    for (int y : {6, 7, 23, 24, 40, 41})
        for (int x = 0; x < 32; ++x)
            if (c.get(x, y) != 0) c.set(x, y, shade(bands, y % 2 == 0 ? 10 : 6));
    c.disc(16, 3, 10, 2, shade(wood, 11));  // the lid
    return c.done(20, 0);
}

ImageSpec paintSkeleton(int frame) {
    Canvas c(32, 48);
    const uint8_t bone = shade(RampBone, 12), shadow = shade(RampBone, 7);
    c.disc(16, 7, 5.5, 6, bone);
    // Index 0 is the background, so the sockets are holes rather than dark paint.
    c.rect(13, 5, 14, 7, 0);  // eyes
    c.rect(18, 5, 19, 7, 0);
    c.set(16, 9, shadow);
    c.rect(13, 11, 19, 11, shadow);  // teeth
    c.line(15, 13, 15, 30, 2, bone);  // spine
    for (int i = 0; i < 4; ++i) {
        // The ribs narrow downwards: half is 7, 6, 5 and 4 at rows 15, 18, 21 and 24, so the first
        // runs from x = 9 to 22.
        const int y = 15 + 3 * i, half = 7 - i;
        c.line(16 - half, y, 15 + half, y, 1, i % 2 == 0 ? bone : shadow);
    }
    c.rect(11, 30, 20, 32, bone);  // pelvis
    // Frame 0 lets the arms hang; any other frame moves both hands 4 pixels inwards and 4 up, the
    // left one from x = 5 to 9.
    const int swing = frame == 0 ? 0 : 4;
    c.line(9, 14, 5 + swing, 28 - swing, 2, bone);  // arms
    c.line(22, 14, 25 - swing, 28 - swing, 2, bone);
    // Drawn after the arms to cover their upper ends.
    c.rect(8, 13, 23, 14, bone);  // shoulders
    c.line(12, 33, 10, 46, 2, bone);  // legs
    c.line(19, 33, 21, 46, 2, bone);
    c.rect(7, 46, 11, 47, shadow);
    c.rect(20, 46, 24, 47, shadow);
    return c.done(30 + frame, 0);
}

ImageSpec paintKey(Ramp metal) {
    Canvas c(24, 12);
    c.disc(5.5, 6, 5, 5, shade(metal, 10));
    // Punches the hole in the key's bow by painting the background index back.
    c.disc(5.5, 6, 2.2, 2.2, 0);
    c.rect(10, 5, 22, 7, shade(metal, 9));
    c.rect(10, 5, 22, 5, shade(metal, 14));
    c.rect(17, 8, 18, 10, shade(metal, 8));
    c.rect(20, 8, 21, 11, shade(metal, 8));
    return c.done(40, 0);
}

ImageSpec paintCoins(uint32_t seed) {
    Canvas c(16, 16);
    for (int i = 0; i < 7; ++i) {
        // The centres stay within 3.5 to 11.5 across and 6.5 to 12.5 down, so with these radii no
        // coin is cut off by the 16 x 16 canvas.
        const double x = 3.5 + hash(seed, static_cast<uint32_t>(i), 1) % 9, y = 6.5 + hash(seed, static_cast<uint32_t>(i), 2) % 7;
        c.disc(x, y, 3, 2.2, shade(RampGold, 8));
        c.disc(x - 0.5, y - 0.5, 1.8, 1.2, shade(RampGold, 13));
    }
    return c.done(41, 0);
}

ImageSpec paintPotion(Ramp liquid) {
    Canvas c(16, 24);
    c.disc(8, 16, 6.5, 7.5, shade(RampTeal, 12));  // glass
    // Smaller and a little lower than the glass, which leaves a rim of glass around the liquid,
    // widest at the top.
    c.disc(8, 17, 5.5, 6, shade(liquid, 8));
    c.disc(6, 14, 1.5, 2, shade(liquid, 14));  // gleam
    c.rect(6, 3, 9, 9, shade(RampTeal, 11));  // neck
    c.rect(6, 0, 9, 3, shade(RampWood, 7));   // cork
    return c.done(42, 0);
}

ImageSpec paintBanner(Ramp cloth) {
    Canvas c(255, 128);
    for (int y = 0; y < 128; ++y)
        for (int x = 0; x < 255; ++x) {
            int level = 5 + y / 24 + (x / 12 % 2);  // folds
            // 0 serves as a mark for the gold border; cloth levels run from 5 to 11, so the two
            // cannot be confused.
            if (x < 5 || x > 249 || y < 5) level = 0;
            c.set(x, y, level == 0 ? shade(RampGold, 9) : shade(cloth, level));
        }
    // The swallow-tail cut at the bottom.
    for (int y = 100; y < 128; ++y)
        for (int x = 0; x < 255; ++x)
            if (std::abs(x - 127) < (y - 100) * 5) c.set(x, y, 0);
    const char* text = "GLOAMFELL";
    const int scale = 4, advance = 6 * scale;
    // The 9 is the number of letters in text and must change with it. Each takes 24 pixels, 20 for
    // the glyph and 4 blank, so the width is 9 * 24 - 4 = 212 and x0 is 21.
    const int textWidth = 9 * advance - scale;
    const int x0 = (255 - textWidth) / 2, y0 = 30;
    for (int i = 0; text[i] != '\0'; ++i) {
        const Glyph* g = findGlyph(text[i]);
        if (g == nullptr) continue;
        for (int row = 0; row < 7; ++row)
            for (int col = 0; col < 5; ++col)
                if (g->rows[row] & (0x10 >> col)) {
                    const int px = x0 + i * advance + col * scale, py = y0 + row * scale;
                    // The shadow reaches only into cells to the right and below, which are drawn
                    // later, so lit neighbours paint over it and it shows just along the outer
                    // edges of a letter.
                    c.rect(px + 1, py + 1, px + scale, py + scale, shade(RampGrey, 1));  // shadow
                    c.rect(px, py, px + scale - 1, py + scale - 1, shade(RampGold, 11 + (row < 3 ? 2 : 0)));
                }
    }
    return c.done(50, 0);
}

}  // namespace gf::demo
