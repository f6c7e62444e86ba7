// Random sequences of edits of every kind on the fixture game: undone all they give the game as
// read, byte for byte once saved; redone all, the edits as applied; and saved, the same files as
// pack makes of the same edits written into an unpacked folder.
#include <gtest/gtest.h>

#include <filesystem>
#include <random>

#include "demo/ArchiveBuilder.h"
#include "edit/ArchiveEdits.h"
#include "edit/EditHistory.h"
#include "edit/ImageEditing.h"
#include "edit/MapEditing.h"
#include "fixtures/GameFixture.h"
#include "fixtures/TempDir.h"
#include "modding/ItemImport.h"
#include "modding/ModLayout.h"
#include "modding/Pack.h"
#include "modding/SaveGame.h"
#include "modding/TmxWriter.h"
#include "modding/Unpack.h"
#include "picture/PngFile.h"

namespace gf {
namespace {

namespace fs = std::filesystem;
using test::TempDir;

// The groups a step may pick: the fixture's (1, 5, 7; 2 is an alias) and empty slots.
const int32_t kGroups[] = {1, 5, 7, 3, 4, 6, 9, 10};

// Drives an EditHistory with random edits to episode 1 and to the sounds, the seed fixing the
// sequence for a given build. Each step takes the edits as they stand, lets randomEdit make a new
// state from them and records it, so the steps build on each other. The tests further down undo
// and redo such a sequence, or save its edits through SaveGame and compare the files with the game
// as read or with what pack makes. A packable sequence keeps to edits that can also be written
// into an unpacked folder.
class EditSequence {
public:
    // The history is given a function that reads a map as it is on disk. The lambda holds its own
    // copy of folder, so it does not depend on the members of this object.
    EditSequence(const GameFolder& folder, uint32_t seed, bool packable)
        : folder_(folder), random_(seed), packable_(packable),
          history_([folder](int32_t e, int32_t m) { return mapOnDisk(folder, e, m); }) {}

    EditHistory& history() { return history_; }

    // One step of a random kind; a step the game refuses (no map left to remove, a full group)
    // is passed over, as the window would refuse it.
    void step() {
        // Made anew for each step, because an undo or redo in between changes the edits that the
        // next one starts from.
        const EditedGame game{folder_, history_.edits()};
        try {
            // When randomEdit throws, record is not reached, so a refused edit leaves the history
            // as it was.
            EditOutcome outcome = randomEdit(game);
            history_.record(outcome.text, outcome.edits);
        } catch (const RuntimeError&) {
        }
    }

private:
    // Gives 0 to n - 1. n must be above zero, since it is the divisor.
    int below(int n) { return static_cast<int>(random_() % static_cast<uint32_t>(n)); }
    EditPlanes planes() { return static_cast<EditPlanes>(below(3)); }
    // For both planes the code is a whole 16-bit cell, for one plane a number from 0 to 11. With
    // so few values, fills and replacements often meet codes that earlier steps have set.
    uint32_t code(EditPlanes p) { return static_cast<uint32_t>(p == EditPlanes::Both ? below(0x10000) : below(12)); }
    IndexedImage image() {
        // Between 1 by 1 and 9 by 9 pixels. The braces fix the order of the two draws, width
        // first.
        IndexedImage i{1 + below(9), 1 + below(9), {}};
        for (int k = 0; k < i.width * i.height; ++k) i.pixels.push_back(static_cast<uint8_t>(below(256)));
        return i;
    }

