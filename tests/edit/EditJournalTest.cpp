// The journal of unsaved edits: written step by step, read back after a kill, its torn end
// dropped, a changed game folder and a file of garbage told apart.
#include <gtest/gtest.h>

#include <sys/wait.h>
#include <unistd.h>

#include <csignal>
#include <filesystem>

#include <zlib.h>

#include "base/FileSystem.h"
#include "edit/EditJournal.h"
#include "fixtures/GameFixture.h"
#include "fixtures/RaisedError.h"
#include "fixtures/TempDir.h"

namespace gf {
namespace {

using test::TempDir;
using Verdict = JournalRestore::Verdict;

// Tests that edits appended to an EditJournal come back through findRestorable, which gives a
// verdict, the number of steps read and the edits after the last of them. The fixture builds a
// game folder and a state folder, steps() supplies successive states, and several tests then
// damage the journal's bytes on disk or change the game before reading. sameEdits judges the
// outcome: the edits hold shared pointers, and restored edits have objects of their own, so it
// compares what the pointers lead to and not the pointers.
bool sameEdits(const GameEdits& a, const GameEdits& b) {
    const auto sameMaps = [](const auto& x, const auto& y) {
        // Both ends are given for both ranges, so maps of different sizes compare unequal instead
        // of reading past the shorter one.
        return std::equal(x.begin(), x.end(), y.begin(), y.end(),
                          [](const auto& p, const auto& q) { return p.first == q.first && *p.second == *q.second; });
    };
    return sameMaps(a.maps, b.maps) && a.mapCounts == b.mapCounts && sameMaps(a.groups, b.groups) && sameMaps(a.sounds, b.sounds);
}

class EditJournalTest : public ::testing::Test {
protected:
    void SetUp() override {
        test::writeGameFolder(game_);
        folder_ = test::fixtureFolder(game_);
        // Lies in a temporary folder of its own, apart from the game files whose changes the
        // journal has to notice.
        state_ = state_dir_.file("state/gloamfell");
    }
    // Three steps: a painted cell, a replaced group and sound, a second cell and a map count.
    std::vector<GameEdits> steps() const {
        std::vector<GameEdits> out;
        // e is carried from step to step, so each element of the result is the whole state after
        // that step and not just what the step changed. The third one still holds the group and
        // sound of the second.
        GameEdits e;
        MapCellTable cells = test::fixtureMaps(1)[0];
        cells[100] = 0x0505;
        // make_shared copies the table, so the later change to cells[101] does not reach back into
        // the state already stored.
        e.maps[{1, 0}] = std::make_shared<const MapCellTable>(cells);
        out.push_back(e);
        auto group = std::make_shared<GroupContent>();
        // One image of 2 by 1 pixels with two extra values. The second is negative, so a reader
        // that lost its sign would be noticed.
        group->images.push_back({{2, 1, {7, 8}}, 3, -4});
        group->codes[0] = 0x42;
        e.groups[{1, 9}] = group;
        e.sounds[5] = std::make_shared<const Bytes>(Bytes{'a', 'b'});
        out.push_back(e);
        cells[101] = 0x0606;
        e.maps[{1, 0}] = std::make_shared<const MapCellTable>(cells);
        e.mapCounts[1] = 3;
        e.groups[{1, 5}] = std::make_shared<const GroupContent>();  // a group removed
        out.push_back(e);
        return out;
    }
    EditJournal journalOf(const std::vector<GameEdits>& edits) const {
        EditJournal journal = EditJournal::open(state_, folder_);
        for (const GameEdits& e : edits) journal.append(e);
        return journal;
    }
    // The path follows from the state folder and the game folder together, so this finds the file
    // that journalOf wrote without needing the journal object.
    Bytes journalBytes() const { return readWholeFile(journalPath(state_, folder_)); }
    void writeJournal(const Bytes& bytes) const {
        writeFileAtomic(journalPath(state_, folder_), bytes);
    }

