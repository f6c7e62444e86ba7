// Tests of the demo game folder: it loads with the real readers, its maps are playable-looking
// and fully named by its symbol files, and it is the same on every run.
#include "demo/DemoGame.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <queue>
#include <set>

#include "audio/InstrumentBank.h"
#include "audio/MidiFile.h"
#include "audio/SoundDetails.h"
#include "audio/VoiceDecoder.h"
#include "demo/DemoAudio.h"
#include "demo/DemoMaps.h"
#include "fixtures/TempDir.h"
#include "gamedata/Episode.h"
#include "gamedata/Game.h"
#include "gamedata/GameFolder.h"
#include "gamedata/ImageArchive.h"
#include "gamedata/MapArchive.h"
#include "gamedata/PaletteFiles.h"
#include "gamedata/SoundArchive.h"
#include "mapview/SymbolSet.h"
#include "session/Session.h"
#include "picture/BitmapFile.h"

namespace gf::demo {
namespace {

using test::TempDir;

// Writes the generated demo game into a temporary folder, reads it back through the real loaders
// and compares the result with what the generator functions (demoSounds, demoGroups, demoGameMaps,
// demoGamePalette) return. The constructor writes the files first and only then opens the
// GameFolder on them. The symbol files are a separate step: a test that needs them calls
// writeDemoSymbols itself, into the game folder or a folder of its own. Expected values come from
// the same specs the files were made from, so a difference points at the writing or the reading.
struct DemoFolder {
    TempDir dir;
    GameFolder folder;
    DemoFolder() {
        writeDemoGame(dir.path());
        folder = GameFolder(dir.path());
    }
};

// The demo colours as a bitmap colour table holds them: blue, green, red, 0.
Palette demoColourTable() {
    const std::array<Rgb, 256> colours = demoGamePalette();
    Palette table{};
    // Turns a colour round and pads it to four bytes: red 10, green 20, blue 30 becomes {30, 20,
    // 10, 0}.
    for (size_t i = 0; i < 256; ++i) table[i] = {colours[i][2], colours[i][1], colours[i][0], 0};
    return table;
}

TEST(DemoGame, PaletteAndSoundsLoad) {
    DemoFolder demo;
    const Game game = openGame(demo.folder);
    const std::array<Rgb, 256> colours = demoGamePalette();
    for (size_t i = 0; i < 256; ++i) {
        // The loaded palette is expected in the byte order demoColourTable uses, blue first and a
        // zero last, not in the red-first order of demoGamePalette.
        const std::array<uint8_t, 4> expected = {colours[i][2], colours[i][1], colours[i][0], 0};
        EXPECT_EQ(game.palette[i], expected) << i;
    }
    const ListItems sounds = soundItems(game.sounds);
    const std::vector<std::pair<int, Bytes>> entries = demoSounds();
    // Fatal, because the loop below indexes both lists with the same i.
    ASSERT_EQ(sounds.size(), entries.size());  // every entry is recognised
    std::set<SoundKind> kinds;
    // Two numberings meet here: i counts the listed sounds without gaps, while entry is the slot
    // in game.sounds. Slots may be left empty between entries, so game.sounds is indexed by entry
    // and the list by i.
    for (size_t i = 0; i < entries.size(); ++i) {
        const auto& [entry, bytes] = entries[i];
        EXPECT_EQ(sounds[i].data, entry);  // listed in file order, which is entry order
        kinds.insert(game.sounds[static_cast<size_t>(entry)].kind);
        EXPECT_EQ(game.sounds[static_cast<size_t>(entry)].length, static_cast<int32_t>(bytes.size()));
    }
    // Comparing whole sets asks for two things at once: each of the three kinds occurs, and no
    // entry was taken for some other kind.
    EXPECT_EQ(kinds, (std::set<SoundKind>{SoundKind::InstrumentBank, SoundKind::Midi, SoundKind::Voice}));
    EXPECT_EQ(sounds[0].text, "InstBank 0");
}

TEST(DemoGame, EveryEpisodeListsItsGroupsAndEveryImageLoads) {
    DemoFolder demo;
    const Palette palette = loadPalette(demo.folder);
    const Palette colourTable = demoColourTable();
    // Set when an image of 255 by 128 pixels turns up. It is declared outside the episode loop and
    // checked after it, so one such image in one of the episodes is enough.
    bool banner = false;
    for (int32_t episode = 1; episode <= 3; ++episode) {
        SCOPED_TRACE("episode " + std::to_string(episode));
        ASSERT_TRUE(episodeAvailable(demo.folder, episode));
        const Episode loaded = loadEpisode(demo.folder, episode);
        const ListItems groups = groupItems(loaded.groups);
        ASSERT_FALSE(groups.empty());

        // listed holds the group numbers the loader offers, expected those of the specs that are
        // no alias. Their comparison after the loop checks the order too, and that an alias is not
        // listed.
        std::vector<int32_t> listed, expected;
        for (const ListItem& item : groups) {
            listed.push_back(item.data);
            EXPECT_EQ(item.text, "Group " + std::to_string(item.data));
        }
        int aliases = 0;
        for (const GroupSpec& g : demoGroups(episode)) {
            // aliasOf is 0 for a group with images of its own. An alias only has to be marked as a
            // duplicate in its slot; its images are not compared, as the continue skips the rest.
            if (g.aliasOf != 0) {
                ++aliases;
                EXPECT_TRUE(loaded.groups[static_cast<size_t>(g.number)].duplicate) << g.number;
                continue;
            }
            expected.push_back(g.number);
            ASSERT_EQ(loaded.groups[static_cast<size_t>(g.number)].images.size(), g.images.size());
            for (size_t k = 0; k < g.images.size(); ++k) {
                const ImageSpec& picture = g.images[k];
                // Checks the spec itself before it serves as the expected value: 8 by 4 pixels
                // must come with 32 bytes.
                ASSERT_EQ(picture.pixels.size(), static_cast<size_t>(picture.width) * picture.height);
                const IndexedImage image = readEpisodeImage(demo.folder, loaded, g.number, static_cast<int32_t>(k));
                EXPECT_EQ(image.width, picture.width);
                EXPECT_EQ(image.height, picture.height);
                EXPECT_EQ(image.pixels, picture.pixels) << "group " << g.number << " image " << k;
                Bytes bmp = picture.pixels;
                // Builds the expected bitmap in place from the spec's pixels and the demo's own
                // colour table. The other side is made from the loaded image and the loaded
                // palette, so a wrong palette entry shows up here even when the pixel indexes
                // match.
                wrapInBitmapFile(picture.width, picture.height, bmp, colourTable);
                EXPECT_EQ(bitmapFile(image, palette), bmp)
                    << "group " << g.number << " image " << k;
                banner = banner || (picture.width == 255 && picture.height == 128);
            }
        }
        EXPECT_EQ(listed, expected);
        EXPECT_EQ(aliases, 1);
    }
    EXPECT_TRUE(banner);
}

// Cells that can be walked on: floor, doors, water and the exit.
bool passable(uint8_t code) {
    // Rock, room walls, corridor walls and pillars are left out and stop the search below. A
    // locked door counts as open: the search asks whether the rooms are joined, not whether the
    // key can be had before the door.
    return code == CodeFloor || code == CodeDoor || code == CodeLockedDoor || code == CodeWater ||
           code == CodeExit;
}

TEST(DemoGame, MapsHaveRoomsJoinedFromTheStartAndThingsInThem) {
    DemoFolder demo;
    for (int32_t episode = 1; episode <= 3; ++episode) {
        const Episode loaded = loadEpisode(demo.folder, episode);
        const ListItems maps = mapItems(loaded.maps);
        const int count = static_cast<int>(maps.size());
        ASSERT_EQ(count, demoMapCount(episode));
        EXPECT_GE(count, 3);
        EXPECT_LE(count, 5);
        for (int m = 0; m < count; ++m) {
            SCOPED_TRACE("episode " + std::to_string(episode) + " map " + std::to_string(m));
            ASSERT_EQ(maps[static_cast<size_t>(m)].data, m);
            const MapCellTable cells = readEpisodeMap(demo.folder, loaded, m);
            // Counts of each code by plane. The low byte of a cell is plane 0 and the high byte
            // plane 1, so a cell of 0x0302 adds one to floor[2] and one to objects[3].
            std::array<int, 256> floor{}, objects{};
            int start = -1;
            for (int c = 0; c < kMapCellCount; ++c) {
                ++floor[cells[static_cast<size_t>(c)] & 0xFF];
                ++objects[cells[static_cast<size_t>(c)] >> 8];
                // Keeps the cell of the last start found; the check below that there is exactly
                // one makes it the only one.
                if ((cells[static_cast<size_t>(c)] >> 8) == CodeStart) start = c;
            }
            for (uint8_t code : {CodeFloor, CodeRoomWall, CodeCorridorWall, CodeDoor, CodeLockedDoor, CodeExit})
                EXPECT_GT(floor[code], 0) << "plane-0 code " << int(code);
            for (uint8_t code : {CodeStart, CodeTorch, CodeKey})
                EXPECT_GT(objects[code], 0) << "plane-1 code " << int(code);
            EXPECT_EQ(objects[CodeStart], 1);
            // The three monsters are counted together: a map needs at least one of them, whichever
            // it is.
            EXPECT_GT(objects[CodeSkeleton] + objects[CodeBat] + objects[CodeGhost], 0);
            // Fatal, because start is used as an index next, and -1 means that no start was found.
            ASSERT_GE(start, 0);

            // Every walkable cell, the exit among them, is reached from the start.
            std::vector<bool> seen(kMapCellCount, false);
            std::queue<int> todo;
            todo.push(start);
            // Cells are marked when they are queued, not when they are taken out, so a cell next
            // to two others already reached is queued only once.
            seen[static_cast<size_t>(start)] = true;
            while (!todo.empty()) {
                const int c = todo.front();
                todo.pop();
                // Neighbours are worked out as x and y, not as c + 1 and c - 1, so that the search
                // cannot run round the edge. With a side of 64, cells 63 and 64 follow each other
                // by number but are (63, 0) and (0, 1) on the map.
                const int x = c % kMapSide, y = c / kMapSide;
                const int next[4][2] = {{x + 1, y}, {x - 1, y}, {x, y + 1}, {x, y - 1}};
                for (const auto& n : next) {
                    if (n[0] < 0 || n[1] < 0 || n[0] >= kMapSide || n[1] >= kMapSide) continue;
                    const int d = n[1] * kMapSide + n[0];
                    // Plane 0 alone decides whether a cell can be entered; a torch or a monster on
                    // plane 1 does not block the way.
                    if (!seen[static_cast<size_t>(d)] && passable(cells[static_cast<size_t>(d)] & 0xFF)) {
                        seen[static_cast<size_t>(d)] = true;
                        todo.push(d);
                    }
                }
            }
            // The reverse check: a walkable cell the search did not mark is a room or corridor cut
            // off from the start, and the message gives its x and y.
            for (int c = 0; c < kMapCellCount; ++c) {
                if (passable(cells[static_cast<size_t>(c)] & 0xFF)) {
                    EXPECT_TRUE(seen[static_cast<size_t>(c)]) << "cell " << c % kMapSide << "," << c / kMapSide;
                }
            }
        }
    }
}

TEST(DemoGame, SymbolFilesLoadAndNameEveryCodeTheMapsUse) {
    TempDir dir;
    writeDemoSymbols(dir.path());
    for (int32_t episode = 1; episode <= 3; ++episode) {
        SCOPED_TRACE("episode " + std::to_string(episode));
        const std::string text = dir.readText("Episode" + std::to_string(episode) + ".gfm");
        for (size_t i = 0; i < text.size(); ++i) {
            // Each line feed needs a carriage return just before it. The i > 0 test keeps a file
            // that begins with a line feed from reading in front of the text.
            if (text[i] == '\n') {
                ASSERT_TRUE(i > 0 && text[i - 1] == '\r') << "a line ending without CR";
            }
        }

        SymbolSet symbols;
        ASSERT_NO_THROW(symbols.load(symbolFilePath(dir.path(), episode)));
        // The codes in use on each plane, gathered from all maps of the episode. As sets they drop
        // repeats, so a code is looked up once per plane however many cells hold it.
        std::array<std::set<uint8_t>, 2> used;
        for (const MapCellTable& map : demoGameMaps(episode))
            for (uint16_t cell : map) {
                used[0].insert(static_cast<uint8_t>(cell & 0xFF));
                used[1].insert(static_cast<uint8_t>(cell >> 8));
            }
        for (size_t plane = 0; plane < 2; ++plane)
            for (uint8_t code : used[plane]) {
                if (code == 0) continue;  // rock on plane 0, nothing on plane 1
                const MapSymbol& s = symbols.symbol(static_cast<int>(plane), code);
                EXPECT_TRUE(s.defined) << "plane " << plane << " code " << int(code);
                EXPECT_NE(s.name, "Unknown");
            }
        // This name has commas in it, so it also shows that the loader keeps a name whole and does
        // not stop at the first comma.
        EXPECT_EQ(symbols.symbol(0, CodeLockedDoor).name, "Door, locked, opens with the key");
    }
}

TEST(DemoGame, SymbolFilesGiveTheWallsAndThingsImagesOfTheirEpisode) {
    DemoFolder demo;
    writeDemoSymbols(demo.dir.path());
    for (int32_t episode = 1; episode <= 3; ++episode) {
        SCOPED_TRACE("episode " + std::to_string(episode));
        // The session asks the callback for the path of an episode's symbol file; here it points
        // into the demo folder, where the files were just written.
        const Session session = Session::open(
            demo.folder, [&](int32_t e) { return symbolFilePath(demo.dir.path(), e); }, episode);
        // The message is built only when the check fails, that is when there is at least one
        // warning, so front() is not called on an empty list.
        EXPECT_TRUE(session.warnings().empty()) << session.warnings().front();
        const CodeImages& images = session.codeImages();
        // Walls and doors stand for images; the floor, water and the exit are open floor.
        for (const int code : {CodeRoomWall, CodeCorridorWall, CodePillar, CodeDoor, CodeLockedDoor})
            EXPECT_TRUE(images.of(0, code)) << "plane 0 code " << code;
        for (const int code : {CodeRock, CodeFloor, CodeWater, CodeExit})
            EXPECT_FALSE(images.of(0, code)) << "plane 0 code " << code;
        // A sprite leaves out its background, index 0, which its top-left pixel has.
        for (const int code : {CodeTorch, CodeKey, CodeCoins, CodePotion, CodeSkeleton}) {
            const std::optional<CodeImage>& image = images.of(1, code);
            // Fatal, because the image is dereferenced on the following lines.
            ASSERT_TRUE(image) << "plane 1 code " << code;
            EXPECT_EQ(image->transparent, std::optional<uint8_t>(0));
            // Follows the symbol's group and image numbers to the real picture, which shows that
            // they exist in this episode and that the corner pixel has the transparent index.
            const IndexedImage pixels = readEpisodeImage(demo.folder, session.episode(), image->group, image->image);
            EXPECT_EQ(pixels.pixels.front(), 0) << "plane 1 code " << code;
        }
        EXPECT_FALSE(images.of(1, CodeStart));
    }
}

TEST(DemoGame, SoundsArePlayable) {
    // The bank: ours, five instruments of the demo's own.
    const std::vector<std::pair<int, Bytes>> sounds = demoSounds();
    // The bank has to be the first sound, at entry 0, since it is read from the front of the list
    // here and the songs are described with it below.
    ASSERT_EQ(sounds.front().first, 0);
    const InstrumentBank bank = readInstrumentBank(sounds.front().second, "InstBank 0");
    for (const auto& [program, name] : std::vector<std::pair<int, std::string>>{
             {0, "Hearth"}, {19, "Crypt"}, {24, "Lute"}, {60, "Fellhorn"}, {73, "Mistpipe"}})
        EXPECT_EQ(bank.names[static_cast<size_t>(program)], name);

    // Collected over all voices and checked after the loop, because no single voice can show both
    // mono and stereo or both sample sizes.
    std::set<int> voiceRates, voiceChannels, voiceBits;
    int songs = 0, voices = 0;
    for (const auto& [entry, bytes] : sounds) {
        SCOPED_TRACE("entry " + std::to_string(entry));
        EXPECT_LE(bytes.size(), 0xFFFFu);  // the directory's 16-bit length
        // Entries 1 to 4 are read as songs and those from 10 on as voices. The bank at entry 0
        // takes neither branch, and the two totals after the loop catch a song or voice placed
        // outside its range.
        if (entry >= 1 && entry <= 4) {
            // A few bars on two or three instruments, each one of the bank's.
            const MidiSong song = readMidiFile(bytes, "MIDI");
            const SongDetails details = describeSong(song, bank);
            int melodic = 0;
            // Percussion is not counted, so a song with two melodic instruments and drums gives 2
            // and passes.
            for (const UsedInstrument& in : details.instruments) melodic += in.percussion ? 0 : 1;
            EXPECT_GE(melodic, 2);
            EXPECT_LE(melodic, 3);
            EXPECT_GE(song.seconds, 5.0);
            EXPECT_LE(song.seconds, 20.0);
            ++songs;
        } else if (entry >= 10) {
            const Pcm pcm = decodeVoice(bytes, "VOC");
            EXPECT_GT(pcm.seconds(), 0.05);
            EXPECT_LT(pcm.seconds(), 1.0);
            voiceRates.insert(pcm.sampleRate);
            voiceChannels.insert(pcm.channels);
            voiceBits.insert(pcm.bitsPerSample);
            ++voices;
        }
    }
    EXPECT_EQ(songs, kDemoSongCount);
    EXPECT_EQ(voices, kDemoVoiceCount);
    EXPECT_EQ(voiceChannels, (std::set<int>{1, 2}));
    EXPECT_EQ(voiceBits, (std::set<int>{8, 16}));
    EXPECT_GE(voiceRates.size(), 3u);
}

TEST(DemoGame, SameBytesOnEveryRun) {
    TempDir a, b;
    writeDemoGame(a.path());
    writeDemoSymbols(a.path());
    writeDemoGame(b.path());
    writeDemoSymbols(b.path());
    int files = 0;
    // A directory is listed in no fixed order, so the files of the two runs are paired by name and
    // not by position.
    for (const auto& e : std::filesystem::directory_iterator(toFsPath(a.path()))) {
        const std::string name = e.path().filename().u8string();
        EXPECT_EQ(a.read(name), b.read(name)) << name;
        ++files;
    }
    EXPECT_EQ(files, 12);  // GAME.PAL, UIF.DAT, SND.DAT, IMG.1-3, MAP.1-3, Episode1-3.gfm
}

}  // namespace
}  // namespace gf::demo
