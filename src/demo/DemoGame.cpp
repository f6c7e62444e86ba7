// The demo game: which images, maps and sounds each file holds, and the writing of the folder.
#include "demo/DemoGame.h"

#include <filesystem>
#include <functional>
#include <system_error>

#include "demo/DemoAudio.h"
#include "demo/DemoImages.h"
#include "demo/DemoMaps.h"
#include "demo/DemoPalette.h"
#include "demo/DemoSymbols.h"
#include "demo/SoundBuilder.h"
#include "gamedata/GameFolder.h"
#include "base/RuntimeError.h"

namespace gf::demo {

namespace {

// What a group's first code byte says it holds; the game gives it no meaning we use.
enum GroupRole : uint8_t { RoleWall = 1, RoleDoor = 2, RoleSprite = 3, RoleItem = 4, RoleBanner = 5 };

// One row of an episode's plan. A row either paints its own images or, when aliasOf is not 0,
// borrows those of the group with that number; images is then null and must not be called, since
// an empty std::function throws std::bad_function_call.
struct GroupPlan {
    int number;
    GroupRole role;
    // Painting waits until demoGroups calls this, after plan() has returned. The lambdas therefore
    // capture the seed by value; a reference to plan()'s local would dangle.
    std::function<std::vector<ImageSpec>()> images;
    int aliasOf = 0;
};

// Calls paint with 0 to count - 1 in order, so image i of the group is frame i or seed offset i.
std::vector<ImageSpec> frames(int count, const std::function<ImageSpec(int)>& paint) {
    std::vector<ImageSpec> images;
    for (int i = 0; i < count; ++i) images.push_back(paint(i));
    return images;
}

// Gives an episode's rows in the order demoGroups builds them. An alias must come after the group
// it names, because demoGroups searches only the groups already built. wallImages and spriteImages
// in DemoSymbols.cpp name these groups and images by number, so renumbering a group or reordering
// its images means changing those tables too.
std::vector<GroupPlan> plan(int episode) {
    // Goes into the painters' seeds so that episodes differ: group 1 of the caverns uses 20 * 2 +
    // i, which is 40, 41 and 42, and group 1 of the keep uses 10, 11 and 12.
    const uint32_t e = static_cast<uint32_t>(episode);
    switch (episode) {
        case 2:  // the caverns
            return {
                {1, RoleWall, [=] { return frames(3, [=](int i) { return paintStoneWall(RampStone, 20 * e + i, true); }); }},
                {2, RoleWall, [=] { return frames(2, [=](int i) { return paintStoneWall(RampSlate, 30 * e + i, false); }); }},
                {3, RoleWall, [=] { return std::vector<ImageSpec>{paintWoodWall(RampRust, e)}; }},
                {4, RoleDoor, [=] { return std::vector<ImageSpec>{paintIronGate(RampSlate, e)}; }},
                {6, RoleSprite, [] { return frames(3, paintTorch); }},
                {7, RoleSprite, [] { return std::vector<ImageSpec>{paintBarrel(RampRust, RampSlate), paintBarrel(RampWood, RampGold)}; }},
                {8, RoleSprite, [] { return frames(2, paintSkeleton); }},
                {9, RoleSprite, nullptr, 8},
                {12, RoleItem, [=] { return std::vector<ImageSpec>{paintKey(RampSlate), paintCoins(e), paintPotion(RampMoss)}; }},
                {30, RoleBanner, [] { return std::vector<ImageSpec>{paintBanner(RampMoss)}; }},
            };
        // Only the third stone wall is mossy here (i == 2); the crypt's pillars use that image, as
        // "2,2".
        case 3:  // the crypt
            return {
                {1, RoleWall, [=] { return frames(2, [=](int i) { return paintBrickWall(RampBone, 40 * e + i); }); }},
                {2, RoleWall, [=] { return frames(3, [=](int i) { return paintStoneWall(RampSlate, 50 * e + i, i == 2); }); }},
                {5, RoleDoor, [=] { return std::vector<ImageSpec>{paintWoodenDoor(RampBone, e), paintIronGate(RampBone, e)}; }},
                {6, RoleDoor, nullptr, 5},
                {7, RoleSprite, [] { return frames(3, paintTorch); }},
                {10, RoleSprite, [] { return frames(2, paintSkeleton); }},
                {14, RoleItem, [=] { return std::vector<ImageSpec>{paintKey(RampBone), paintCoins(e + 5), paintPotion(RampPurple)}; }},
                {40, RoleBanner, [] { return std::vector<ImageSpec>{paintBanner(RampPurple)}; }},
                {41, RoleDoor, [=] { return std::vector<ImageSpec>{paintGreatGate(e)}; }},
            };
        // Any number other than 2 and 3 gets the keep's rows, though the seeds and code bytes
        // still follow the number passed in.
        default:  // the keep
            return {
                {1, RoleWall, [=] { return frames(3, [=](int i) { return paintBrickWall(RampBrick, 10 * e + i); }); }},
                {2, RoleWall, [=] { return frames(2, [=](int i) { return paintStoneWall(RampStone, 11 * e + i, false); }); }},
                {3, RoleWall, [=] { return frames(2, [=](int i) { return paintWoodWall(RampWood, 12 * e + i); }); }},
                {4, RoleDoor, [=] { return std::vector<ImageSpec>{paintWoodenDoor(RampStone, e), paintIronGate(RampStone, e)}; }},
                {5, RoleDoor, nullptr, 4},
                {8, RoleSprite, [] { return frames(3, paintTorch); }},
                {9, RoleSprite, [] { return std::vector<ImageSpec>{paintBarrel(RampWood, RampRust)}; }},
                {10, RoleSprite, [] { return frames(2, paintSkeleton); }},
                {11, RoleItem, [=] { return std::vector<ImageSpec>{paintKey(RampGold), paintCoins(e), paintPotion(RampCrimson)}; }},
                {20, RoleBanner, [] { return std::vector<ImageSpec>{paintBanner(RampCrimson)}; }},
            };
    }
}

// 90 code bytes: the role, the episode, (the image count, set by the archive writer), the size of
// the first image, then a sparse run of small values.
std::array<uint8_t, 90> codes(int episode, const GroupPlan& plan, const std::vector<ImageSpec>& images) {
    std::array<uint8_t, 90> codes{};
    codes[0] = plan.role;
    codes[1] = static_cast<uint8_t>(episode);
    // front() on an empty vector is undefined, so a group without images keeps 0 in both size
    // bytes.
    if (!images.empty()) {
        codes[3] = images.front().width;
        codes[4] = images.front().height;
    }
    for (size_t k = 5; k < codes.size(); ++k) {
        // For group 1 of episode 1 at k = 5 this is (131 + 145 + 7) % 97 = 89, and at k = 6 it is
        // 312 % 97 = 21.
        const uint32_t h = (static_cast<uint32_t>(plan.number) * 131u + static_cast<uint32_t>(k) * 29u +
                            static_cast<uint32_t>(episode) * 7u) % 97u;
        // Remainders below 40 give 0, which makes the run sparse. The cast keeps the low 8 bits:
        // 89 * 3 + 1 = 268 is stored as 12.
        codes[k] = h < 40 ? 0 : static_cast<uint8_t>(h * 3 + plan.role);
    }
    return codes;
}

// Record 0 is (320, 960) and record 31 is (10, 127936), so the falling first value stays positive
// and fits its 16 bits.
std::array<std::pair<uint16_t, int32_t>, 32> demoInterfaceRecords() {
    std::array<std::pair<uint16_t, int32_t>, 32> records{};
    for (size_t i = 0; i < records.size(); ++i)
        records[i] = {static_cast<uint16_t>(320 - 10 * i), static_cast<int32_t>(4096 * i + 960)};
    return records;
}

std::string pathIn(const std::string& folder, const std::string& name) { return joinPath(folder, name); }

}  // namespace

std::array<Rgb, 256> demoGamePalette() { return demoPalette(); }

std::vector<GroupSpec> demoGroups(int episode) {
    std::vector<GroupSpec> groups;
    for (const GroupPlan& plan : plan(episode)) {
        GroupSpec g;
        g.number = plan.number;
        g.aliasOf = plan.aliasOf;
        // An alias copies the images of its earlier group instead of painting. If no earlier group
        // has that number, its images stay empty.
        if (plan.aliasOf != 0) {
            for (const GroupSpec& earlier : groups)
                if (earlier.number == plan.aliasOf) g.images = earlier.images;
        } else {
            g.images = plan.images();
        }
        // Must follow the choice of images, because codes() reads the size of the first one. An
        // alias still gets code bytes of its own, as its own number enters the formula.
        g.codes = codes(episode, plan, g.images);
        groups.push_back(std::move(g));
    }
    return groups;
}

// The bank is entry 0, the songs are 1 to 4 and the voices 10 to 17; 5 to 9 stay unused.
// writeEditedDemoGame finds the first voice by its number 10, so the two must change together.
std::vector<std::pair<int, Bytes>> demoSounds() {
    std::vector<std::pair<int, Bytes>> entries;
    entries.push_back({0, buildInstrumentBank(demoInstrumentBank())});
    // Songs: a fanfare, a march, a lament and a tune for the crypt.
    for (int song = 0; song < kDemoSongCount; ++song) entries.push_back({1 + song, demoSong(song)});
    // Sounds: door, pick-up, hit, step, monster, key, splash, blip.
    for (int voice = 0; voice < kDemoVoiceCount; ++voice) entries.push_back({10 + voice, demoVoice(voice)});
    return entries;
}

std::vector<MapCellTable> demoGameMaps(int episode) { return demoMaps(episode); }

namespace {

// The initialisers build the whole game in memory, which lets writeEditedDemoGame alter parts
// before anything is written. groups and maps are indexed by episode - 1.
struct DemoContents {
    std::vector<std::pair<int, Bytes>> sounds = demoSounds();
    std::array<std::vector<GroupSpec>, 3> groups{demoGroups(1), demoGroups(2), demoGroups(3)};
    std::array<std::vector<MapCellTable>, 3> maps{demoMaps(1), demoMaps(2), demoMaps(3)};
};

void writeDemoContents(const std::string& folder, const DemoContents& contents) {
    std::error_code ec;
    // Passing ec keeps this from throwing on a file system error. The is_directory test decides
    // instead: an existing folder passes, while a path that names a plain file ends in
    // FolderNotFound.
    std::filesystem::create_directories(toFsPath(folder), ec);
    if (!std::filesystem::is_directory(toFsPath(folder), ec))
        throw RuntimeError(ErrorKind::FolderNotFound, folder + ": the folder cannot be created.");
    writeBytes(pathIn(folder, kPaletteFile), buildPaletteFile(demoPalette()));
    writeBytes(pathIn(folder, kInterfaceFile), buildInterfaceFile(demoInterfaceRecords()));
    writeBytes(pathIn(folder, kSoundFile), buildSoundArchive(contents.sounds));
    for (int episode = 1; episode <= 3; ++episode) {
        writeBytes(pathIn(folder, imageArchiveName(episode)), buildImageArchive(contents.groups[episode - 1]));
        writeBytes(pathIn(folder, mapArchiveName(episode)), buildMapArchive(contents.maps[episode - 1]));
    }
}

}  // namespace

void writeDemoGame(const std::string& folder) { writeDemoContents(folder, DemoContents{}); }

void writeEditedDemoGame(const std::string& folder) {
    DemoContents contents;
    // Map 0 of episode 1: the cell at column 10, row 10 gets the next floor code.
    uint16_t& cell = contents.maps[0][0][10 + 10 * kMapSide];
    // Only the low byte, plane 0, moves on, and it wraps without touching the high byte: 0x0501
    // becomes 0x0502, and 0x05FF would become 0x0500.
    cell = static_cast<uint16_t>((cell & 0xFF00) | ((cell + 1) & 0xFF));
    // The first group of episode 1: its first image in the palette's other half, one code byte changed.
    GroupSpec& group = contents.groups[0].front();
    // Flipping the top bit moves a pixel by eight ramps and keeps its shade: 0x15, shade 5 of
    // RampBrick, becomes 0x95, shade 5 of RampPurple.
    for (uint8_t& p : group.images.front().pixels) p = static_cast<uint8_t>(p ^ 0x80);
    // Byte 10 lies in the computed run, so the role, episode and size bytes keep their values.
    // Here h is 428 % 97 = 40, the byte is 121, and it becomes 120.
    group.codes[10] = static_cast<uint8_t>(group.codes[10] ^ 0x01);
    // The first voice sounds as the last one does.
    for (auto& [entry, bytes] : contents.sounds)
        if (entry == 10) bytes = demoVoice(kDemoVoiceCount - 1);
    writeDemoContents(folder, contents);
}

// The string's characters are copied without a terminating NUL, and with the CR LF line ends
// already in the text.
void writeDemoSymbols(const std::string& folder) {
    for (int episode = 1; episode <= 3; ++episode) {
        const std::string text = demoSymbolFileText(episode);
        writeBytes(pathIn(folder, "Episode" + std::to_string(episode) + ".gfm"), Bytes(text.begin(), text.end()));
    }
}

}  // namespace gf::demo