    EditOutcome randomEdit(const EditedGame& game) {
        const int maps = editedMapCount(game, 1);
        const MapRef map{1, below(maps)};
        // Draws 0 to 13. There is no case 12, so that number falls to the default and makes a
        // sound edit.
        const int kinds = 14;
        // Most cases return at once. A continue inside the switch goes on with this loop and draws
        // a new kind when the one drawn does not suit the group picked.
        for (;;) {
            const int kind = below(kinds);
            // Pack gives code bytes to new groups alone, and leaves no group without images.
            const EditPlanes p = planes();
            switch (kind) {
                case 0: {
                    std::vector<int> cells;
                    // below(8) is drawn again at each test, so the number of cells varies: at
                    // least one, as 0 passes whatever is drawn, and at most eight, as n = 8 cannot
                    // pass. A cell may be listed twice.
                    for (int n = 0; n <= below(8); ++n) cells.push_back(below(kMapCellCount));
                    return setCells(game, map, p, cells, code(p));
                }
                case 1: return fillRectangle(game, map, p, below(64), below(64), below(64), below(64), code(p));
                case 2: return floodFill(game, map, p, below(64), below(64), code(p));
                case 3: {
                    // Half of the replacements name one map and the other half leave the map open.
                    // The code sought and the new one are drawn separately and may be equal, which
                    // makes an edit without effect possible.
                    CodeReplacement r{1, below(2) ? std::optional<int32_t>(map.map) : std::nullopt, p, code(p), code(p)};
                    return replaceCodes(game, r);
                }
                case 4: {
                    const CellBlock block = copyBlock(game, {1, below(maps)}, below(64), below(64), below(64), below(64));
                    // The corner runs from -3 to 66, so a block may hang over any edge of the map
                    // or lie wholly outside it. The block may also come from another map.
                    return pasteBlock(game, map, p, below(70) - 3, below(70) - 3, block);
                }
                case 5: return below(2) ? addMap(game, 1) : addMap(game, 1, below(maps));
                case 6: return removeLastMap(game, 1);
                case 7: {
                    const int32_t group = kGroups[below(8)];
                    const auto content = editedGroup(game, 1, group);
                    // Without content there is no image to pick, so another kind is drawn.
                    if (!content) continue;
                    return replaceImage(game, 1, group, below(static_cast<int>(content->images.size())), image());
                }
                case 8: return addImage(game, 1, kGroups[below(8)], image());
                case 9: return addGroup(game, 1, kGroups[below(8)], image());
                case 10: {
                    const int32_t group = kGroups[below(8)];
                    const auto content = editedGroup(game, 1, group);
                    // Taking the only image would leave the group empty, which a packable sequence
                    // must avoid. Other sequences go on and try it.
                    if (packable_ && content && content->images.size() == 1) continue;
                    return removeLastImage(game, 1, group);
                }
                case 11: {
                    const int32_t group = kGroups[below(8)];
                    const auto content = editedGroup(game, 1, group);
                    // Asking for the group with no edits tells whether the game on disk has it. If
                    // it does, a packable sequence leaves its code bytes alone.
                    if (!content || (packable_ && editedGroup({folder_, {}}, 1, group))) continue;
                    std::array<uint8_t, kCodeBytes> codes = content->codes;
                    // Changes byte 0 or one from 3 up; bytes 1 and 2 are not drawn.
                    codes[static_cast<size_t>(below(2) ? 0 : 3 + below(kCodeBytes - 3))] = static_cast<uint8_t>(below(256));
                    // Set after the random byte, so the count agrees with the images even if the
                    // draw hit this very byte.
                    codes[kImageCountCode] = static_cast<uint8_t>(content->images.size());
                    return setGroupCodes(game, 1, group, codes);
                }
                case 13:
                    // Shifts the block by -10 to 9 cells each way, so it can overlap the place it
                    // came from or pass the edge.
                    return moveBlock(game, map, p, below(64), below(64), below(64), below(64), below(20) - 10, below(20) - 10);
                default: {
                    const int which = below(4);
                    if (which == 0)
                        return replaceSound(game, below(2) ? test::kFixtureSoundVoc : test::kFixtureSoundVoc2,
                                            demo::makeVoiceBeep(200 + below(800), 10 + below(50)), "voice");
                    if (which == 1) return replaceSound(game, test::kFixtureSoundMidi, demo::makeMidiMelody({60 + below(12), 64}), "song");
                    if (which == 2)
                        return replaceSound(game, test::kFixtureSoundInstrumentBank, demo::makeInstrumentBank(1 + below(128)), "bank");
                    // Entries 20 to 24. With so few of them, a later step may replace a beep that
                    // an earlier one put there.
                    return replaceSound(game, 20 + below(5), demo::makeVoiceBeep(300, 20), "voice");
                }
            }
        }
    }

