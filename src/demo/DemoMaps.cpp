// The demo maps: a grid of rooms, each joined to its neighbours by a bent corridor with doors.
#include "demo/DemoMaps.h"

#include <algorithm>

#include "demo/ArchiveBuilder.h"

namespace gf::demo {

namespace {

// A small deterministic generator (xorshift), seeded per episode and map.
class Random {
public:
    // The multiplication spreads neighbouring seeds far apart. A state of 0 must be avoided, since
    // the shifts and XORs in next would then return 0 for ever.
    explicit Random(uint32_t seed) : state_(seed * 2654435761u + 0x6D2B79F5u) {
        if (state_ == 0) state_ = 1;
    }
    uint32_t next() {
        // The three shifts together can be undone, so a state that is not 0 never turns into 0.
        state_ ^= state_ << 13;
        state_ ^= state_ >> 17;
        state_ ^= state_ << 5;
        return state_;
    }
    // lo .. hi inclusive; lo when the range is empty.
    int between(int lo, int hi) {
        // A range with one value or none returns without drawing a number, so it does not move the
        // sequence on.
        return hi <= lo ? lo : lo + static_cast<int>(next() % static_cast<uint32_t>(hi - lo + 1));
    }
    bool chance(int percent) { return static_cast<int>(next() % 100) < percent; }

private:
    uint32_t state_;
};

struct Room {
    int x0, y0, x1, y1;  // the wall ring, inclusive
    // Rounds down when the side has an even number of cells.
    int centreX() const { return (x0 + x1) / 2; }
    int centreY() const { return (y0 + y1) / 2; }
};

// Keeps floor and objects in separate layers until cells joins them, so an object never overwrites
// the floor under it. Reads outside the map give rock or no object and writes there are dropped,
// which lets neighbour scans run past the border.
class MapGrid {
public:
    // The arrays have no initial values of their own, so both must be filled before any read.
    MapGrid() { floor_.fill(CodeRock); objects_.fill(0); }
    uint8_t floor(int x, int y) const { return inside(x, y) ? floor_[index(x, y)] : static_cast<uint8_t>(CodeRock); }
    void setFloor(int x, int y, uint8_t code) {
        if (inside(x, y)) floor_[index(x, y)] = code;
    }
    uint8_t object(int x, int y) const { return inside(x, y) ? objects_[index(x, y)] : 0; }
    void setObject(int x, int y, uint8_t code) {
        if (inside(x, y)) objects_[index(x, y)] = code;
    }
    MapCellTable cells() const {
        MapCellTable cells{};
        for (size_t i = 0; i < cells.size(); ++i) cells[i] = cell(floor_[i], objects_[i]);
        return cells;
    }

private:
    static bool inside(int x, int y) { return x >= 0 && y >= 0 && x < kMapSide && y < kMapSide; }
    static size_t index(int x, int y) { return static_cast<size_t>(y * kMapSide + x); }
    std::array<uint8_t, kMapCellCount> floor_;
    std::array<uint8_t, kMapCellCount> objects_;
};

void carveRoom(MapGrid& g, const Room& r) {
    for (int y = r.y0; y <= r.y1; ++y)
        for (int x = r.x0; x <= r.x1; ++x)
            g.setFloor(x, y, (x == r.x0 || x == r.x1 || y == r.y0 || y == r.y1) ? CodeRoomWall : CodeFloor);
}

void carveFloor(MapGrid& g, int x, int y) {
    // Only rock and corridor wall give way. A corridor that runs along a room or crosses a door
    // leaves it intact.
    if (g.floor(x, y) == CodeRock || g.floor(x, y) == CodeCorridorWall) g.setFloor(x, y, CodeFloor);
}

// A corridor from the east wall of a to the west wall of b (across = true), or from the south
// wall of a to the north wall of b, bending once in the gap between them.
void connect(MapGrid& g, const Room& a, const Room& b, bool across, uint8_t door, Random& rnd) {
    if (across) {
        // Keeping one cell away from the ends puts the doors beside the room's inside and off its
        // corners.
        const int ya = rnd.between(a.y0 + 1, a.y1 - 1), yb = rnd.between(b.y0 + 1, b.y1 - 1);
        // The bend lies strictly between the rooms: with a.x1 = 10 and b.x0 = 15 it falls on 11 to
        // 14.
        const int mid = rnd.between(a.x1 + 1, b.x0 - 1);
        for (int x = a.x1 + 1; x <= mid; ++x) carveFloor(g, x, ya);
        for (int y = std::min(ya, yb); y <= std::max(ya, yb); ++y) carveFloor(g, mid, y);
        for (int x = mid; x < b.x0; ++x) carveFloor(g, x, yb);
        // The doors replace room wall, which carveFloor refuses to touch, so they are set
        // directly.
        g.setFloor(a.x1, ya, door);
        g.setFloor(b.x0, yb, door);
    } else {
        const int xa = rnd.between(a.x0 + 1, a.x1 - 1), xb = rnd.between(b.x0 + 1, b.x1 - 1);
        const int mid = rnd.between(a.y1 + 1, b.y0 - 1);
        for (int y = a.y1 + 1; y <= mid; ++y) carveFloor(g, xa, y);
        for (int x = std::min(xa, xb); x <= std::max(xa, xb); ++x) carveFloor(g, x, mid);
        for (int y = mid; y < b.y0; ++y) carveFloor(g, xb, y);
        g.setFloor(xa, a.y1, door);
        g.setFloor(xb, b.y0, door);
    }
}

// Rock next to a corridor floor becomes corridor wall.
void wallCorridors(MapGrid& g) {
    // Tests read this copy while changes go into g, so the outcome does not depend on the order of
    // the scan.
    MapGrid before = g;
    for (int y = 0; y < kMapSide; ++y)
        for (int x = 0; x < kMapSide; ++x) {
            // A room's floor is enclosed by its own ring, so rock that touches floor lies beside a
            // corridor. Diagonal neighbours count too, which closes the outer corners at bends.
            if (before.floor(x, y) != CodeRock) continue;
            for (int dy = -1; dy <= 1; ++dy)
                for (int dx = -1; dx <= 1; ++dx)
                    if (before.floor(x + dx, y + dy) == CodeFloor) g.setFloor(x, y, CodeCorridorWall);
        }
}

// A free floor cell inside the room, or false after a few tries.
bool freeSpot(const MapGrid& g, const Room& r, Random& rnd, int& x, int& y) {
    // x and y are overwritten by every try, so they mean a free cell only when the result is true.
    for (int tries = 0; tries < 20; ++tries) {
        x = rnd.between(r.x0 + 1, r.x1 - 1);
        y = rnd.between(r.y0 + 1, r.y1 - 1);
        if (g.floor(x, y) == CodeFloor && g.object(x, y) == 0) return true;
    }
    return false;
}

void furnish(MapGrid& g, const Room& r, bool first, bool last, int map, Random& rnd) {
    // Counts the cells within the ring: x0 = 5 and x1 = 13 give 7.
    const int w = r.x1 - r.x0 - 1, h = r.y1 - r.y0 - 1;  // inside
    // Pillars and water go in before any item, since freeSpot accepts only plain floor and so
    // keeps clear of them.
    if (w >= 9 && h >= 9 && rnd.chance(70))
        for (int py : {r.y0 + 3, r.y1 - 3})
            for (int px : {r.x0 + 3, r.x1 - 3}) g.setFloor(px, py, CodePillar);
    // The first and last rooms get no pool because their centres hold the start and the exit.
    if (!first && !last && w >= 7 && h >= 7 && rnd.chance(30))
        for (int y = r.centreY() - 1; y <= r.centreY() + 1; ++y)
            for (int x = r.centreX() - 2; x <= r.centreX() + 2; ++x) g.setFloor(x, y, CodeWater);
    if (last) g.setFloor(r.centreX(), r.centreY(), CodeExit);
    if (first) g.setObject(r.centreX(), r.centreY(), CodeStart);

    // Torches by the north and south walls, barrels in the corners.
    g.setObject(r.centreX(), r.y0 + 1, CodeTorch);
    // A shallow room gets only the northern torch.
    if (h >= 7) g.setObject(r.centreX(), r.y1 - 1, CodeTorch);
    for (int cy : {r.y0 + 1, r.y1 - 1})
        for (int cx : {r.x0 + 1, r.x1 - 1})
            if (rnd.chance(35) && g.object(cx, cy) == 0) g.setObject(cx, cy, CodeBarrel);

    // Coins are listed twice to come up about two times in three.
    static constexpr uint8_t kItems[] = {CodeCoins, CodePotion, CodeCoins};
    static constexpr uint8_t kMonsters[] = {CodeSkeleton, CodeBat, CodeGhost};
    int x = 0, y = 0;
    // The count is drawn once, before the loop. A failed search just means one item fewer.
    for (int i = rnd.between(1, 3); i > 0; --i)
        if (freeSpot(g, r, rnd, x, y)) g.setObject(x, y, kItems[rnd.next() % 3]);
    if (!first)
        for (int i = rnd.between(0, 1 + map); i > 0; --i)
            if (freeSpot(g, r, rnd, x, y)) g.setObject(x, y, kMonsters[rnd.next() % 3]);
}

MapCellTable buildMap(int episode, int map) {
    // One generator runs through the whole build, so adding, removing or moving a single draw
    // changes everything after it. Episode and map give distinct seeds as long as an episode has
    // at most 100 maps.
    Random rnd(static_cast<uint32_t>(episode * 100 + map));
    const int cols = rnd.between(2, 3), rows = rnd.between(2, 3);
    // Divides the map, less a one-cell border, into equal cells with one room in each.
    const int cw = (kMapSide - 2) / cols, ch = (kMapSide - 2) / rows;
    MapGrid g;
    std::vector<Room> rooms;
    for (int j = 0; j < rows; ++j)
        for (int i = 0; i < cols; ++i) {
            const int ox = 1 + i * cw, oy = 1 + j * ch;
            const int w = rnd.between(7, cw - 4), h = rnd.between(7, ch - 4);
            // Leaves at least one free column before the room and two after it, and likewise for
            // rows. Neighbouring rooms are thus at least three cells apart, which gives connect
            // space for its bend. With cw = 20 and w = 10, x0 lies between ox + 1 and ox + 8.
            const int x0 = rnd.between(ox + 1, ox + cw - 2 - w), y0 = rnd.between(oy + 1, oy + ch - 2 - h);
            rooms.push_back({x0, y0, x0 + w - 1, y0 + h - 1});
        }
    // All rooms come before the corridors, because carving a room later would wipe out doors
    // already set in its ring.
    for (const Room& r : rooms) carveRoom(g, r);

    const size_t lastRoom = rooms.size() - 1;
    auto at = [&](int i, int j) -> const Room& { return rooms[static_cast<size_t>(j * cols + i)]; };
    // The last room, at the bottom right, appears only as the second room of a connection, so both
    // doors of each corridor leading to it are locked.
    auto doorFor = [&](int i, int j) {
        return static_cast<size_t>(j * cols + i) == lastRoom ? CodeLockedDoor : CodeDoor;
    };
    // Every room of a row joined to the next; rows joined in one or two columns.
    for (int j = 0; j < rows; ++j)
        for (int i = 0; i + 1 < cols; ++i) connect(g, at(i, j), at(i + 1, j), true, doorFor(i + 1, j), rnd);
    for (int j = 0; j + 1 < rows; ++j) {
        // This one link per pair of rows is enough to reach every room, as each row is already
        // joined from end to end.
        const int i = rnd.between(0, cols - 1);
        connect(g, at(i, j), at(i, j + 1), false, doorFor(i, j + 1), rnd);
        const int k = rnd.between(0, cols - 1);
        // When k equals i, chance is not called and draws nothing.
        if (k != i && rnd.chance(50)) connect(g, at(k, j), at(k, j + 1), false, doorFor(k, j + 1), rnd);
    }
    // Runs once all corridors are dug, so that no wall is placed where a later corridor would
    // pass.
    wallCorridors(g);

    for (size_t r = 0; r < rooms.size(); ++r) furnish(g, rooms[r], r == 0, r == lastRoom, map, rnd);
    // The key to the exit room lies in a room half-way.
    int kx = 0, ky = 0;
    // There are 4, 6 or 9 rooms, so the index is 2, 3 or 4, which is neither the first room nor
    // the last. Coming after furnish lets freeSpot avoid the objects already placed.
    if (freeSpot(g, rooms[rooms.size() / 2], rnd, kx, ky)) g.setObject(kx, ky, CodeKey);
    return g.cells();
}

}  // namespace

// Episodes 1, 2 and 3 have 3, 4 and 5 maps.
int demoMapCount(int episode) { return episode + 2; }

std::vector<MapCellTable> demoMaps(int episode) {
    std::vector<MapCellTable> maps;
    // The map number feeds the seed and also raises the most monsters a room may draw, from 1 in
    // map 0 to 5 in map 4.
    for (int m = 0; m < demoMapCount(episode); ++m) maps.push_back(buildMap(episode, m));
    return maps;
}

}  // namespace gf::demo
