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

// The rows [first, end) of a column whose centres lie within [top, top + span), clipped to the
// column's height.
using RowSpan = WalkRowSpan;
inline RowSpan rowsCovered(double top, double span, int height) {
    // ceil(x) for x clamped to [-1, height], as (height + 1) - floor((height + 1) - x), where the
    // floor of a positive number is its truncation: no rounding mode, no library call.
    const double limit = height + 1.0;
    auto ceilWithin = [&](double x) {
        const double clamped = std::min(std::max(x, -1.0), static_cast<double>(height));
        return std::max(0, height + 1 - static_cast<int>(limit - clamped));
    };
    return {ceilWithin(top - 0.5), ceilWithin(top + span - 0.5)};
}

// The 16.16 texture row of row `first` and the step per row, for `count` texture rows spread
// evenly over the rows from top, perRow of them to a row, and `rows` rows drawn from `first`. Both are rounded down, and
// the step is lowered where rounding would take the last row past the texture's last.
struct TextureSteps {
    uint32_t position;
    uint32_t step;
};
inline TextureSteps textureSteps(double top, double perRow, int first, int count, int rows) {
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
    const __m128i v = _mm_set1_epi32(static_cast<int>(value * 0x01010101u));
    for (int i = 0; i < n; i += 16) _mm_storeu_si128(reinterpret_cast<__m128i*>(p + i), v);
#else
    std::memset(p, value, static_cast<size_t>(n));
#endif
}

