// The ray caster of the first-person view: one ray per column through the map's cells, columns
// drawn top to bottom into a column-major buffer, then turned into the frame's rows.
#include "walkview/WalkRenderer.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <limits>
#include <string>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include "base/RuntimeError.h"

namespace gf {

namespace {

constexpr double kPi = 3.14159265358979323846;
constexpr int kFixedShift = 16;  // texture positions in 16.16 fixed point
constexpr double kFixedOne = 65536.0;
// A wall nearer than this is drawn as if it were this near: the eye never stands in a face.
constexpr double kNearestWall = 1e-4;

// The smallest whole number not below x, for the values of a frame's rows and columns (the
// toolkit's ceil is a library call on the oldest processors of the platform).
inline int ceilOf(double x) {
    const int i = static_cast<int>(x);
    return i < x ? i + 1 : i;
}

// The rows [first, end) of a column whose centres lie within [top, top + span), clipped to the
// column's height.
struct RowSpan {
    int first;
    int end;
};
RowSpan rowsCovered(double top, double span, int height) {
    const double first = std::clamp(top - 0.5, -1.0, static_cast<double>(height));
    const double end = std::clamp(top + span - 0.5, -1.0, static_cast<double>(height));
    return {std::max(0, ceilOf(first)), std::max(0, ceilOf(end))};
}

// The 16.16 texture row of row `first` and the step per row, for `count` texture rows spread
// evenly over [top, top + span) and `rows` rows drawn from `first`. Both are rounded down, and
// the step is lowered where rounding would take the last row past the texture's last.
struct TextureSteps {
    uint32_t position;
    uint32_t step;
};
TextureSteps textureSteps(double top, double span, int first, int count, int rows) {
    const double perRow = count / span;
    TextureSteps t{static_cast<uint32_t>(std::max(0.0, (first + 0.5 - top) * perRow * kFixedOne)),
                   static_cast<uint32_t>(perRow * kFixedOne)};
    const uint64_t limit = (static_cast<uint64_t>(count) << kFixedShift) - 1;
    if (t.position > limit) t.position = static_cast<uint32_t>(limit);
    if (rows > 1 && t.position + uint64_t{t.step} * static_cast<uint64_t>(rows - 1) > limit)
        t.step = static_cast<uint32_t>((limit - t.position) / static_cast<uint64_t>(rows - 1));
    return t;
}

// Fills n bytes from p with value, in 16-byte stores that may write up to 15 bytes past the end:
// for the wall pass, which goes down each column and then on to the next, so whatever it writes
// too far is written again; the column buffer has room past its last column.
constexpr int kFillOvershoot = 16;
inline void fillOver(uint8_t* p, int n, uint8_t value) {
#if defined(__SSE2__)
    const __m128i v = _mm_set1_epi8(static_cast<char>(value));
    for (int i = 0; i < n; i += 16) _mm_storeu_si128(reinterpret_cast<__m128i*>(p + i), v);
#else
    std::memset(p, value, static_cast<size_t>(n));
#endif
}

// Rows [rows.first, rows.end) of a column from an image column of `count` texels spread evenly
// over [top, top + span): row r shows texel floor((r + 0.5 - top) / span * count). Where a texel
// covers several rows, as on every near wall, its rows are filled as one run; where it covers
// fewer, the rows step through the texels in fixed point. Keyed: texels equal to key are left
// out, and nothing is written outside the rows (a sprite over a finished column); else runs may
// write past their end (fillOver).
template <bool kKeyed>
void drawColumn(uint8_t* out, RowSpan rows, double top, double span, const uint8_t* texels, int count, int key) {
    if (rows.first >= rows.end) return;
    const double perTexel = span / count;
    if (perTexel < 2.0) {
        TextureSteps t = textureSteps(top, span, rows.first, count, rows.end - rows.first);
#pragma GCC unroll 4
        for (int r = rows.first; r < rows.end; ++r, t.position += t.step) {
            const uint8_t texel = texels[t.position >> kFixedShift];
            if (!kKeyed || texel != key) out[r] = texel;
        }
        return;
    }
    // Texel k covers the rows from ceil(top - 0.5 + k * perTexel) up to those of texel k + 1:
    // the edges in 32.32 fixed point, each one step on from the last.
    constexpr double kEdgeOne = 4294967296.0;
    const double start = top - 0.5;
    int k = std::clamp(static_cast<int>((rows.first - start) / perTexel), 0, count - 1);
    const int64_t step = static_cast<int64_t>(perTexel * kEdgeOne);
    int64_t edge = static_cast<int64_t>((start + (k + 1) * perTexel) * kEdgeOne);
    int r = rows.first;
    for (; k < count - 1 && r < rows.end; ++k, edge += step) {
        const int end = std::min(rows.end, static_cast<int>((edge + (int64_t{1} << 32) - 1) >> 32));
        if (end <= r) continue;
        const uint8_t texel = texels[k];
        if (!kKeyed)
            fillOver(out + r, end - r, texel);
        else if (texel != key)
            std::memset(out + r, texel, static_cast<size_t>(end - r));
        r = end;
    }
    if (r < rows.end && (!kKeyed || texels[count - 1] != key)) {
        if (!kKeyed)
            fillOver(out + r, rows.end - r, texels[count - 1]);
        else
            std::memset(out + r, texels[count - 1], static_cast<size_t>(rows.end - r));
    }
}

// The cells as the rays see them, with a ring of edge around the map so that no step leaves it.
constexpr int kGridSide = kMapSide + 2;
constexpr uint16_t kOpenCell = 0xFFFF;
constexpr uint16_t kEdgeCell = kCellCodes;

}  // namespace

WalkRenderer::WalkRenderer(int width, int height) : width_(width), height_(height) {
    if (width < 1 || height < 1 || width > kMaxWalkViewSide || height > kMaxWalkViewSide)
        throw RuntimeError(ErrorKind::BadValue, "A view of " + std::to_string(width) + " x " + std::to_string(height) +
                                                    " pixels cannot be drawn: each side must be 1 to " +
                                                    std::to_string(kMaxWalkViewSide) + ".");
    focal_ = (width / 2.0) / std::tan(kWalkFieldOfViewDegrees / 2.0 * kPi / 180.0);
    frame_.width = width;
    frame_.height = height;
    frame_.pixels.assign(static_cast<size_t>(width) * height, 0);
    columns_.assign(frame_.pixels.size() + kFillOvershoot, 0);
    depth_.assign(static_cast<size_t>(width), 0.0f);
    grid_.assign(static_cast<size_t>(kGridSide) * kGridSide, kEdgeCell);
    sprites_.reserve(kMapCellCount);
}

const IndexedImage& WalkRenderer::render(const WalkScene& scene, const WalkEye& eye) {
    // The eye stays inside the map, and looks somewhere.
    constexpr double kInside = kMapSide - 1e-9;
    WalkEye inside = eye;
    inside.x = eye.x >= 0.0 ? std::min(eye.x, kInside) : 0.0;
    inside.y = eye.y >= 0.0 ? std::min(eye.y, kInside) : 0.0;
    if (!std::isfinite(inside.angle)) inside.angle = 0.0;
    for (int y = 0; y < kMapSide; ++y)
        for (int x = 0; x < kMapSide; ++x) {
            const int code = scene.cells[static_cast<size_t>(y * kMapSide + x)] & 0xFF;
            grid_[static_cast<size_t>((y + 1) * kGridSide + x + 1)] =
                scene.textures.solid[static_cast<size_t>(code)] ? static_cast<uint16_t>(code) : kOpenCell;
        }
    castWalls(scene, inside);
    drawSprites(scene, inside);
    transpose();
    return frame_;
}

void WalkRenderer::castWalls(const WalkScene& scene, const WalkEye& eye) {
    const double radians = eye.angle * kPi / 180.0;
    const double dirX = std::cos(radians), dirY = -std::sin(radians);
    // The screen's half-width at distance 1, to the right of the view direction.
    const double half = std::tan(kWalkFieldOfViewDegrees / 2.0 * kPi / 180.0);
    const double planeX = -dirY * half, planeY = dirX * half;
    const int startX = static_cast<int>(eye.x), startY = static_cast<int>(eye.y);
    const int startCell = (startY + 1) * kGridSide + startX + 1;
    const WalkTextures& textures = scene.textures;
    const WalkColours& colours = scene.colours;
    const double infinity = std::numeric_limits<double>::infinity();
    const uint16_t* grid = grid_.data();

    for (int c = 0; c < width_; ++c) {
        const double camera = 2.0 * (c + 0.5) / width_ - 1.0;
        const double rayX = dirX + planeX * camera, rayY = dirY + planeY * camera;
        const double deltaX = rayX == 0.0 ? infinity : std::abs(1.0 / rayX);
        const double deltaY = rayY == 0.0 ? infinity : std::abs(1.0 / rayY);
        const int stepX = rayX < 0.0 ? -1 : 1, stepY = rayY < 0.0 ? -kGridSide : kGridSide;
        double sideX = (rayX < 0.0 ? eye.x - startX : startX + 1.0 - eye.x) * deltaX;
        double sideY = (rayY < 0.0 ? eye.y - startY : startY + 1.0 - eye.y) * deltaY;
        int cell = startCell;
        double distance = 0.0;
        bool acrossX = false;  // the face hit lies across x (a west or east face)
        uint16_t hit = kOpenCell;
        // The ring of edge cells stops every ray within the grid.
        while (hit == kOpenCell) {
            if (sideX < sideY) {
                cell += stepX;
                distance = sideX;
                sideX += deltaX;
                acrossX = true;
            } else {
                cell += stepY;
                distance = sideY;
                sideY += deltaY;
                acrossX = false;
            }
            hit = grid[cell];
        }
        distance = std::max(distance, kNearestWall);
        depth_[static_cast<size_t>(c)] = static_cast<float>(distance);

        const double span = focal_ / distance;
        const double top = height_ / 2.0 - span / 2.0;
        const RowSpan rows = rowsCovered(top, span, height_);
        uint8_t* out = columns_.data() + static_cast<size_t>(c) * height_;
        fillOver(out, rows.first, colours.ceiling);
        const WalkTexture* texture = hit == kEdgeCell ? nullptr : &textures.walls[hit];
        if (texture != nullptr && texture->width > 0) {
            // Where along the face the ray hit, 0 to 1 from the face's left edge seen from outside.
            double along = acrossX ? eye.y + distance * rayY : eye.x + distance * rayX;
            along -= std::floor(along);
            if (acrossX ? rayX < 0.0 : rayY > 0.0) along = 1.0 - along;
            const int column = std::min(static_cast<int>(along * texture->width), texture->width - 1);
            drawColumn<false>(out, rows, top, span, texture->column(column), texture->height, -1);
        } else {
            fillOver(out + rows.first, rows.end - rows.first, colours.edge);
        }
        fillOver(out + rows.end, height_ - rows.end, colours.floor);
    }
}

void WalkRenderer::drawSprites(const WalkScene& scene, const WalkEye& eye) {
    const double radians = eye.angle * kPi / 180.0;
    const double dirX = std::cos(radians), dirY = -std::sin(radians);
    const double rightX = -dirY, rightY = dirX;
    const WalkTextures& textures = scene.textures;
    sprites_.clear();
    for (int cell = 0; cell < kMapCellCount; ++cell) {
        const int code = scene.cells[static_cast<size_t>(cell)] >> 8;
        if (code == 0 || textures.sprites[static_cast<size_t>(code)].width == 0) continue;
        const double relX = cell % kMapSide + 0.5 - eye.x, relY = cell / kMapSide + 0.5 - eye.y;
        const double depth = relX * dirX + relY * dirY;
        if (depth < kWalkNearestSprite) continue;
        sprites_.push_back({static_cast<float>(depth), static_cast<float>(relX * rightX + relY * rightY), code, cell});
    }
    // The farthest first, so that nearer ones cover them; equals in cell order.
    std::sort(sprites_.begin(), sprites_.end(), [](const SpriteInView& a, const SpriteInView& b) {
        return a.depth != b.depth ? a.depth > b.depth : a.cell < b.cell;
    });

    for (const SpriteInView& s : sprites_) {
        const WalkTexture& texture = textures.sprites[static_cast<size_t>(s.code)];
        const double span = focal_ / s.depth;
        const double spriteWidth = span * texture.width / texture.height;
        const double left = width_ / 2.0 + focal_ * s.lateral / s.depth - spriteWidth / 2.0;
        const double top = height_ / 2.0 - span / 2.0;
        const RowSpan columns = rowsCovered(left, spriteWidth, width_);
        const RowSpan rows = rowsCovered(top, span, height_);
        if (columns.first >= columns.end || rows.first >= rows.end) continue;
        TextureSteps across = textureSteps(left, spriteWidth, columns.first, texture.width, columns.end - columns.first);
        for (int c = columns.first; c < columns.end; ++c, across.position += across.step) {
            if (s.depth >= depth_[static_cast<size_t>(c)]) continue;
            drawColumn<true>(columns_.data() + static_cast<size_t>(c) * height_, rows, top, span,
                             texture.column(static_cast<int>(across.position >> kFixedShift)), texture.height,
                             texture.transparent);
        }
    }
}

void WalkRenderer::transpose() {
    // In blocks of 8 x 8, so that the reads of a block's columns and the writes of its rows both
    // stay within a few cache lines; with SSE2 a block is turned by three rounds of interleaving
    // (bytes, pairs, quadruples) in registers.
    constexpr int kBlock = 8;
    const uint8_t* in = columns_.data();
    uint8_t* out = frame_.pixels.data();
    const size_t h = static_cast<size_t>(height_), w = static_cast<size_t>(width_);
    for (int c0 = 0; c0 < width_; c0 += kBlock) {
        const int c1 = std::min(c0 + kBlock, width_);
        for (int r0 = 0; r0 < height_; r0 += kBlock) {
            const int r1 = std::min(r0 + kBlock, height_);
#if defined(__SSE2__)
            if (r1 - r0 == kBlock && c1 - c0 == kBlock) {
                const uint8_t* src = in + c0 * h + r0;
                auto load = [&](int i) { return _mm_loadl_epi64(reinterpret_cast<const __m128i*>(src + i * h)); };
                // a: the rows of two columns interleaved; b: of four; c: of eight, two rows each.
                const __m128i a0 = _mm_unpacklo_epi8(load(0), load(1)), a1 = _mm_unpacklo_epi8(load(2), load(3));
                const __m128i a2 = _mm_unpacklo_epi8(load(4), load(5)), a3 = _mm_unpacklo_epi8(load(6), load(7));
                const __m128i b0 = _mm_unpacklo_epi16(a0, a1), b1 = _mm_unpackhi_epi16(a0, a1);
                const __m128i b2 = _mm_unpacklo_epi16(a2, a3), b3 = _mm_unpackhi_epi16(a2, a3);
                const __m128i rows[4] = {_mm_unpacklo_epi32(b0, b2), _mm_unpackhi_epi32(b0, b2),
                                         _mm_unpacklo_epi32(b1, b3), _mm_unpackhi_epi32(b1, b3)};
                uint8_t* dst = out + r0 * w + c0;
                for (int i = 0; i < 4; ++i) {
                    _mm_storel_epi64(reinterpret_cast<__m128i*>(dst + (2 * i) * w), rows[i]);
                    _mm_storel_epi64(reinterpret_cast<__m128i*>(dst + (2 * i + 1) * w), _mm_unpackhi_epi64(rows[i], rows[i]));
                }
                continue;
            }
#endif
            for (int r = r0; r < r1; ++r) {
                uint8_t* row = out + static_cast<size_t>(r) * w;
                for (int c = c0; c < c1; ++c) row[c] = in[static_cast<size_t>(c) * h + r];
            }
        }
    }
}

}  // namespace gf