    GameFolder folder_;
    std::mt19937 random_;
    bool packable_;
    EditHistory history_;
};

bool sameEdits(const GameEdits& a, const GameEdits& b) {
    const auto same = [](const auto& x, const auto& y) {
        // Keys are compared directly and the items through their pointers, since equal edits may
        // hold separate copies. Giving both ends makes a different number of items unequal.
        return std::equal(x.begin(), x.end(), y.begin(), y.end(),
                          [](const auto& p, const auto& q) { return p.first == q.first && *p.second == *q.second; });
    };
    return same(a.maps, b.maps) && a.mapCounts == b.mapCounts && same(a.groups, b.groups) && same(a.sounds, b.sounds);
}

// Every file of a folder by name.
std::map<std::string, Bytes> filesOf(const std::string& folder) {
    // Sorted by name, so two folders compare the same whatever order the system lists them in.
    std::map<std::string, Bytes> files;
    for (const auto& entry : fs::directory_iterator(toFsPath(folder)))
        files[entry.path().filename().u8string()] = readWholeFile(entry.path().u8string());
    return files;
}

// The edits written into a folder unpack made, as a user's tools leave it: maps and pictures
// edited, added after the last or deleted from the end, sound files replaced or new.
void writeUnpacked(const std::string& dir, const EditedGame& game, const PaletteRgb& palette) {
    const auto path = [&](const char* folder, const std::string& name) { return joinPath(dir, std::string(folder) + "/" + name); };
    // The same folder without edits, which is what the unpacked files show before this function
    // changes them.
    const EditedGame asRead{game.folder, {}};
    const int32_t diskMaps = editedMapCount(asRead, 1), maps = editedMapCount(game, 1);
    // Runs to the larger of the two counts, to reach both added and removed maps. With 3 maps on
    // disk and 2 after the edits, m = 2 has its file deleted; with 4 after the edits, m = 3 is
    // written as new even if edits.maps has no entry for it.
    for (int32_t m = 0; m < std::max(maps, diskMaps); ++m) {
        const std::string file = path(kMapsFolder, modMapName(1, m));
        if (m >= maps) {
            fs::remove(toFsPath(file));
        } else if (m >= diskMaps || game.edits.maps.count({1, m}) != 0) {
            const std::string text = buildTmxMap(editedMap(game, 1, m), modTilesetName(1, 0), modTilesetName(1, 1));
            writeFileAtomic(file, Bytes(text.begin(), text.end()));
        }
    }
    for (const auto& [key, group] : game.edits.groups) {
        // Empty for a group the game does not have yet. Such a group gets a file of code bytes as
        // well as its pictures.
        const auto before = editedGroup(asRead, 1, key.second);
        const size_t count = before ? before->images.size() : 0;
        if (!before) writeFileAtomic(path(kImagesFolder, modGroupCodesName(1, key.second)), [&] {
            const std::string text = codesText(group->codes);
            return Bytes(text.begin(), text.end());
        }());
        // As with the maps, the larger count covers both ends: a group cut from 3 images to 2 has
        // the file of image 2 removed. Images that remain are written again, changed or not.
        for (size_t k = 0; k < std::max(count, group->images.size()); ++k) {
            const std::string file = path(kImagesFolder, modImageName(1, key.second, static_cast<int32_t>(k)));
            if (k >= group->images.size()) {
                fs::remove(toFsPath(file));
                continue;
            }
            const IndexedImage& image = group->images[k].image;
            writeFileAtomic(file, encodeIndexedPng(image.width, image.height, image.pixels.data(), palette));
        }
    }
    // The file name depends on the kind found in the new bytes. The random edits give a fixture
    // sound one of its own kind, so the old file is overwritten and no second file for that entry
    // appears.
    for (const auto& [entry, bytes] : game.edits.sounds)
        writeFileAtomic(path(kSoundsFolder, modSoundName(entry, soundKindOf(bytes->data(), bytes->size()))), *bytes);
}

// The two folders' files alike, or where the first of them differs.
void expectSameFiles(const std::map<std::string, Bytes>& a, const std::map<std::string, Bytes>& b, uint32_t seed) {
    std::vector<std::string> names, others;
    for (const auto& f : a) names.push_back(f.first);
    for (const auto& f : b) others.push_back(f.first);
    // Fatal, and checked before the contents, so that b.at(name) below finds each name.
    ASSERT_EQ(names, others) << seed;
    for (const auto& [name, bytes] : a) {
        const Bytes& other = b.at(name);
        // Stops at the first difference or at the end of the shorter file. Files of 10 and 12
        // bytes that begin alike are reported at byte 10, which is why both ends are tested.
        const auto [x, y] = std::mismatch(bytes.begin(), bytes.end(), other.begin(), other.end());
        EXPECT_TRUE(x == bytes.end() && y == other.end())
            << "seed " << seed << ": " << name << " differs at byte " << (x - bytes.begin()) << " (sizes " << bytes.size()
            << " and " << other.size() << ")";
    }
}

class EditPropertyTest : public ::testing::Test {
protected:
    void SetUp() override {
        test::writeGameFolder(game_);
        folder_ = test::fixtureFolder(game_);
    }
    // The game with edits saved into a new folder under name.
    std::map<std::string, Bytes> saved(const GameEdits& edits, const std::string& name) const {
        // The edits are laid over the folder's contents and the result goes to a new place, so
        // game_ stays as it was and can serve the next sequence. Callers put the seed in the name
        // to keep the saves apart.
        saveGameFolder(folder_.withContents(editedContents(folder_, edits)), out_.file(name));
        return filesOf(out_.file(name));
    }