// Rows [rows.first, rows.end) of a column from an image column of `count` texels spread evenly
// over the rows from top, perRow texels to a row: row r shows texel floor((r + 0.5 - top) * perRow). Where a texel
// covers several rows, as on every near wall, its rows are filled as one run; where it covers
// fewer, the rows step through the texels in fixed point. Keyed: texels equal to key are left
// out, and nothing is written outside the rows (a sprite over a finished column); else runs may
// write past their end (fillOver).
template <bool kKeyed>
void drawColumn(uint8_t* out, RowSpan rows, double top, double perRow, const uint8_t* texels, int count, int key) {
    if (rows.first >= rows.end) return;
    // Fewer than two rows to a texel: each row looks its texel up.
    if (perRow > 0.5) {
        TextureSteps t = textureSteps(top, perRow, rows.first, count, rows.end - rows.first);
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
    const double start = top - 0.5, perTexel = 1.0 / perRow;
    int k = std::clamp(static_cast<int>((rows.first - start) * perRow), 0, count - 1);
    const int64_t step = static_cast<int64_t>(perTexel * kEdgeOne);
    // The row after the last that texel k covers: the edge rounded up, kept as edge + 1 - 2^-32.
    int64_t ceilEdge = static_cast<int64_t>((start + (k + 1) * perTexel) * kEdgeOne) + (int64_t{1} << 32) - 1;
    int r = rows.first;
    const int last = count - 1;
    if (!kKeyed && perTexel <= 6.0) {
        // Runs of at most 8 rows (a texel covers at most ceil(perTexel) of them): one 8-byte store
        // of the texel repeated, which may write past the run as fillOver does.
        for (; k < last; ++k, ceilEdge += step) {
            const int end = static_cast<int>(ceilEdge >> 32);
            if (end >= rows.end) break;
            if (end <= r) continue;
            if (end - r <= 8) {
                const uint64_t run = texels[k] * uint64_t{0x0101010101010101};
                std::memcpy(out + r, &run, sizeof run);
            } else {
                fillOver(out + r, end - r, texels[k]);
            }
            r = end;
        }
    } else {
        for (; k < last; ++k, ceilEdge += step) {
            const int end = static_cast<int>(ceilEdge >> 32);
            if (end >= rows.end) break;
            if (end <= r) continue;
            if (!kKeyed)
                fillOver(out + r, end - r, texels[k]);
            else if (texels[k] != key)
                std::memset(out + r, texels[k], static_cast<size_t>(end - r));
            r = end;
        }
    }
    // The rest of the rows show texel k: the one the rows end in, or the image's last.
    if (r < rows.end && (!kKeyed || texels[k] != key)) {
        if (!kKeyed)
            fillOver(out + r, rows.end - r, texels[k]);
        else
            std::memset(out + r, texels[k], static_cast<size_t>(rows.end - r));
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
    inverseFocal_ = 1.0 / focal_;
    frame_.width = width;
    frame_.height = height;
    frame_.pixels.assign(static_cast<size_t>(width) * height, 0);
    columns_.assign(static_cast<size_t>(kStripColumns) * height + kFillOvershoot, 0);
    depth_.assign(static_cast<size_t>(width), 0.0f);
    cameras_.resize(static_cast<size_t>(width));
    for (int c = 0; c < width; ++c) cameras_[static_cast<size_t>(c)] = 2.0 * (c + 0.5) / width - 1.0;
    grid_.assign(static_cast<size_t>(kGridSide) * kGridSide, kEdgeCell);
    sprites_.reserve(kMapCellCount);
    spriteCells_.reserve(kMapCellCount);
}

const IndexedImage& WalkRenderer::render(const WalkScene& scene, const WalkEye& eye) {
    // The eye stays inside the map, and looks somewhere.
    constexpr double kInside = kMapSide - 1e-9;
    WalkEye inside = eye;
    inside.x = eye.x >= 0.0 ? std::min(eye.x, kInside) : 0.0;
    inside.y = eye.y >= 0.0 ? std::min(eye.y, kInside) : 0.0;
    if (!std::isfinite(inside.angle)) inside.angle = 0.0;
    readCells(scene);
    placeSprites(scene, inside);
    const double radians = inside.angle * kPi / 180.0;
    view_.dirX = std::cos(radians);
    view_.dirY = -std::sin(radians);
    // The screen's half-width at distance 1, to the right of the view direction.
    const double half = std::tan(kWalkFieldOfViewDegrees / 2.0 * kPi / 180.0);
    view_.planeX = -view_.dirY * half;
    view_.planeY = view_.dirX * half;
    // Strip by strip, so that a strip's columns stay in the nearest cache from the first write to
    // their turn into rows.
    for (int c0 = 0; c0 < width_; c0 += kStripColumns) {
        const int c1 = std::min(c0 + kStripColumns, width_);
        castWalls(scene, inside, c0, c1);
        // The rows that hold anything but ceiling and floor in some column of the strip, widened
        // to whole blocks of the turn into rows; above them the strip is ceiling, below it floor.
        int first = height_, end = 0;
        for (int c = c0; c < c1; ++c) {
            first = std::min(first, casts_[static_cast<size_t>(c - c0)].first);
            end = std::max(end, casts_[static_cast<size_t>(c - c0)].end);
        }
        for (const SpriteInView& s : sprites_) {
            if (s.endColumn <= c0 || s.firstColumn >= c1) continue;
            first = std::min(first, s.firstRow);
            end = std::max(end, s.endRow);
        }
        if (first >= end) first = end = 0;
        const RowSpan band{first / kBlockRows * kBlockRows, std::min(height_, (end + kBlockRows - 1) / kBlockRows * kBlockRows)};
        drawWalls(scene.colours, c0, c1, band);
        drawSprites(c0, c1);
        fillRows(0, band.first, c0, c1, scene.colours.ceiling);
        fillRows(band.end, height_, c0, c1, scene.colours.floor);
        transposeStrip(c0, c1, band);
    }
    return frame_;
}

void WalkRenderer::castWalls(const WalkScene& scene, const WalkEye& eye, int c0, int c1) {
    const double dirX = view_.dirX, dirY = view_.dirY, planeX = view_.planeX, planeY = view_.planeY;
    const int startX = static_cast<int>(eye.x), startY = static_cast<int>(eye.y);
    const int startCell = (startY + 1) * kGridSide + startX + 1;
    const WalkTextures& textures = scene.textures;
    const double infinity = std::numeric_limits<double>::infinity();
    const uint16_t* grid = grid_.data();

    for (int c = c0; c < c1; ++c) {
        const double camera = cameras_[static_cast<size_t>(c)];
        const double rayX = dirX + planeX * camera, rayY = dirY + planeY * camera;
        // One division for both steps where it can: 1 / x = y / (x y). A ray along an axis
        // never crosses the lines of the other.
        double deltaX = infinity, deltaY = infinity;
        if (rayX != 0.0 && rayY != 0.0) {
            const double inverse = 1.0 / (rayX * rayY);
            deltaX = std::abs(rayY * inverse);
            deltaY = std::abs(rayX * inverse);
        } else if (rayX != 0.0) {
            deltaX = std::abs(1.0 / rayX);
        } else if (rayY != 0.0) {
            deltaY = std::abs(1.0 / rayY);
        }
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

        ColumnCast& cast = casts_[static_cast<size_t>(c - c0)];
        cast.distance = distance;
        cast.span = focal_ / distance;
        cast.top = height_ / 2.0 - cast.span / 2.0;
        const RowSpan rows = rowsCovered(cast.top, cast.span, height_);
        cast.first = rows.first;
        cast.end = rows.end;
        const WalkTexture* texture = hit == kEdgeCell ? nullptr : &textures.walls[hit];
        cast.texels = nullptr;
        if (texture != nullptr && texture->width > 0) {
            // Where along the face the ray hit, 0 to 1 from the face's left edge seen from outside.
            double along = acrossX ? eye.y + distance * rayY : eye.x + distance * rayX;
            along -= static_cast<int>(along);  // never negative: the map lies at x, y >= 0
            if (acrossX ? rayX < 0.0 : rayY > 0.0) along = 1.0 - along;
            const int column = std::min(static_cast<int>(along * texture->width), texture->width - 1);
            cast.texels = texture->column(column);
            cast.count = texture->height;
        }
    }
}

void WalkRenderer::fillRows(int r0, int r1, int c0, int c1, uint8_t value) {
    uint8_t* out = frame_.pixels.data() + static_cast<size_t>(c0);
#if defined(__SSE2__)
    if (c1 - c0 == kStripColumns) {
        const __m128i v = _mm_set1_epi8(static_cast<char>(value));
        for (int r = r0; r < r1; ++r) {
            uint8_t* row = out + static_cast<size_t>(r) * width_;
            for (int i = 0; i < kStripColumns; i += 16) _mm_storeu_si128(reinterpret_cast<__m128i*>(row + i), v);
        }
        return;
    }
#endif
    for (int r = r0; r < r1; ++r) std::memset(out + static_cast<size_t>(r) * width_, value, static_cast<size_t>(c1 - c0));
}

void WalkRenderer::drawWalls(const WalkColours& colours, int c0, int c1, RowSpan band) {
    for (int c = c0; c < c1; ++c) {
        const ColumnCast& cast = casts_[static_cast<size_t>(c - c0)];
        // Only the band is drawn (and read back): ceiling above the wall, floor under it.
        uint8_t* out = columns_.data() + static_cast<size_t>(c - c0) * height_;
        const int first = std::max(cast.first, band.first), end = std::min(cast.end, band.end);
        if (first >= end) {
            // No wall in the band: the wall lies wholly above or below it, or covers nothing.
            const int split = std::clamp(cast.end <= band.first ? band.first : cast.first, band.first, band.end);
            fillOver(out + band.first, split - band.first, colours.ceiling);
            fillOver(out + split, band.end - split, colours.floor);
            continue;
        }
        fillOver(out + band.first, first - band.first, colours.ceiling);
        if (cast.texels != nullptr)
            drawColumn<false>(out, {first, end}, cast.top, cast.count * cast.distance * inverseFocal_, cast.texels,
                              cast.count, -1);
        else
            fillOver(out + first, end - first, colours.edge);
        fillOver(out + end, band.end - end, colours.floor);
    }
}

void WalkRenderer::readCells(const WalkScene& scene) {
    // What the rays and the sprites need of the cells changes only with the map or its images:
    // while those stay, the walls and the cells of sprites are taken as they were.
    std::array<bool, kCellCodes> spriteCodes{};
    for (int code = 1; code < kCellCodes; ++code)
        spriteCodes[static_cast<size_t>(code)] = scene.textures.sprites[static_cast<size_t>(code)].width > 0;
    if (cellsRead_ && scene.cells == readCells_ && scene.textures.solid == readSolid_ && spriteCodes == readSprites_)
        return;
    for (int y = 0; y < kMapSide; ++y)
        for (int x = 0; x < kMapSide; ++x) {
            const int code = scene.cells[static_cast<size_t>(y * kMapSide + x)] & 0xFF;
            grid_[static_cast<size_t>((y + 1) * kGridSide + x + 1)] =
                scene.textures.solid[static_cast<size_t>(code)] ? static_cast<uint16_t>(code) : kOpenCell;
        }
    spriteCells_.clear();
    for (int cell = 0; cell < kMapCellCount; ++cell)
        if (spriteCodes[scene.cells[static_cast<size_t>(cell)] >> 8]) spriteCells_.push_back(cell);
    readCells_ = scene.cells;
    readSolid_ = scene.textures.solid;
    readSprites_ = spriteCodes;
    cellsRead_ = true;
}

void WalkRenderer::placeSprites(const WalkScene& scene, const WalkEye& eye) {
    const double radians = eye.angle * kPi / 180.0;
    const double dirX = std::cos(radians), dirY = -std::sin(radians);
    const double rightX = -dirY, rightY = dirX;
    const WalkTextures& textures = scene.textures;
    sprites_.clear();
    for (const int cell : spriteCells_) {
        const int code = scene.cells[static_cast<size_t>(cell)] >> 8;
        const WalkTexture& texture = textures.sprites[static_cast<size_t>(code)];
        const double relX = cell % kMapSide + 0.5 - eye.x, relY = cell / kMapSide + 0.5 - eye.y;
        const double depth = relX * dirX + relY * dirY;
        if (depth < kWalkNearestSprite) continue;
        SpriteInView s;
        s.depth = static_cast<float>(depth);
        s.cell = cell;
        s.texture = &texture;
        s.span = focal_ / depth;
        const double spriteWidth = s.span * texture.width / texture.height;
        const double lateral = relX * rightX + relY * rightY;
        const double left = width_ / 2.0 + focal_ * lateral / depth - spriteWidth / 2.0;
        s.top = height_ / 2.0 - s.span / 2.0;
        const RowSpan columns = rowsCovered(left, spriteWidth, width_);
        const RowSpan rows = rowsCovered(s.top, s.span, height_);
        if (columns.first >= columns.end || rows.first >= rows.end) continue;
        s.firstColumn = columns.first;
        s.endColumn = columns.end;
        s.firstRow = rows.first;
        s.endRow = rows.end;
        s.perRow = texture.height * depth / focal_;
        const TextureSteps across =
            textureSteps(left, texture.width / spriteWidth, columns.first, texture.width, columns.end - columns.first);
        s.across = across.position;
        s.acrossStep = across.step;
        sprites_.push_back(s);
    }
    // The farthest first, so that nearer ones cover them; equals in cell order.
    std::sort(sprites_.begin(), sprites_.end(), [](const SpriteInView& a, const SpriteInView& b) {
        return a.depth != b.depth ? a.depth > b.depth : a.cell < b.cell;
    });
}

void WalkRenderer::drawSprites(int c0, int c1) {
    for (const SpriteInView& s : sprites_) {
        const int first = std::max(s.firstColumn, c0), end = std::min(s.endColumn, c1);
        const WalkTexture& texture = *s.texture;
        for (int c = first; c < end; ++c) {
            if (s.depth >= depth_[static_cast<size_t>(c)]) continue;
            const uint32_t position = s.across + s.acrossStep * static_cast<uint32_t>(c - s.firstColumn);
            drawColumn<true>(columns_.data() + static_cast<size_t>(c - c0) * height_, {s.firstRow, s.endRow}, s.top,
                             s.perRow, texture.column(static_cast<int>(position >> kFixedShift)), texture.height,
                             texture.transparent);
        }
    }
}

namespace {

// Columns [c0, c1) of a strip held column by column (its column c0 first, each `height` rows) into
// the rows [band.first, band.end) of a frame `width` wide. In blocks of 8 x 8; with SSE2 a block
// is turned by three rounds of interleaving (bytes, pairs, quadruples) in registers.
void transposeBand(const uint8_t* in, uint8_t* out, int c0, int c1, RowSpan band, int height, int width) {
    constexpr int kBlock = 8;
    const size_t h = static_cast<size_t>(height), w = static_cast<size_t>(width);
    for (int b0 = c0; b0 < c1; b0 += kBlock) {
        const int b1 = std::min(b0 + kBlock, c1);
        for (int r0 = band.first; r0 < band.end; r0 += kBlock) {
            const int r1 = std::min(r0 + kBlock, band.end);
#if defined(__SSE2__)
            if (r1 - r0 == kBlock && b1 - b0 == kBlock) {
                const uint8_t* src = in + static_cast<size_t>(b0 - c0) * h + r0;
                auto load = [&](int i) { return _mm_loadl_epi64(reinterpret_cast<const __m128i*>(src + i * h)); };
                // a: the rows of two columns interleaved; b: of four; c: of eight, two rows each,
                // stored half by half.
                const __m128i a0 = _mm_unpacklo_epi8(load(0), load(1)), a1 = _mm_unpacklo_epi8(load(2), load(3));
                const __m128i a2 = _mm_unpacklo_epi8(load(4), load(5)), a3 = _mm_unpacklo_epi8(load(6), load(7));
                const __m128i b0v = _mm_unpacklo_epi16(a0, a1), b1v = _mm_unpackhi_epi16(a0, a1);
                const __m128i b2v = _mm_unpacklo_epi16(a2, a3), b3v = _mm_unpackhi_epi16(a2, a3);
                const __m128i rows[4] = {_mm_unpacklo_epi32(b0v, b2v), _mm_unpackhi_epi32(b0v, b2v),
                                         _mm_unpacklo_epi32(b1v, b3v), _mm_unpackhi_epi32(b1v, b3v)};
                uint8_t* dst = out + r0 * w + b0;
                for (int i = 0; i < 4; ++i) {
                    _mm_storel_epi64(reinterpret_cast<__m128i*>(dst + (2 * i) * w), rows[i]);
                    _mm_storeh_pi(reinterpret_cast<__m64*>(dst + (2 * i + 1) * w), _mm_castsi128_ps(rows[i]));
                }
                continue;
            }
#endif
            for (int r = r0; r < r1; ++r) {
                uint8_t* row = out + static_cast<size_t>(r) * w;
                for (int c = b0; c < b1; ++c) row[c] = in[static_cast<size_t>(c - c0) * h + r];
            }
        }
    }
}

}  // namespace

void WalkRenderer::transposeStrip(int c0, int c1, RowSpan band) {
    transposeBand(columns_.data(), frame_.pixels.data(), c0, c1, band, height_, width_);
}

}  // namespace gf
