// The demo maps: a grid of rooms, each joined to its neighbours by a bent corridor with doors.
#include "demo/DemoMaps.h"

#include <algorithm>

#include "demo/ArchiveBuilder.h"

namespace gf::demo {

namespace {

// A small deterministic generator (xorshift), seeded per episode and map.
class Random {
public:
    explicit Random(uint32_t seed) : state_(seed * 2654435761u + 0x6D2B79F5u) {
        if (state_ == 0) state_ = 1;
    }
    uint32_t Next() {
        state_ ^= state_ << 13;
        state_ ^= state_ >> 17;
        state_ ^= state_ << 5;
        return state_;
    }
    // lo .. hi inclusive; lo when the range is empty.
    int Between(int lo, int hi) {
        return hi <= lo ? lo : lo + static_cast<int>(Next() % static_cast<uint32_t>(hi - lo + 1));
    }
    bool Chance(int percent) { return static_cast<int>(Next() % 100) < percent; }

private:
    uint32_t state_;
};

struct Room {
    int x0, y0, x1, y1;  // the wall ring, inclusive
    int CentreX() const { return (x0 + x1) / 2; }
    int CentreY() const { return (y0 + y1) / 2; }
};

class MapGrid {
public:
    MapGrid() { floor_.fill(CodeRock); objects_.fill(0); }
    uint8_t Floor(int x, int y) const { return Inside(x, y) ? floor_[Index(x, y)] : static_cast<uint8_t>(CodeRock); }
    void SetFloor(int x, int y, uint8_t code) {
        if (Inside(x, y)) floor_[Index(x, y)] = code;
    }
    uint8_t Object(int x, int y) const { return Inside(x, y) ? objects_[Index(x, y)] : 0; }
    void SetObject(int x, int y, uint8_t code) {
        if (Inside(x, y)) objects_[Index(x, y)] = code;
    }
    MapCellTable Cells() const {
        MapCellTable cells{};
        for (size_t i = 0; i < cells.size(); ++i) cells[i] = Cell(floor_[i], objects_[i]);
        return cells;
    }

private:
    static bool Inside(int x, int y) { return x >= 0 && y >= 0 && x < kMapSide && y < kMapSide; }
    static size_t Index(int x, int y) { return static_cast<size_t>(y * kMapSide + x); }
    std::array<uint8_t, kMapCellCount> floor_;
    std::array<uint8_t, kMapCellCount> objects_;
};

void CarveRoom(MapGrid& g, const Room& r) {
    for (int y = r.y0; y <= r.y1; ++y)
        for (int x = r.x0; x <= r.x1; ++x)
            g.SetFloor(x, y, (x == r.x0 || x == r.x1 || y == r.y0 || y == r.y1) ? CodeRoomWall : CodeFloor);
}

void CarveFloor(MapGrid& g, int x, int y) {
    if (g.Floor(x, y) == CodeRock || g.Floor(x, y) == CodeCorridorWall) g.SetFloor(x, y, CodeFloor);
}

// A corridor from the east wall of a to the west wall of b (across = true), or from the south
// wall of a to the north wall of b, bending once in the gap between them.
void Connect(MapGrid& g, const Room& a, const Room& b, bool across, uint8_t door, Random& rnd) {
    if (across) {
        const int ya = rnd.Between(a.y0 + 1, a.y1 - 1), yb = rnd.Between(b.y0 + 1, b.y1 - 1);
        const int mid = rnd.Between(a.x1 + 1, b.x0 - 1);
        for (int x = a.x1 + 1; x <= mid; ++x) CarveFloor(g, x, ya);
        for (int y = std::min(ya, yb); y <= std::max(ya, yb); ++y) CarveFloor(g, mid, y);
        for (int x = mid; x < b.x0; ++x) CarveFloor(g, x, yb);
        g.SetFloor(a.x1, ya, door);
        g.SetFloor(b.x0, yb, door);
    } else {
        const int xa = rnd.Between(a.x0 + 1, a.x1 - 1), xb = rnd.Between(b.x0 + 1, b.x1 - 1);
        const int mid = rnd.Between(a.y1 + 1, b.y0 - 1);
        for (int y = a.y1 + 1; y <= mid; ++y) CarveFloor(g, xa, y);
        for (int x = std::min(xa, xb); x <= std::max(xa, xb); ++x) CarveFloor(g, x, mid);
        for (int y = mid; y < b.y0; ++y) CarveFloor(g, xb, y);
        g.SetFloor(xa, a.y1, door);
        g.SetFloor(xb, b.y0, door);
    }
}

// Rock next to a corridor floor becomes corridor wall.
void WallCorridors(MapGrid& g) {
    MapGrid before = g;
    for (int y = 0; y < kMapSide; ++y)
        for (int x = 0; x < kMapSide; ++x) {
            if (before.Floor(x, y) != CodeRock) continue;
            for (int dy = -1; dy <= 1; ++dy)
                for (int dx = -1; dx <= 1; ++dx)
                    if (before.Floor(x + dx, y + dy) == CodeFloor) g.SetFloor(x, y, CodeCorridorWall);
        }
}

// A free floor cell inside the room, or false after a few tries.
bool FreeSpot(const MapGrid& g, const Room& r, Random& rnd, int& x, int& y) {
    for (int tries = 0; tries < 20; ++tries) {
        x = rnd.Between(r.x0 + 1, r.x1 - 1);
        y = rnd.Between(r.y0 + 1, r.y1 - 1);
        if (g.Floor(x, y) == CodeFloor && g.Object(x, y) == 0) return true;
    }
    return false;
}

void Furnish(MapGrid& g, const Room& r, bool first, bool last, int map, Random& rnd) {
    const int w = r.x1 - r.x0 - 1, h = r.y1 - r.y0 - 1;  // inside
    if (w >= 9 && h >= 9 && rnd.Chance(70))
        for (int py : {r.y0 + 3, r.y1 - 3})
            for (int px : {r.x0 + 3, r.x1 - 3}) g.SetFloor(px, py, CodePillar);
    if (!first && !last && w >= 7 && h >= 7 && rnd.Chance(30))
        for (int y = r.CentreY() - 1; y <= r.CentreY() + 1; ++y)
            for (int x = r.CentreX() - 2; x <= r.CentreX() + 2; ++x) g.SetFloor(x, y, CodeWater);
    if (last) g.SetFloor(r.CentreX(), r.CentreY(), CodeExit);
    if (first) g.SetObject(r.CentreX(), r.CentreY(), CodeStart);

    // Torches by the north and south walls, barrels in the corners.
    g.SetObject(r.CentreX(), r.y0 + 1, CodeTorch);
    if (h >= 7) g.SetObject(r.CentreX(), r.y1 - 1, CodeTorch);
    for (int cy : {r.y0 + 1, r.y1 - 1})
        for (int cx : {r.x0 + 1, r.x1 - 1})
            if (rnd.Chance(35) && g.Object(cx, cy) == 0) g.SetObject(cx, cy, CodeBarrel);

    static constexpr uint8_t kItems[] = {CodeCoins, CodePotion, CodeCoins};
    static constexpr uint8_t kMonsters[] = {CodeSkeleton, CodeBat, CodeGhost};
    int x = 0, y = 0;
    for (int i = rnd.Between(1, 3); i > 0; --i)
        if (FreeSpot(g, r, rnd, x, y)) g.SetObject(x, y, kItems[rnd.Next() % 3]);
    if (!first)
        for (int i = rnd.Between(0, 1 + map); i > 0; --i)
            if (FreeSpot(g, r, rnd, x, y)) g.SetObject(x, y, kMonsters[rnd.Next() % 3]);
}

MapCellTable BuildMap(int episode, int map) {
    Random rnd(static_cast<uint32_t>(episode * 100 + map));
    const int cols = rnd.Between(2, 3), rows = rnd.Between(2, 3);
    const int cw = (kMapSide - 2) / cols, ch = (kMapSide - 2) / rows;
    MapGrid g;
    std::vector<Room> rooms;
    for (int j = 0; j < rows; ++j)
        for (int i = 0; i < cols; ++i) {
            const int ox = 1 + i * cw, oy = 1 + j * ch;
            const int w = rnd.Between(7, cw - 4), h = rnd.Between(7, ch - 4);
            const int x0 = rnd.Between(ox + 1, ox + cw - 2 - w), y0 = rnd.Between(oy + 1, oy + ch - 2 - h);
            rooms.push_back({x0, y0, x0 + w - 1, y0 + h - 1});
        }
    for (const Room& r : rooms) CarveRoom(g, r);

    const size_t lastRoom = rooms.size() - 1;
    auto at = [&](int i, int j) -> const Room& { return rooms[static_cast<size_t>(j * cols + i)]; };
    auto doorFor = [&](int i, int j) {
        return static_cast<size_t>(j * cols + i) == lastRoom ? CodeLockedDoor : CodeDoor;
    };
    // Every room of a row joined to the next; rows joined in one or two columns.
    for (int j = 0; j < rows; ++j)
        for (int i = 0; i + 1 < cols; ++i) Connect(g, at(i, j), at(i + 1, j), true, doorFor(i + 1, j), rnd);
    for (int j = 0; j + 1 < rows; ++j) {
        const int i = rnd.Between(0, cols - 1);
        Connect(g, at(i, j), at(i, j + 1), false, doorFor(i, j + 1), rnd);
        const int k = rnd.Between(0, cols - 1);
        if (k != i && rnd.Chance(50)) Connect(g, at(k, j), at(k, j + 1), false, doorFor(k, j + 1), rnd);
    }
    WallCorridors(g);

    for (size_t r = 0; r < rooms.size(); ++r) Furnish(g, rooms[r], r == 0, r == lastRoom, map, rnd);
    // The key to the exit room lies in a room half-way.
    int kx = 0, ky = 0;
    if (FreeSpot(g, rooms[rooms.size() / 2], rnd, kx, ky)) g.SetObject(kx, ky, CodeKey);
    return g.Cells();
}

}  // namespace

int DemoMapCount(int episode) { return episode + 2; }

std::vector<MapCellTable> DemoMaps(int episode) {
    std::vector<MapCellTable> maps;
    for (int m = 0; m < DemoMapCount(episode); ++m) maps.push_back(BuildMap(episode, m));
    return maps;
}

}  // namespace gf::demo
