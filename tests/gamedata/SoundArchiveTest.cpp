// Tests of the sound archive reader: the directory, the kinds of entries and the sound list.
#include "gamedata/SoundArchive.h"

#include <gtest/gtest.h>

#include <limits>
#include <utility>

#include "base/ByteSource.h"
#include "fixtures/GameFixture.h"
#include "fixtures/ListItemPrinter.h"
#include "fixtures/RaisedError.h"

namespace gf {
namespace {

using demo::ByteWriter;
using test::fixtureFolder;
using test::TempDir;

// Writes SND.DAT files and checks what loadSoundDirectory reads from them and what soundItems
// lists. The directory fills the first 960 bytes with 160 rows of six bytes, an unsigned 16-bit
// length and a signed 32-bit offset from the start of the file. A present entry gets its kind from
// the signature at its offset, and soundItems lists the entries of a known kind by number.
// RawSounds builds such files row by row, while hasSignature and soundEntryAt are also called
// directly.
Bytes text(const std::string& s) { return Bytes(s.begin(), s.end()); }

// A directory whose entries are placed by hand.
struct RawSounds {
    ByteWriter w;
    // Reserves the 160 rows first, so the first data() lands at byte 960 and not inside the
    // directory.
    RawSounds() { w.resize(960); }
    RawSounds& entry(int number, uint16_t length, int32_t offset) {
        // Row n starts at 6 * n, so row 7 has its length at byte 42 and its offset at byte 44.
        w.u16(6 * static_cast<size_t>(number), length).i32(6 * static_cast<size_t>(number) + 2, offset);
        return *this;
    }
    // Appends data behind everything written so far and points entry number at it.
    RawSounds& data(int number, const Bytes& data) {
        // The size before put() is where the data will start; taken afterwards it would point
        // behind the data.
        const size_t at = w.size();
        w.put(at, data);
        return entry(number, static_cast<uint16_t>(data.size()), static_cast<int32_t>(at));
    }
};

class SoundArchiveTest : public ::testing::Test {
protected:
    void write(const Bytes& bytes) { dir.write("SND.DAT", bytes); }

    // Reads the directory of SND.DAT in dir and gives the entries to list.
    ListItems load() {
        sounds = loadSoundDirectory(fixtureFolder(dir));
        return soundItems(sounds);
    }