    TempDir game_, state_dir_;
    GameFolder folder_;
    std::string state_;
};

TEST_F(EditJournalTest, StepsComeBackInOrderAndAPaintedCellCostsAFewBytes) {
    // Asked before a journal exists: that is an ordinary answer, not an error.
    EXPECT_EQ(findRestorable(state_, folder_).verdict, Verdict::Nothing);
    const std::vector<GameEdits> edits = steps();
    EditJournal journal = journalOf(edits);
    const JournalRestore restore = findRestorable(state_, folder_);
    EXPECT_EQ(restore.verdict, Verdict::Restorable);
    EXPECT_EQ(restore.steps, 3u);
    EXPECT_TRUE(sameEdits(restore.edits, edits.back()));
    EXPECT_EQ(restore.edits.groups.at({1, 9})->images[0].extra2, -4);
    // One more cell of a map the journal holds: its cell, not the map.
    const size_t before = journal.byteCount();
    GameEdits more = edits.back();
    MapCellTable cells = *more.maps.at({1, 0});
    cells[4095] = 1;
    more.maps[{1, 0}] = std::make_shared<const MapCellTable>(cells);
    journal.append(more);
    // A record of the whole map would take at least 8192 bytes, as cell 4095 exists and a cell has
    // two bytes. Staying under 40 shows that only the changed cell was written.
    EXPECT_LT(journal.byteCount() - before, 40u);
    // Undone back to the game as read: nothing to restore.
    journal.append({});
    EXPECT_EQ(findRestorable(state_, folder_).verdict, Verdict::Nothing);
    journal.append(more);
    // The step before this one was empty, so the new record must bring back the map, group, sound
    // and count together, not merely the last cell.
    EXPECT_TRUE(sameEdits(findRestorable(state_, folder_).edits, more));
    journal.discard();
    EXPECT_FALSE(std::filesystem::exists(journal.path()));
    EXPECT_EQ(findRestorable(state_, folder_).verdict, Verdict::Nothing);
}

TEST_F(EditJournalTest, ATornOrDamagedLastRecordIsDroppedWithWhatFollows) {
    const std::vector<GameEdits> edits = steps();
    { EditJournal journal = journalOf(edits); }
    // The journal object has gone out of scope by now, so the bytes are those of a closed journal.
    const Bytes whole = journalBytes();
    // Bytes taken off the end. Each of the cuts damages the third record only, so the first two
    // steps must survive and the state must be edits[1].
    for (const size_t cut : {size_t{1}, size_t{7}, size_t{30}}) {
        writeJournal(Bytes(whole.begin(), whole.end() - static_cast<long>(cut)));
        const JournalRestore restore = findRestorable(state_, folder_);
        EXPECT_EQ(restore.verdict, Verdict::Restorable) << cut;
        EXPECT_EQ(restore.steps, 2u) << cut;
        EXPECT_TRUE(sameEdits(restore.edits, edits[1])) << cut;
    }
    Bytes flipped = whole;
    // Flips one bit near the end of the last payload. The file keeps its size and the record its
    // length, so only the checksum can tell.
    flipped[flipped.size() - 3] ^= 0x10;
    writeJournal(flipped);
    EXPECT_EQ(findRestorable(state_, folder_).steps, 2u);
    const JournalContents contents = readJournal(flipped, "j");
    EXPECT_GT(contents.droppedBytes, 0u);
}

TEST_F(EditJournalTest, AChangedGameFolderIsSaidAndNotTakenSilently) {
    { EditJournal journal = journalOf(steps()); }
    Bytes image = game_.read("IMG.1");
    const size_t size = image.size();
    image.push_back(0);
    game_.write("IMG.1", image);
    const JournalRestore changed = findRestorable(state_, folder_);
    EXPECT_EQ(changed.verdict, Verdict::FolderChanged);
    // The reason names the file and both sizes, the one noted in the journal and the one found
    // now.
    EXPECT_EQ(changed.reason, "IMG.1 has changed since the edits were made (" + std::to_string(size) + " bytes then, " +
                                  std::to_string(size + 1) + " now).");
    EXPECT_FALSE(changed.edits.empty());  // offered, with the reason, for the user to decide
    // The same size, written since.
    game_.write("IMG.1", Bytes(image.begin(), image.end() - 1));
    // The file has its first size and bytes again, so the time is all that differs. Moving it by
    // an hour makes the difference plain even where file times are coarse.
    std::filesystem::last_write_time(game_.file("IMG.1"), std::filesystem::last_write_time(game_.file("IMG.1")) + std::chrono::hours(1));
    EXPECT_EQ(findRestorable(state_, folder_).reason, "IMG.1 has changed since the edits were made (it was written since).");
    std::filesystem::remove(game_.file("UIF.DAT"));
    // IMG.1 still has its changed time, but the missing file is the one the reason names.
    EXPECT_EQ(findRestorable(state_, folder_).reason, "UIF.DAT is no longer in the game folder.");
}

TEST_F(EditJournalTest, GarbageIsUnreadableAndNeverRaises) {
    { EditJournal journal = journalOf(steps()); }
    const Bytes whole = journalBytes();
    // Nothing at all, bytes of no known form, and a journal cut after 20 bytes, which is still
    // recognised as one but ends inside its first record.
    const std::vector<std::pair<Bytes, std::string>> cases = {
        {{}, "not a journal of edits."},
        {Bytes(100, 0x55), "not a journal of edits."},
        {Bytes(whole.begin(), whole.begin() + 20), "the journal's first record is not whole."},
    };
    for (const auto& [bytes, reason] : cases) {
        writeJournal(bytes);
        const JournalRestore restore = findRestorable(state_, folder_);
        EXPECT_EQ(restore.verdict, Verdict::Unreadable);
        EXPECT_NE(restore.reason.find(reason), std::string::npos) << restore.reason;
        EXPECT_TRUE(restore.edits.empty());
    }
    // The same bytes uncut give their three steps, so the failures above come from the damage and
    // not from the journal used.
    EXPECT_EQ(readJournal(whole, "j").steps, 3u);
    // The journal of another folder at this one's name.
    TempDir other;
    test::writeGameFolder(other);
    { EditJournal journal = EditJournal::open(state_, test::fixtureFolder(other)); journal.append(steps()[0]); }
    // Puts a sound journal under the wrong name. Its contents must show which folder it belongs
    // to, or these edits would be offered for the wrong game.
    writeJournal(readWholeFile(journalPath(state_, test::fixtureFolder(other))));
    EXPECT_EQ(findRestorable(state_, folder_).verdict, Verdict::Unreadable);
}

// A record framed by hand: its length, its CRC-32 (zlib's), its payload.
Bytes framedByHand(const Bytes& payload) {
    Bytes out(8);
    const uint32_t length = static_cast<uint32_t>(payload.size());
    const uint32_t check = static_cast<uint32_t>(::crc32(0L, payload.data(), static_cast<uInt>(payload.size())));
    // Both numbers are stored with the lowest byte first: a payload of 13 bytes gives the length
    // 0D 00 00 00, followed by the four bytes of the checksum.
    for (int i = 0; i < 4; ++i) {
        out[static_cast<size_t>(i)] = static_cast<uint8_t>(length >> (8 * i));
        out[static_cast<size_t>(4 + i)] = static_cast<uint8_t>(check >> (8 * i));
    }
    out.insert(out.end(), payload.begin(), payload.end());
    return out;
}

TEST_F(EditJournalTest, RecordsFramedByHandAreReadAndAnItemOutOfRangeEndsTheSteps) {
    { EditJournal journal = EditJournal::open(state_, folder_); }
    // Opened and closed without a step, the journal holds its header and nothing else, to which
    // the records made by hand can be added.
    const Bytes header = journalBytes();
    // One item: the map count of episode 1 is 4 (tag 4, episode, count).
    const Bytes count = {1, 0, 0, 0, 4, 1, 0, 0, 0, 4, 0, 0, 0};
    // One item: the map count of episode 4, which no game has.
    const Bytes badEpisode = {1, 0, 0, 0, 4, 4, 0, 0, 0, 2, 0, 0, 0};
    Bytes bytes = header;
    // A good record, a bad one and a good one again. The checksum of the bad one is right, so it
    // is its content that ends the reading, and the good record after it is dropped too.
    for (const Bytes& payload : {count, badEpisode, count}) {
        const Bytes record = framedByHand(payload);
        bytes.insert(bytes.end(), record.begin(), record.end());
    }
    const JournalContents contents = readJournal(bytes, "j");
    EXPECT_EQ(contents.steps, 1u);
    EXPECT_EQ(contents.edits.mapCounts.at(1), 4);
    // Two records of 8 + 13 bytes are dropped, 42 in all; badEpisode is as long as count.
    EXPECT_EQ(contents.droppedBytes, 2 * (8 + count.size()));
}

TEST_F(EditJournalTest, AProcessKilledAfterItsStepsLeavesThemAll) {
    const std::vector<GameEdits> edits = steps();
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        // SIGKILL cannot be caught and runs no destructors, so the steps are found afterwards only
        // if append itself has handed them to the system.
        EditJournal journal = journalOf(edits);
        ::kill(::getpid(), SIGKILL);
        ::_exit(0);
    }
    int status = 0;
    // Waits until the child is gone, so that the journal is read after its last write and no
    // process is left behind.
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    // The child must have died by the signal. An ordinary exit would not show what a kill leaves.
    ASSERT_TRUE(WIFSIGNALED(status));
    const JournalRestore restore = findRestorable(state_, folder_);
    EXPECT_EQ(restore.verdict, Verdict::Restorable);
    EXPECT_EQ(restore.steps, 3u);
    EXPECT_TRUE(sameEdits(restore.edits, edits.back()));
}

}  // namespace
}  // namespace gf
