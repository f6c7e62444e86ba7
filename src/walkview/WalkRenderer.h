// The first-person view of a map: walls, sprites, floor and ceiling cast ray by ray into a palette image.
//
// The geometry, in cells: x grows east (to the right on the map), y south (down the map); cell
// (X, Y) covers [X, X + 1) x [Y, Y + 1), so its centre is (X + 0.5, Y + 0.5). The eye stands at
// half the height of a wall, and walls are one cell high. An angle of 0 degrees looks east (+x),
// 90 north (-y), 180 west, 270 south. The screen spans 60 degrees across; pixels are square, so
// the vertical view follows from the image's height. Distances are measured along the view
// direction (perpendicular to the screen), so a flat wall facing the eye is equally tall in
// every column.
//
// Pixel column c (its centre c + 0.5) shows the ray through the screen at
//   camera = 2 (c + 0.5) / width - 1   (-1 the left edge, +1 the right one),
// a distance z away covering the rows whose centres lie within height / 2 +- f / (2 z), where
// f = (width / 2) / tan(30 degrees) is the focal length in pixels.
//
// Images: row 0 (images are stored top row first) is at the top of a wall or sprite. A wall's
// face shows its image as it reads when you stand in front of that face: column 0 at the face's
// left edge as seen from outside. So a face seen looking east (the west face of its cell) runs
// from north to south, one seen looking west from south to north, one seen looking south from
// east to west, one seen looking north from west to east. An image of width w gives the part
// [k / w, (k + 1) / w) of the face to its column k.
//
// Sprites stand at the centre of their cell, one cell high (the image's height scaled to the
// wall height, its width by the image's aspect), always turned to face the eye, never mirrored.
// They are drawn from the farthest to the nearest, each column only where it lies nearer than
// the wall of that column, without the pixels of the sprite's transparent index. A sprite nearer
// than kWalkNearestSprite is not drawn: the eye stands in it.
//
// The map's edge is a wall: a ray that leaves the 64 x 64 cells stops there, its face drawn in
// the edge colour. The cell the eye stands in is never a wall to its own rays, so an eye placed
// in a wall sees out of it.
#pragma once

#include <array>
#include <cstdint>
#include <vector>

#include "image/Image.h"
#include "walkview/WalkScene.h"

namespace gf {

inline constexpr double kWalkFieldOfViewDegrees = 60.0;
inline constexpr double kWalkNearestSprite = 0.25;
inline constexpr int kWalkDefaultWidth = 640;
inline constexpr int kWalkDefaultHeight = 400;
inline constexpr int kMaxWalkViewSide = 4096;

// The rows [first, end) of a column.
struct WalkRowSpan {
    int first;
    int end;
};

// Where the eye stands (in cells) and where it looks (in degrees).
struct WalkEye {
    double x = 0.5;
    double y = 0.5;
    double angle = 0.0;
};

// The eye at the centre of cell (x, y), looking along angle.
inline WalkEye eyeAtCell(int x, int y, double angle) { return {x + 0.5, y + 0.5, angle}; }

// Draws views of one size. It keeps the frame and every buffer a frame needs, made at
// construction: no frame allocates.
class WalkRenderer {
public:
    // width and height: 1 to kMaxWalkViewSide (error 9 otherwise).
    WalkRenderer(int width = kWalkDefaultWidth, int height = kWalkDefaultHeight);

    int width() const { return width_; }
    int height() const { return height_; }

    // The view of scene from eye, into the frame the renderer keeps (valid until the next call).
    // An eye outside the map is drawn from the nearest point inside it.
    const IndexedImage& render(const WalkScene& scene, const WalkEye& eye);
    const IndexedImage& frame() const { return frame_; }
    // The distance of the wall of each column in the last frame.
    const std::vector<float>& depths() const { return depth_; }

private:
    // A sprite in view, where it lands on the screen and how its image steps across.
    struct SpriteInView {
        float depth;
        int cell;
        const WalkTexture* texture;
        double top, span;  // rows, as for a wall at its depth
        double perRow;     // texels to a row
        int firstColumn, endColumn, firstRow, endRow;
        uint32_t across, acrossStep;  // 16.16 image column at firstColumn, per column
    };
    // What the ray of a column met: the rows of its wall and the image column drawn over them.
    struct ColumnCast {
        int first, end;
        double distance, top, span;
        const uint8_t* texels;  // nullptr: the edge colour
        int count;
    };
    // The frame is drawn in strips of this many columns, turned into rows in blocks of so many.
    static constexpr int kStripColumns = 32;
    static constexpr int kBlockRows = 8;

    void readCells(const WalkScene& scene);
    void placeSprites(const WalkScene& scene, const WalkEye& eye);
    void castWalls(const WalkScene& scene, const WalkEye& eye, int c0, int c1);
    void drawWalls(const WalkColours& colours, int c0, int c1, WalkRowSpan band);
    void drawSprites(int c0, int c1);
    void transposeStrip(int c0, int c1, WalkRowSpan band);
    // Rows [r0, r1) of columns [c0, c1) of the frame set to value.
    void fillRows(int r0, int r1, int c0, int c1, uint8_t value);

    int width_;
    int height_;
    double focal_;
    double inverseFocal_;
    IndexedImage frame_;
    std::vector<uint8_t> columns_;  // a strip of the frame column by column: each column's rows together
    std::vector<float> depth_;
    std::vector<double> cameras_;  // where each column's ray crosses the screen: -1 its left edge, +1 its right
    // The view direction of the frame being drawn, and the screen's half-width at distance 1 to
    // the right of it.
    struct ViewAxes {
        double dirX, dirY, planeX, planeY;
    };
    ViewAxes view_{};
    std::vector<SpriteInView> sprites_;
    std::vector<uint16_t> grid_;  // the map's walls for the rays, in a ring of edge
    std::vector<int> spriteCells_;  // the cells whose plane-1 code has a sprite, in cell order
    // What grid_ and spriteCells_ were made from.
    bool cellsRead_ = false;
    MapCellTable readCells_{};
    std::array<bool, kCellCodes> readSolid_{};
    std::array<bool, kCellCodes> readSprites_{};
    std::array<ColumnCast, kStripColumns> casts_{};  // the rays of the strip being drawn
};

}  // namespace gf
