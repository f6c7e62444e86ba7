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
#include "gamedata/GameFolder.h"
#include "gamedata/ImageArchive.h"
#include "gamedata/MapArchive.h"
#include "gamedata/PaletteFiles.h"
#include "gamedata/ProgramContext.h"
#include "gamedata/SoundArchive.h"
#include "mapview/modMapSymbols.h"
#include "picture/modAddBMPHeader.h"

namespace gf::demo {
namespace {

using test::TempDir;

struct DemoFolder {
    TempDir dir;
    GameState state;
    DemoFolder() {
        WriteDemoGame(dir.Path());
        state.GameFolder = dir.Path();
    }
};

TEST(DemoGame, PaletteAndSoundsLoad) {
    DemoFolder demo;
    ASSERT_TRUE(LoadPalette(demo.state));
    const std::array<Rgb, 256> colours = DemoGamePalette();
    for (size_t i = 0; i < 256; ++i) {
        const std::array<uint8_t, 4> expected = {colours[i][2], colours[i][1], colours[i][0], 0};
        EXPECT_EQ(Palette[i], expected) << i;
    }
    EXPECT_TRUE(LoadInterfaceIndex(demo.state));

    MemoryListBox lstSound;
    ASSERT_TRUE(LoadSoundList(demo.state, lstSound));
    const std::vector<std::pair<int, Bytes>> sounds = DemoSounds();
    ASSERT_EQ(lstSound.Count(), static_cast<int>(sounds.size()));  // every entry is recognised
    std::set<int32_t> kinds;
    for (const auto& [entry, bytes] : sounds) {
        kinds.insert(demo.state.Sounds[static_cast<size_t>(entry)].Kind);
        EXPECT_EQ(demo.state.Sounds[static_cast<size_t>(entry)].Length, static_cast<int32_t>(bytes.size()));
    }
    EXPECT_EQ(kinds, (std::set<int32_t>{KindInstrumentBank, KindMidi, KindVoc}));
    EXPECT_EQ(lstSound.ItemText(0), "InstBank 0");
}

TEST(DemoGame, EveryEpisodeListsItsGroupsAndEveryImageLoads) {
    DemoFolder demo;
    LoadPalette(demo.state);
    bool banner = false;
    for (int32_t episode = 1; episode <= 3; ++episode) {
        SCOPED_TRACE("episode " + std::to_string(episode));
        ASSERT_TRUE(EpisodeAvailable(demo.state, episode));
        demo.state.Episode = episode;
        MemoryListBox lstGroup;
        ASSERT_TRUE(LoadImageGroups(demo.state, lstGroup));

        std::vector<int32_t> listed, expected;
        for (int i = 0; i < lstGroup.Count(); ++i) listed.push_back(lstGroup.ItemData(i));
        int aliases = 0;
        for (const GroupSpec& g : DemoGroups(episode)) {
            if (g.aliasOf != 0) {
                ++aliases;
                EXPECT_TRUE(demo.state.Groups[static_cast<size_t>(g.number)].Duplicate) << g.number;
                continue;
            }
            expected.push_back(g.number);
            ASSERT_EQ(demo.state.Groups[static_cast<size_t>(g.number)].Images.size(), g.images.size());
            for (size_t k = 0; k < g.images.size(); ++k) {
                const ImageSpec& picture = g.images[k];
                ASSERT_EQ(picture.pixels.size(), static_cast<size_t>(picture.width) * picture.height);
                Bytes bmp = picture.pixels;
                AddBMPHeader(picture.width, picture.height, bmp);
                EXPECT_EQ(LoadImage(demo.state, g.number, static_cast<int32_t>(k)), bmp)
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
bool Passable(uint8_t code) {
    return code == CodeFloor || code == CodeDoor || code == CodeLockedDoor || code == CodeWater ||
           code == CodeExit;
}

TEST(DemoGame, MapsHaveRoomsJoinedFromTheStartAndThingsInThem) {
    DemoFolder demo;
    for (int32_t episode = 1; episode <= 3; ++episode) {
        demo.state.Episode = episode;
        MemoryListBox lstMap;
        ASSERT_TRUE(LoadMapList(demo.state, lstMap));
        ASSERT_EQ(lstMap.Count(), DemoMapCount(episode));
        EXPECT_GE(lstMap.Count(), 3);
        EXPECT_LE(lstMap.Count(), 5);
        for (int m = 0; m < lstMap.Count(); ++m) {
            SCOPED_TRACE("episode " + std::to_string(episode) + " map " + std::to_string(m));
            lstMap.Select(m);
            const MapCellTable cells = ReadSelectedMap(demo.state, lstMap);
            std::array<int, 256> floor{}, objects{};
            int start = -1;
            for (int c = 0; c < kMapCellCount; ++c) {
                ++floor[cells[static_cast<size_t>(c)] & 0xFF];
                ++objects[cells[static_cast<size_t>(c)] >> 8];
                if ((cells[static_cast<size_t>(c)] >> 8) == CodeStart) start = c;
            }
            for (uint8_t code : {CodeFloor, CodeRoomWall, CodeCorridorWall, CodeDoor, CodeLockedDoor, CodeExit})
                EXPECT_GT(floor[code], 0) << "plane-0 code " << int(code);
            for (uint8_t code : {CodeStart, CodeTorch, CodeKey})
                EXPECT_GT(objects[code], 0) << "plane-1 code " << int(code);
            EXPECT_EQ(objects[CodeStart], 1);
            EXPECT_GT(objects[CodeSkeleton] + objects[CodeBat] + objects[CodeGhost], 0);
            ASSERT_GE(start, 0);

            // Every walkable cell, the exit among them, is reached from the start.
            std::vector<bool> seen(kMapCellCount, false);
            std::queue<int> todo;
            todo.push(start);
            seen[static_cast<size_t>(start)] = true;
            while (!todo.empty()) {
                const int c = todo.front();
                todo.pop();
                const int x = c % kMapSide, y = c / kMapSide;
                const int next[4][2] = {{x + 1, y}, {x - 1, y}, {x, y + 1}, {x, y - 1}};
                for (const auto& n : next) {
                    if (n[0] < 0 || n[1] < 0 || n[0] >= kMapSide || n[1] >= kMapSide) continue;
                    const int d = n[1] * kMapSide + n[0];
                    if (!seen[static_cast<size_t>(d)] && Passable(cells[static_cast<size_t>(d)] & 0xFF)) {
                        seen[static_cast<size_t>(d)] = true;
                        todo.push(d);
                    }
                }
            }
            for (int c = 0; c < kMapCellCount; ++c) {
                if (Passable(cells[static_cast<size_t>(c)] & 0xFF)) {
                    EXPECT_TRUE(seen[static_cast<size_t>(c)]) << "cell " << c % kMapSide << "," << c / kMapSide;
                }
            }
        }
    }
}

TEST(DemoGame, SymbolFilesLoadAndNameEveryCodeTheMapsUse) {
    TempDir dir;
    WriteDemoSymbols(dir.Path());
    const std::string savedFolder = Program().Folder;
    Program().Folder = dir.Path();
    InitColourTable();
    for (int32_t episode = 1; episode <= 3; ++episode) {
        SCOPED_TRACE("episode " + std::to_string(episode));
        const std::string text = dir.ReadText("Episode" + std::to_string(episode) + ".gfm");
        for (size_t i = 0; i < text.size(); ++i) {
            if (text[i] == '\n') {
                ASSERT_TRUE(i > 0 && text[i - 1] == '\r') << "a line ending without CR";
            }
        }

        ASSERT_NO_THROW(LoadMapSymbols(episode));
        std::array<std::set<uint8_t>, 2> used;
        for (const MapCellTable& map : DemoGameMaps(episode))
            for (uint16_t cell : map) {
                used[0].insert(static_cast<uint8_t>(cell & 0xFF));
                used[1].insert(static_cast<uint8_t>(cell >> 8));
            }
        for (size_t plane = 0; plane < 2; ++plane)
            for (uint8_t code : used[plane]) {
                if (code == 0) continue;  // rock on plane 0, nothing on plane 1
                const MapSymbol& s = Symbols[plane][code];
                EXPECT_TRUE(s.Defined) << "plane " << plane << " code " << int(code);
                EXPECT_NE(s.Name, "Unknown");
            }
        EXPECT_EQ(Symbols[0][CodeLockedDoor].Name, "Door, locked, opens with the key");
    }
    Program().Folder = savedFolder;
}

TEST(DemoGame, SoundsArePlayable) {
    // The bank: ours, five instruments of the demo's own.
    const std::vector<std::pair<int, Bytes>> sounds = DemoSounds();
    ASSERT_EQ(sounds.front().first, 0);
    const InstrumentBank bank = readInstrumentBank(sounds.front().second, "InstBank 0");
    for (const auto& [program, name] : std::vector<std::pair<int, std::string>>{
             {0, "Hearth"}, {19, "Crypt"}, {24, "Lute"}, {60, "Fellhorn"}, {73, "Mistpipe"}})
        EXPECT_EQ(bank.names[static_cast<size_t>(program)], name);

    std::set<int> voiceRates, voiceChannels, voiceBits;
    int songs = 0, voices = 0;
    for (const auto& [entry, bytes] : sounds) {
        SCOPED_TRACE("entry " + std::to_string(entry));
        EXPECT_LE(bytes.size(), 0xFFFFu);  // the directory's 16-bit length
        if (entry >= 1 && entry <= 4) {
            // A few bars on two or three instruments, each one of the bank's.
            const MidiSong song = readMidiFile(bytes, "MIDI");
            const SongDetails details = describeSong(song, bank);
            int melodic = 0;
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
    WriteDemoGame(a.Path());
    WriteDemoSymbols(a.Path());
    WriteDemoGame(b.Path());
    WriteDemoSymbols(b.Path());
    int files = 0;
    for (const auto& e : std::filesystem::directory_iterator(ToFsPath(a.Path()))) {
        const std::string name = e.path().filename().u8string();
        EXPECT_EQ(a.Read(name), b.Read(name)) << name;
        ++files;
    }
    EXPECT_EQ(files, 12);  // GAME.PAL, UIF.DAT, SND.DAT, IMG.1-3, MAP.1-3, Episode1-3.gfm
}

}  // namespace
}  // namespace gf::demo
