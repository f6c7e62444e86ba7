// Tests of the map archive reader: the map list and the cells of one map.
#include "gamedata/MapArchive.h"

#include "gamedata/Episode.h"

#include <gtest/gtest.h>

#include "fixtures/GameFixture.h"
#include "fixtures/ListItemPrinter.h"
#include "fixtures/RaisedError.h"

namespace gf {
namespace {

using demo::ByteWriter;
using test::fixtureFolder;
using test::raisedBy;
using test::TempDir;

// Writes map archives as bytes into a temporary folder and reads them back with loadMapDirectory
// and readEpisodeMap. load() fills episode.maps from the archive of episode.number, and read()
// finds a map's cells through that directory, so a test writes the file, calls load() and only
// then read(). An archive starts with a 16-bit count, its maps begin at byte 514, and each map
// takes 8192 bytes. Errors are caught with raisedBy and checked by number and text.
MapCellTable pattern(uint8_t seed) {
    MapCellTable cells{};
    // Multiplying by 257 puts the seed into both bytes, so two seeds differ in every cell. 31 is
    // odd, so the values do not repeat within a map even though they wrap at 65536. Seed 1 gives
    // cell 2 the value 62 + 257 = 319.
    for (size_t c = 0; c < cells.size(); ++c) cells[c] = static_cast<uint16_t>(c * 31 + seed * 257);
    return cells;
}

class MapArchiveTest : public ::testing::Test {
protected:
    MapCellTable read(int index) { return readEpisodeMap(folder, episode, index); }
    // Reads the map directory of the episode's archive into episode.maps; the maps to list.
    ListItems load() {
        // The assignment happens only after loadMapDirectory has returned, so a raised error
        // leaves the earlier directory in place.
        episode.maps = loadMapDirectory(folder, episode.number);
        // The qualifier is needed because the static mapItems(int) below hides the namespace
        // function of the same name.
        return gf::mapItems(episode.maps);
    }
    // "Map 0" to "Map <count - 1>", each with its position as data.
    static ListItems mapItems(int count) {
        ListItems items;
        for (int i = 0; i < count; ++i) items.push_back({"Map " + std::to_string(i), i});
        return items;
    }

