// The ray caster of the first-person view: one ray per column through the map's cells, columns
// drawn top to bottom into a column-major buffer, then turned into the frame's rows.
#include "walkview/WalkRenderer.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <limits>
#include <string>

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
struct RowSpan {
    int first;
    int end;
};
RowSpan rowsCovered(double top, double span, int height) {
    const double first = std::ceil(top - 0.5), end = std::ceil(top + span - 0.5);
    return {static_cast<int>(std::clamp(first, 0.0, static_cast<double>(height))),
            static_cast<int>(std::clamp(end, 0.0, static_cast<double>(height)))};
}

// The 16.16 texture row of row `first` and the step per row, for texture rows spread evenly over
// [top, top + span). Both are rounded down, so no row reaches past the texture's last.
struct TextureSteps {
    uint32_t position;
    uint32_t step;
};
TextureSteps textureSteps(double top, double span, int first, int textureHeight) {
    const double perRow = textureHeight / span;
    return {static_cast<uint32_t>(std::max(0.0, (first + 0.5 - top) * perRow * kFixedOne)),
            static_cast<uint32_t>(perRow * kFixedOne)};
}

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
    columns_.assign(frame_.pixels.size(), 0);
    depth_.assign(static_cast<size_t>(width), 0.0f);
    sprites_.reserve(kMapCellCount);
}

const IndexedImage& WalkRenderer::render(const WalkScene& scene, const WalkEye& eye) {
    castWalls(scene, eye);
    drawSprites(scene, eye);
    transpose();
    return frame_;
}

void WalkRenderer::castWalls(const WalkScene& scene, const WalkEye& eye) {
    const double radians = eye.angle * kPi / 180.0;
    const double dirX = std::cos(radians), dirY = -std::sin(radians);
    // The screen's half-width at distance 1, to the right of the view direction.
    const double half = std::tan(kWalkFieldOfViewDegrees / 2.0 * kPi / 180.0);
    const double planeX = -dirY * half, planeY = dirX * half;
    const int startX = static_cast<int>(std::floor(eye.x)), startY = static_cast<int>(std::floor(eye.y));
    const WalkTextures& textures = scene.textures;
    const WalkColours& colours = scene.colours;
    const uint8_t edgeTexel = colours.edge;
    const double infinity = std::numeric_limits<double>::infinity();

    for (int c = 0; c < width_; ++c) {
        const double camera = 2.0 * (c + 0.5) / width_ - 1.0;
        const double rayX = dirX + planeX * camera, rayY = dirY + planeY * camera;
        const double deltaX = rayX == 0.0 ? infinity : std::abs(1.0 / rayX);
        const double deltaY = rayY == 0.0 ? infinity : std::abs(1.0 / rayY);
        const int stepX = rayX < 0.0 ? -1 : 1, stepY = rayY < 0.0 ? -1 : 1;
        double sideX = (rayX < 0.0 ? eye.x - startX : startX + 1.0 - eye.x) * deltaX;
        double sideY = (rayY < 0.0 ? eye.y - startY : startY + 1.0 - eye.y) * deltaY;
        int mapX = startX, mapY = startY;
        double distance = 0.0;
        bool acrossX = false;  // the face hit lies across x (a west or east face)
        const WalkTexture* texture = nullptr;
        for (;;) {
            if (sideX < sideY) {
                mapX += stepX;
                distance = sideX;
                sideX += deltaX;
                acrossX = true;
            } else {
                mapY += stepY;
                distance = sideY;
                sideY += deltaY;
                acrossX = false;
            }
            if (mapX < 0 || mapY < 0 || mapX >= kMapSide || mapY >= kMapSide) break;
            const int code = scene.cells[static_cast<size_t>(mapY * kMapSide + mapX)] & 0xFF;
            if (textures.solid[static_cast<size_t>(code)]) {
                texture = &textures.walls[static_cast<size_t>(code)];
                break;
            }
        }
        distance = std::max(distance, kNearestWall);
        depth_[static_cast<size_t>(c)] = static_cast<float>(distance);

        const double span = focal_ / distance;
        const double top = height_ / 2.0 - span / 2.0;
        const RowSpan rows = rowsCovered(top, span, height_);
        uint8_t* out = columns_.data() + static_cast<size_t>(c) * height_;
        std::memset(out, colours.ceiling, static_cast<size_t>(rows.first));
        if (texture != nullptr && texture->width > 0) {
            // Where along the face the ray hit, 0 to 1 from the face's left edge seen from outside.
            double along = acrossX ? eye.y + distance * rayY : eye.x + distance * rayX;
            along -= std::floor(along);
            if (acrossX ? rayX < 0.0 : rayY > 0.0) along = 1.0 - along;
            const int column = std::min(static_cast<int>(along * texture->width), texture->width - 1);
            const uint8_t* texels = texture->column(column);
            const uint32_t last = static_cast<uint32_t>(texture->height - 1);
            TextureSteps t = textureSteps(top, span, rows.first, texture->height);
            for (int r = rows.first; r < rows.end; ++r) {
                out[r] = texels[std::min(t.position >> kFixedShift, last)];
                t.position += t.step;
            }
        } else {
            std::memset(out + rows.first, edgeTexel, static_cast<size_t>(rows.end - rows.first));
        }
        std::memset(out + rows.end, colours.floor, static_cast<size_t>(height_ - rows.end));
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
        const TextureSteps across = textureSteps(left, spriteWidth, columns.first, texture.width);
        const TextureSteps down = textureSteps(top, span, rows.first, texture.height);
        const uint32_t lastColumn = static_cast<uint32_t>(texture.width - 1);
        const uint32_t lastRow = static_cast<uint32_t>(texture.height - 1);
        const int transparent = texture.transparent;
        uint32_t columnPosition = across.position;
        for (int c = columns.first; c < columns.end; ++c, columnPosition += across.step) {
            if (s.depth >= depth_[static_cast<size_t>(c)]) continue;
            const uint8_t* texels = texture.column(static_cast<int>(std::min(columnPosition >> kFixedShift, lastColumn)));
            uint8_t* out = columns_.data() + static_cast<size_t>(c) * height_;
            uint32_t position = down.position;
            for (int r = rows.first; r < rows.end; ++r, position += down.step) {
                const uint8_t texel = texels[std::min(position >> kFixedShift, lastRow)];
                if (texel != transparent) out[r] = texel;
            }
        }
    }
}

void WalkRenderer::transpose() {
    // In square blocks, so that the reads of a block's columns and the writes of its rows both
    // stay within a few cache lines.
    constexpr int kBlock = 16;
    const uint8_t* in = columns_.data();
    uint8_t* out = frame_.pixels.data();
    for (int r0 = 0; r0 < height_; r0 += kBlock) {
        const int r1 = std::min(r0 + kBlock, height_);
        for (int c0 = 0; c0 < width_; c0 += kBlock) {
            const int c1 = std::min(c0 + kBlock, width_);
            for (int r = r0; r < r1; ++r) {
                uint8_t* row = out + static_cast<size_t>(r) * width_;
                for (int c = c0; c < c1; ++c) row[c] = in[static_cast<size_t>(c) * height_ + r];
            }
        }
    }
}

}  // namespace gf