    TempDir dir;
    SoundDirectory sounds{};
};

TEST_F(SoundArchiveTest, ListsTheFixtureEntriesByKindAndNumber) {
    test::writeGameFolder(dir);
    EXPECT_EQ(load(), (ListItems{{"InstBank 0", 0}, {"MIDI 3", 3}, {"VOC 5", 5}, {"VOC 6", 6}}));

    const Bytes archive = dir.read("SND.DAT");
    for (const auto& [number, bytes] : test::fixtureSoundEntries()) {
        const SoundEntry& e = sounds[static_cast<size_t>(number)];
        ASSERT_EQ(e.length, static_cast<int32_t>(bytes.size())) << number;
        // Offset 0 marks an absent entry, so an entry with data must lie above it.
        ASSERT_GT(e.offset, 0);
        // The entry's bytes are the length bytes at its offset, as the exports copy them.
        EXPECT_EQ(Bytes(archive.begin() + e.offset, archive.begin() + e.offset + e.length), bytes) << number;
    }
    EXPECT_EQ(sounds[0].kind, SoundKind::InstrumentBank);
    EXPECT_EQ(sounds[3].kind, SoundKind::Midi);
    EXPECT_EQ(sounds[5].kind, SoundKind::Voice);
    EXPECT_EQ(sounds[9].kind, SoundKind::None);
    EXPECT_EQ(sounds[1].length, 0);
    EXPECT_EQ(sounds[159].offset, 0);
}

TEST_F(SoundArchiveTest, RecognisesExactCaseSensitiveSignaturesOnly) {
    struct Case {
        std::string data;
        SoundKind kind;
        const char* text;  // the list text of entry 7, or nullptr
    };
    const Case cases[] = {
        {"IBK\x1A rest", SoundKind::InstrumentBank, "InstBank 7"},
        {"IBK", SoundKind::InstrumentBank, "InstBank 7"},  // only the signature's own bytes count
        {"MThd\0\0\0\6", SoundKind::Midi, "MIDI 7"},
        {"Creative Voice File\x1A", SoundKind::Voice, "VOC 7"},
        {"mthd\0\0\0\6", SoundKind::None, nullptr},
        {"ibk", SoundKind::None, nullptr},
        {"Creative voice File", SoundKind::None, nullptr},
        {" MThd", SoundKind::None, nullptr},
        {"RIFF....WAVE", SoundKind::None, nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.data);
        RawSounds raw;
        // Entry 7 is the only row that is filled, so the list holds one item or none.
        raw.data(7, text(c.data));
        write(raw.w.data());
        const ListItems listed = load();
        EXPECT_EQ(sounds[7].kind, c.kind);
        // An entry of unknown kind keeps its directory row but gets no list item.
        if (c.text != nullptr) EXPECT_EQ(listed, (ListItems{{c.text, 7}}));
        else EXPECT_TRUE(listed.empty());
    }
}

TEST_F(SoundArchiveTest, AbsentEntriesAreNotExamined) {
    RawSounds raw;
    raw.data(1, text("MThd"));
    // This offset is where "MThd" of entry 1 starts, so only the zero length keeps entry 2 from
    // counting as MIDI.
    raw.entry(2, 0, raw.w.size() - 4);  // length 0 at a MIDI header
    raw.entry(3, 4, 0);                 // offset 0
    // The file has 960 + 4 bytes here, so the stored offset is -964, which counts as absent just
    // like 0.
    raw.entry(4, 4, -static_cast<int32_t>(raw.w.size()));
    write(raw.w.data());
    EXPECT_EQ(load(), (ListItems{{"MIDI 1", 1}}));
    for (size_t i : {2u, 3u, 4u}) EXPECT_EQ(sounds[i].kind, SoundKind::None) << i;
    // Absent entries still keep the numbers stored in their rows; only their kind stays None.
    EXPECT_EQ(sounds[3].length, 4);
    EXPECT_EQ(sounds[4].offset, -static_cast<int32_t>(960 + 4));
}

TEST_F(SoundArchiveTest, ListTextNamesTheEntryNumberNotARunningCount) {
    RawSounds raw;
    raw.data(0, text("Creative Voice File")).data(1, text("Creative Voice File"));
    raw.data(2, text("Creative Voice File")).data(3, text("unknown")).data(4, text("MThd"));
    // This is the last of the 160 rows. It is the fifth item listed, yet its text must say 159.
    raw.data(159, text("MThd"));
    write(raw.w.data());
    EXPECT_EQ(load(),
              (ListItems{{"VOC 0", 0}, {"VOC 1", 1}, {"VOC 2", 2}, {"MIDI 4", 4}, {"MIDI 159", 159}}));
    EXPECT_EQ(sounds[3].kind, SoundKind::None);
}

TEST_F(SoundArchiveTest, LengthIsUnsigned) {
    RawSounds raw;
    raw.data(0, text("IBK"));
    // Replaces the length that data() stored. Only three bytes lie behind offset 960, so this also
    // shows that a length reaching past the end of the file is kept as it is.
    raw.entry(0, 0xFFFF, 960);
    write(raw.w.data());
    load();
    EXPECT_EQ(sounds[0].length, 65535);
    EXPECT_EQ(sounds[0].kind, SoundKind::InstrumentBank);
}

TEST_F(SoundArchiveTest, AShortEntryIsComparedWithTheBytesBehindIt) {
    RawSounds raw;
    // The two pieces lie side by side, so the four bytes at entry 1's offset spell "MThd" although
    // its length is 2. A comparison limited to the entry's own length would give None.
    raw.data(1, text("MT")).data(2, text("hd"));
    write(raw.w.data());
    load();
    EXPECT_EQ(sounds[1].kind, SoundKind::Midi);
    EXPECT_EQ(sounds[2].kind, SoundKind::None);
}

TEST_F(SoundArchiveTest, SignaturesRunningPastTheEndDoNotMatch) {
    RawSounds raw;
    raw.data(1, text("Creative Voice Fil"));  // the file ends one byte short of the signature
    // Adding the signature's length to this offset no longer fits in int32_t, so an end check
    // calculated in that type would go wrong.
    raw.entry(2, 10, std::numeric_limits<int32_t>::max());
    write(raw.w.data());
    EXPECT_TRUE(load().empty());
    EXPECT_EQ(sounds[1].kind, SoundKind::None);
    EXPECT_EQ(sounds[2].kind, SoundKind::None);
}

TEST_F(SoundArchiveTest, HasSignatureComparesOnlyBytesInsideTheFile) {
    write(text("xxMThdIBK"));
    const Bytes bytes = dir.read("SND.DAT");
    const MemorySource file(bytes, "SND.DAT");
    struct Case {
        int32_t offset;
        const char* signature;
        bool expected;
    };
    // The file has 9 bytes. "IBK" at 6 ends exactly at the end and matches, while at 7 it would
    // need a byte that is not there. An empty signature matches at 9, the end itself, but not at
    // 10, so the offset counts even when there is nothing to compare.
    const Case cases[] = {
        {2, "MThd", true},   {2, "MTh", true},  {6, "IBK", true},   {7, "IBK", false},
        {2, "mthd", false},  {9, "", true},     {10, "", false},    {-1, "x", false},
        {std::numeric_limits<int32_t>::max(), "I", false},          {6, "IBK\x1A", false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(hasSignature(file, c.offset, c.signature), c.expected) << c.offset << " " << c.signature;
}

TEST_F(SoundArchiveTest, AnotherFolderHasItsOwnKinds) {
    RawSounds first;
    first.data(4, text("Creative Voice File")).data(8, text("IBK"));
    write(first.w.data());
    load();
    ASSERT_EQ(sounds[4].kind, SoundKind::Voice);

    TempDir other;
    RawSounds second;
    // Entry 4 changes to unknown data and entry 8 becomes absent, so a kind kept from the first
    // archive would show in either row.
    second.data(4, text("no sound")).entry(8, 0, 0);
    other.write("SND.DAT", second.w.data());
    // load() is tied to dir, so the second folder is read by a direct call.
    sounds = loadSoundDirectory(GameFolder(other.path()));
    EXPECT_TRUE(soundItems(sounds).empty());
    EXPECT_EQ(sounds[4].kind, SoundKind::None);
    EXPECT_EQ(sounds[8].kind, SoundKind::None);
    EXPECT_EQ(sounds[8].length, 0);
}

TEST_F(SoundArchiveTest, ADirectoryCutShortReadsAsZerosPastTheEnd) {
    // 10 bytes: entry 0 (length 3 at offset 7), then entry 1 with its length and two bytes of its
    // offset; those bytes are also entry 0's data "IBK".
    RawSounds raw;
    // Offset 7 points into the directory itself, at the second byte of row 1.
    raw.entry(0, 3, 7);
    Bytes file = raw.w.data();
    file.resize(10);
    // Byte 6 and 'I' (0x49) form the length of entry 1, 0x4905. 'B' (0x42) and 'K' (0x4B) are the
    // low half of its offset, 0x4B42.
    file[6] = 0x05, file[7] = 'I', file[8] = 'B', file[9] = 'K';
    write(file);
    EXPECT_EQ(load(), (ListItems{{"InstBank 0", 0}}));
    EXPECT_EQ(sounds[1].length, 0x4905);
    EXPECT_EQ(sounds[1].offset, 0x4B42);  // the two bytes behind the file read as 0
    EXPECT_EQ(sounds[1].kind, SoundKind::None);   // its data would lie past the end
    for (size_t i = 2; i < sounds.size(); ++i) {
        ASSERT_EQ(sounds[i].length, 0) << i;
        ASSERT_EQ(sounds[i].offset, 0) << i;
        ASSERT_EQ(sounds[i].kind, SoundKind::None) << i;
    }
}

TEST(SoundEntryAt, GivesTheDirectoryRowAndRefusesNumbersOutsideIt) {
    SoundDirectory sounds{};
    sounds[0].offset = 11;
    sounds[159].offset = 22;
    // Comparing addresses shows that the result refers to the row in the directory and is not a
    // copy of it.
    EXPECT_EQ(&soundEntryAt(sounds, 0), &sounds[0]);
    EXPECT_EQ(soundEntryAt(sounds, 159).offset, 22);
    // -1 and 160 are the nearest numbers outside rows 0 to 159, and the message must name the
    // number asked for.
    for (const auto& [entry, description] : {std::pair<int32_t, const char*>{-1, "Subscript out of range: sound entry -1."},
                                             {160, "Subscript out of range: sound entry 160."}}) {
        const auto e = test::raisedBy([&] { soundEntryAt(sounds, entry); });
        ASSERT_TRUE(e.has_value()) << entry;
        EXPECT_EQ(errorNumber(*e), 9) << entry;
        EXPECT_EQ(e->description(), description);
    }
}

}  // namespace
}  // namespace gf