    TempDir game_, out_;
    GameFolder folder_;
};

TEST_F(EditPropertyTest, UndoneAllTheGameAsReadRedoneAllTheEditsAsApplied) {
    // Read before the first edit, as the state that undoing has to lead back to.
    const std::map<std::string, Bytes> asRead = filesOf(game_.path());
    for (uint32_t seed = 1; seed <= 4; ++seed) {
        EditSequence sequence(folder_, seed, false);
        for (int n = 0; n < 100; ++n) sequence.step();
        EditHistory& history = sequence.history();
        // Refused steps are passed over, so 100 tries give fewer steps. This keeps the test from
        // passing on a sequence that did next to nothing.
        ASSERT_GT(history.stepCount(), 30u) << seed;
        // A copy, which the undos below do not touch.
        const GameEdits applied = history.edits();
        // Every kind of item is edited.
        EXPECT_FALSE(applied.maps.empty() || applied.groups.empty() || applied.sounds.empty()) << seed;
        const std::map<std::string, Bytes> edited = saved(applied, "edited" + std::to_string(seed));
        while (history.canUndo()) history.undo();
        EXPECT_TRUE(history.edits().empty()) << seed;
        // Empty edits are not enough: the saved files must equal the original ones too, so saving
        // without edits has to reproduce the game byte for byte.
        EXPECT_EQ(saved(history.edits(), "undone" + std::to_string(seed)), asRead) << seed;
        while (history.canRedo()) history.redo();
        EXPECT_TRUE(sameEdits(history.edits(), applied)) << seed;
        EXPECT_EQ(saved(history.edits(), "redone" + std::to_string(seed)), edited) << seed;
    }
}

TEST_F(EditPropertyTest, UndoAndRedoAmongTheStepsFollowTheEditsAsTheyStoodAndANewStepDropsTheRedo) {
    EditSequence sequence(folder_, 21, false);
    EditHistory& history = sequence.history();
    // A simple model of the history: states[at] is what its edits should be now, and the elements
    // after at are the steps that can be redone.
    std::vector<GameEdits> states{GameEdits{}};  // the edits after each step kept, [0] the game as read
    size_t at = 0;
    // A generator of its own for choosing between undo, redo and a new step, so these choices use
    // up no numbers of the sequence.
    std::mt19937 random(5);
    for (int n = 0; n < 200; ++n) {
        // 0 asks for an undo, 1 for a redo, 2 and 3 for a new step. An undo or redo that is not
        // possible becomes a new step as well.
        const uint32_t choice = random() % 4;
        if (choice == 0 && history.canUndo()) {
            history.undo();
            --at;
        } else if (choice == 1 && history.canRedo()) {
            history.redo();
            ++at;
        } else {
            const size_t steps = history.stepCount();
            sequence.step();
            // Tells whether the step was recorded or refused. The count alone is not enough: after
            // five steps with one undone, a new step drops one and adds one and the count stays 5,
            // but redo is no longer possible, and that gives it away.
            if (history.stepCount() != steps || history.canRedo() != (at + 1 < states.size())) {
                // Cuts off the undone states before the new one is added, as the history does with
                // its redo steps.
                states.resize(at + 1);
                states.push_back(history.edits());
                ++at;
            }
        }
        // stepCount includes the undone steps, so it is compared with the size of the model and
        // not with at. The 1 is the game as read, which is no step.
        ASSERT_EQ(history.stepCount(), states.size() - 1) << n;
        ASSERT_TRUE(sameEdits(history.edits(), states[at])) << n;
    }
}

TEST_F(EditPropertyTest, SavingGivesWhatPackMakesOfTheSameEditsInUnpackedFiles) {
    const PaletteRgb palette = gamePaletteRgb(game_.read("GAME.PAL"));
    int mapCounts = 0, newGroups = 0;  // sequences that added or removed maps; groups added
    for (uint32_t seed = 11; seed <= 14; ++seed) {
        EditSequence sequence(folder_, seed, true);
        for (int n = 0; n < 60; ++n) sequence.step();
        const GameEdits edits = sequence.history().edits();
        EXPECT_FALSE(edits.maps.empty() || edits.groups.empty() || edits.sounds.empty()) << seed;
        mapCounts += edits.mapCounts.empty() ? 0 : 1;
        // Groups 1, 5 and 7 are the fixture's own, so an edit to another number is a group the
        // sequence added.
        for (const auto& [key, group] : edits.groups) newGroups += key.second != 1 && key.second != 5 && key.second != 7 ? 1 : 0;
        const std::string name = std::to_string(seed);
        const std::string dir = out_.file("unpacked" + name);
        // The original game is unpacked first, then the edits are written over its files, then the
        // folder is packed. The other side saves the same edits directly, and the two results must
        // agree.
        unpackGame(game_.path(), dir, {});
        writeUnpacked(dir, {folder_, edits}, palette);
        packGame(dir, out_.file("packed" + name), {});
        expectSameFiles(saved(edits, "saved" + name), filesOf(out_.file("packed" + name)), seed);
    }
    // Summed over the four seeds: one sequence may lack such edits, but if none had them the
    // comparison would say nothing about added maps or groups.
    EXPECT_GT(mapCounts, 0);
    EXPECT_GT(newGroups, 0);
}

}  // namespace
}  // namespace gf