    TempDir dir;
    // Members are initialised in the order they are declared, so dir must stand before folder,
    // which is made from it.
    GameFolder folder = fixtureFolder(dir);
    Episode episode = [] {
        Episode e;
        e.number = 1;
        return e;
    }();
};

TEST_F(MapArchiveTest, ListsEveryMapAtItsOffset) {
    for (size_t count : {1u, 3u, 10u}) {
        std::vector<MapCellTable> maps;
        // Each map has its own seed, so reading from a neighbour's offset would show.
        for (size_t m = 0; m < count; ++m) maps.push_back(pattern(static_cast<uint8_t>(m)));
        dir.write("MAP.1", demo::buildMapArchive(maps));
        EXPECT_EQ(load(), mapItems(static_cast<int>(count)));
        ASSERT_EQ(episode.maps.size(), count);
        for (size_t m = 0; m < count; ++m) {
            // Map m starts behind the header and m whole maps: map 2 lies at 514 + 16384 = 16898.
            EXPECT_EQ(episode.maps[m].offset, static_cast<int32_t>(514 + 8192 * m));
            EXPECT_EQ(episode.maps[m].size, 8192);
            EXPECT_EQ(read(static_cast<int>(m)), maps[m]) << "map " << m;
        }
    }
}

TEST_F(MapArchiveTest, SwitchingToAnArchiveWithFewerMapsLeavesOnlyThose) {
    // Ten maps come first, so six rows would be left over if the second load did not replace the
    // whole directory.
    dir.write("MAP.1", demo::buildMapArchive(std::vector<MapCellTable>(10)));
    dir.write("MAP.2", demo::buildMapArchive(std::vector<MapCellTable>(4)));
    load();
    episode.number = 2;
    EXPECT_EQ(load(), mapItems(4));
    EXPECT_EQ(episode.maps.size(), 4u);
}

TEST_F(MapArchiveTest, EachListedMapIsReadByTheNumberItCarries) {
    test::writeGameFolder(dir);
    const ListItems maps = load();
    ASSERT_EQ(maps.size(), static_cast<size_t>(test::fixtureMapCount(1)));
    EXPECT_EQ(readEpisodeMap(folder, episode, maps[0].data), test::fixtureMaps(1)[0]);
    EXPECT_EQ(readEpisodeMap(folder, episode, maps[1].data), test::fixtureMaps(1)[1]);
}

TEST_F(MapArchiveTest, EachFixtureEpisodeHoldsItsOwnMaps) {
    test::writeGameFolder(dir, test::GameFolderOptions::allEpisodes());
    for (int number = 1; number <= 3; ++number) {
        episode.number = number;
        const ListItems listed = load();
        ASSERT_EQ(listed, mapItems(test::fixtureMapCount(number)));
        const std::vector<MapCellTable> maps = test::fixtureMaps(number);
        for (const ListItem& m : listed)
            EXPECT_EQ(read(m.data), maps[static_cast<size_t>(m.data)]) << number << "/" << m.data;
    }
    // Without this difference the loop above could pass while reading another episode's archive.
    EXPECT_NE(test::fixtureMaps(1)[0], test::fixtureMaps(2)[0]);
}

TEST_F(MapArchiveTest, TheBytesBehindTheCountChangeNothing) {
    const std::vector<MapCellTable> maps = {pattern(1), pattern(2)};
    Bytes file = demo::buildMapArchive(maps);
    // Bytes 0 and 1 are the count. The rest of the header is overwritten to show that offsets are
    // worked out from the map number and not read from here.
    for (size_t i = 2; i < 514; ++i) file[i] = 0xFF;
    dir.write("MAP.1", file);
    EXPECT_EQ(load(), mapItems(2));
    EXPECT_EQ(read(1), maps[1]);
}

TEST_F(MapArchiveTest, CellsArePlaneZeroLowBytePlaneOneHighByteRowByRow) {
    ByteWriter w;
    w.u16(0, 1).resize(514 + 8192);
    // A row is 64 cells of two bytes, so cell (x, y) starts at 514 + 2 * (64 * y + x). For (63,
    // 63) that is 514 + 8190.
    w.put(514 + 0, Bytes{0x05, 0x80});     // cell (0, 0)
    w.put(514 + 126, Bytes{0x11, 0x12});   // cell (63, 0)
    w.put(514 + 128, Bytes{0x21, 0x22});   // cell (0, 1)
    w.put(514 + 8190, Bytes{0x31, 0x32});  // cell (63, 63)
    dir.write("MAP.1", w.data());
    load();
    const MapCellTable cells = read(0);
    EXPECT_EQ(cells[0] & 0xFF, 5);
    EXPECT_EQ(cells[0] >> 8, 128);
    // The low byte comes first: 0x11 + 0x12 * 256 = 0x1211.
    EXPECT_EQ(cells[63], 0x1211);
    EXPECT_EQ(cells[64], 0x2221);
    EXPECT_EQ(cells[64 * 63 + 63], 0x3231);
}

TEST_F(MapArchiveTest, CellsPastTheEndOfTheFileReadAsZero) {
    const std::vector<MapCellTable> maps = {pattern(1), pattern(2)};
    Bytes file = demo::buildMapArchive(maps);
    file.resize(514 + 8192 + 1001);  // map 1 keeps 500 whole cells and the low byte of one more
    dir.write("MAP.1", file);
    EXPECT_EQ(load(), mapItems(2));  // still listed
    const MapCellTable cells = read(1);
    for (size_t c = 0; c < 500; ++c) ASSERT_EQ(cells[c], maps[1][c]) << c;
    // The high byte lies past the end and counts as 0, so only the low byte of this cell is left.
    EXPECT_EQ(cells[500], maps[1][500] & 0xFF);
    for (size_t c = 501; c < cells.size(); ++c) ASSERT_EQ(cells[c], 0) << c;
}

TEST_F(MapArchiveTest, CountBelowOneIsASubscriptErrorAndKeepsTheDirectory) {
    // The count is a signed 16-bit number, so 0xFFFF means -1 and not 65535 maps.
    const uint16_t counts[] = {0x0000, 0xFFFF /* -1 */, 0x8000 /* -32768 */};
    for (uint16_t count : counts) {
        ByteWriter w;
        w.u16(0, count).resize(514 + 8192);
        dir.write("MAP.1", w.data());
        episode.maps = {{514, 8192}, {8706, 8192}, {16898, 8192}};  // an earlier archive's maps
        const auto error = raisedBy([&] { load(); });
        ASSERT_TRUE(error.has_value()) << count;
        EXPECT_EQ(errorNumber(*error), 9);
        EXPECT_NE(error->description().find(dir.file("MAP.1")), std::string::npos) << error->description();
        // The message has to show the signed value, for example -32768 for 0x8000.
        EXPECT_NE(error->description().find(std::to_string(static_cast<int16_t>(count))), std::string::npos)
            << error->description();
        // The directory cannot be sized without a map: it keeps what it held.
        EXPECT_EQ(episode.maps.size(), 3u);
    }
}

TEST_F(MapArchiveTest, ArchiveTooShortForItsCountReadsAsCountZero) {
    // With no bytes at all the count reads as 0, so an empty file ends in the same error as a
    // stored 0.
    dir.write("MAP.1", Bytes{});
    const auto error = raisedBy([&] { load(); });
    ASSERT_TRUE(error.has_value());
    EXPECT_EQ(errorNumber(*error), 9);
    EXPECT_NE(error->description().find("map count is 0"), std::string::npos) << error->description();
    EXPECT_TRUE(episode.maps.empty());
}

TEST_F(MapArchiveTest, ReadingWithNothingSelectedIsASubscriptError) {
    test::writeGameFolder(dir);
    load();
    const auto error = raisedBy([&] { readEpisodeMap(folder, episode, -1); });
    ASSERT_TRUE(error.has_value());
    EXPECT_EQ(errorNumber(*error), 9);
    // Only -1 is checked for this text; the numbers past the directory below are checked for the
    // error number alone.
    EXPECT_EQ(error->description(), dir.file("MAP.1") + ": no map is selected.");

    // A map number the directory does not hold is refused the same way.
    for (int mapIndex : {2, 1000}) {
        const auto past = raisedBy([&] { readEpisodeMap(folder, episode, mapIndex); });
        ASSERT_TRUE(past.has_value()) << mapIndex;
        EXPECT_EQ(errorNumber(*past), 9) << mapIndex;
    }
}

}  // namespace
}  // namespace gf
