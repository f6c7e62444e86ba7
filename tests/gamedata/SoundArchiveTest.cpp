// Tests of the sound archive reader: the directory, the kinds of entries and the sound list.
#include "gamedata/SoundArchive.h"

#include <gtest/gtest.h>

#include <limits>

#include "fixtures/GameFixture.h"
#include "fixtures/RaisedError.h"

namespace gf {
namespace {

using demo::ByteWriter;
using test::FixtureState;
using test::TempDir;

Bytes Text(const std::string& s) { return Bytes(s.begin(), s.end()); }

// A directory whose entries are placed by hand.
struct RawSounds {
    ByteWriter w;
    RawSounds() { w.Resize(960); }
    RawSounds& Entry(int number, uint16_t length, int32_t offset) {
        w.U16(6 * static_cast<size_t>(number), length).I32(6 * static_cast<size_t>(number) + 2, offset);
        return *this;
    }
    // Appends data behind everything written so far and points entry number at it.
    RawSounds& Data(int number, const Bytes& data) {
        const size_t at = w.Size();
        w.Put(at, data);
        return Entry(number, static_cast<uint16_t>(data.size()), static_cast<int32_t>(at));
    }
};

class SoundArchiveTest : public ::testing::Test {
protected:
    void Write(const Bytes& bytes) { dir.Write("SND.DAT", bytes); }
    std::vector<int32_t> ListedEntries() const { return ItemDataValues(list); }

    TempDir dir;
    GameState state = FixtureState(dir, 1);
    MemoryListBox list;
};

TEST_F(SoundArchiveTest, ListsTheFixtureEntriesByKindAndNumber) {
    test::WriteGameFolder(dir);
    int clicks = 0;
    list.OnClick = [&] { ++clicks; };
    EXPECT_TRUE(LoadSoundList(state, list));
    EXPECT_EQ(clicks, 1);
    EXPECT_EQ(list.ListIndex(), 0);
    EXPECT_EQ(list.Texts(), (std::vector<std::string>{"InstBank 0", "MIDI 3", "VOC 5", "VOC 6"}));
    EXPECT_EQ(ListedEntries(), (std::vector<int32_t>{0, 3, 5, 6}));

    const Bytes archive = dir.Read("SND.DAT");
    for (const auto& [number, bytes] : test::FixtureSoundEntries()) {
        const SoundEntry& e = state.Sounds[static_cast<size_t>(number)];
        ASSERT_EQ(e.Length, static_cast<int32_t>(bytes.size())) << number;
        ASSERT_GT(e.Offset, 0);
        // The entry's bytes are Length bytes at Offset, as the exports copy them.
        EXPECT_EQ(Bytes(archive.begin() + e.Offset, archive.begin() + e.Offset + e.Length), bytes) << number;
    }
    EXPECT_EQ(state.Sounds[0].Kind, KindInstrumentBank);
    EXPECT_EQ(state.Sounds[3].Kind, KindMidi);
    EXPECT_EQ(state.Sounds[5].Kind, KindVoc);
    EXPECT_EQ(state.Sounds[9].Kind, KindNone);
    EXPECT_EQ(state.Sounds[1].Length, 0);
    EXPECT_EQ(state.Sounds[159].Offset, 0);
}

TEST_F(SoundArchiveTest, RecognisesExactCaseSensitiveSignaturesOnly) {
    struct Case {
        std::string data;
        SoundKind kind;
        const char* text;  // the list text of entry 7, or nullptr
    };
    const Case cases[] = {
        {"IBK\x1A rest", KindInstrumentBank, "InstBank 7"},
        {"IBK", KindInstrumentBank, "InstBank 7"},  // only the signature's own bytes count
        {"MThd\0\0\0\6", KindMidi, "MIDI 7"},
        {"Creative Voice File\x1A", KindVoc, "VOC 7"},
        {"mthd\0\0\0\6", KindNone, nullptr},
        {"ibk", KindNone, nullptr},
        {"Creative voice File", KindNone, nullptr},
        {" MThd", KindNone, nullptr},
        {"RIFF....WAVE", KindNone, nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.data);
        RawSounds raw;
        raw.Data(7, Text(c.data));
        Write(raw.w.Data());
        EXPECT_EQ(LoadSoundList(state, list), c.text != nullptr);
        EXPECT_EQ(state.Sounds[7].Kind, c.kind);
        if (c.text != nullptr) EXPECT_EQ(list.Texts(), std::vector<std::string>{c.text});
        else EXPECT_EQ(list.Count(), 0);
    }
}

TEST_F(SoundArchiveTest, AbsentEntriesAreNotExamined) {
    RawSounds raw;
    raw.Data(1, Text("MThd"));
    raw.Entry(2, 0, raw.w.Size() - 4);  // length 0 at a MIDI header
    raw.Entry(3, 4, 0);                 // offset 0
    raw.Entry(4, 4, -static_cast<int32_t>(raw.w.Size()));
    Write(raw.w.Data());
    LoadSoundList(state, list);
    EXPECT_EQ(list.Texts(), std::vector<std::string>{"MIDI 1"});
    for (size_t i : {2u, 3u, 4u}) EXPECT_EQ(state.Sounds[i].Kind, KindNone) << i;
    EXPECT_EQ(state.Sounds[3].Length, 4);
    EXPECT_EQ(state.Sounds[4].Offset, -static_cast<int32_t>(960 + 4));
}

TEST_F(SoundArchiveTest, ListTextNamesTheEntryNumberNotARunningCount) {
    RawSounds raw;
    raw.Data(0, Text("Creative Voice File")).Data(1, Text("Creative Voice File"));
    raw.Data(2, Text("Creative Voice File")).Data(3, Text("unknown")).Data(4, Text("MThd"));
    raw.Data(159, Text("MThd"));
    Write(raw.w.Data());
    LoadSoundList(state, list);
    EXPECT_EQ(list.Texts(), (std::vector<std::string>{"VOC 0", "VOC 1", "VOC 2", "MIDI 4", "MIDI 159"}));
    EXPECT_EQ(ListedEntries(), (std::vector<int32_t>{0, 1, 2, 4, 159}));
    EXPECT_EQ(state.Sounds[3].Kind, KindNone);
}

TEST_F(SoundArchiveTest, LengthIsUnsigned) {
    RawSounds raw;
    raw.Data(0, Text("IBK"));
    raw.Entry(0, 0xFFFF, 960);
    Write(raw.w.Data());
    LoadSoundList(state, list);
    EXPECT_EQ(state.Sounds[0].Length, 65535);
    EXPECT_EQ(state.Sounds[0].Kind, KindInstrumentBank);
}

TEST_F(SoundArchiveTest, AShortEntryIsComparedWithTheBytesBehindIt) {
    RawSounds raw;
    raw.Data(1, Text("MT")).Data(2, Text("hd"));
    Write(raw.w.Data());
    LoadSoundList(state, list);
    EXPECT_EQ(state.Sounds[1].Kind, KindMidi);
    EXPECT_EQ(state.Sounds[2].Kind, KindNone);
}

TEST_F(SoundArchiveTest, SignaturesRunningPastTheEndDoNotMatch) {
    RawSounds raw;
    raw.Data(1, Text("Creative Voice Fil"));  // the file ends one byte short of the signature
    raw.Entry(2, 10, std::numeric_limits<int32_t>::max());
    Write(raw.w.Data());
    EXPECT_FALSE(LoadSoundList(state, list));
    EXPECT_EQ(state.Sounds[1].Kind, KindNone);
    EXPECT_EQ(state.Sounds[2].Kind, KindNone);
}

TEST_F(SoundArchiveTest, HasSignatureComparesOnlyBytesInsideTheFile) {
    Write(Text("xxMThdIBK"));
    GameFile file(dir.File("SND.DAT"));
    struct Case {
        int32_t offset;
        const char* signature;
        bool expected;
    };
    const Case cases[] = {
        {2, "MThd", true},   {2, "MTh", true},  {6, "IBK", true},   {7, "IBK", false},
        {2, "mthd", false},  {9, "", true},     {10, "", false},    {-1, "x", false},
        {std::numeric_limits<int32_t>::max(), "I", false},          {6, "IBK\x1A", false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(HasSignature(file, c.offset, c.signature), c.expected) << c.offset << " " << c.signature;
}

TEST_F(SoundArchiveTest, EveryLoadResetsTheKinds) {
    RawSounds first;
    first.Data(4, Text("Creative Voice File")).Data(8, Text("IBK"));
    Write(first.w.Data());
    LoadSoundList(state, list);
    ASSERT_EQ(state.Sounds[4].Kind, KindVoc);

    TempDir other;
    RawSounds second;
    second.Data(4, Text("no sound")).Entry(8, 0, 0);
    other.Write("SND.DAT", second.w.Data());
    state.GameFolder = other.Path();
    EXPECT_FALSE(LoadSoundList(state, list));
    EXPECT_EQ(state.Sounds[4].Kind, KindNone);
    EXPECT_EQ(state.Sounds[8].Kind, KindNone);
    EXPECT_EQ(state.Sounds[8].Length, 0);
    EXPECT_EQ(list.Count(), 0);
}

TEST_F(SoundArchiveTest, ADirectoryCutShortReadsAsZerosPastTheEnd) {
    // 10 bytes: entry 0 (length 3 at offset 7), then entry 1 with its length and two bytes of its
    // offset; those bytes are also entry 0's data "IBK".
    RawSounds raw;
    raw.Entry(0, 3, 7);
    Bytes file = raw.w.Data();
    file.resize(10);
    file[6] = 0x05, file[7] = 'I', file[8] = 'B', file[9] = 'K';
    Write(file);
    for (auto& e : state.Sounds) e = {1, 1, KindMidi};  // an earlier folder's entries
    int clicks = 0;
    list.OnClick = [&] { ++clicks; };
    EXPECT_TRUE(LoadSoundList(state, list));
    EXPECT_EQ(list.Texts(), std::vector<std::string>{"InstBank 0"});
    EXPECT_EQ(clicks, 1);
    EXPECT_EQ(state.Sounds[1].Length, 0x4905);
    EXPECT_EQ(state.Sounds[1].Offset, 0x4B42);  // the two bytes behind the file read as 0
    EXPECT_EQ(state.Sounds[1].Kind, KindNone);   // its data would lie past the end
    for (size_t i = 2; i < state.Sounds.size(); ++i) {
        ASSERT_EQ(state.Sounds[i].Length, 0) << i;
        ASSERT_EQ(state.Sounds[i].Offset, 0) << i;
        ASSERT_EQ(state.Sounds[i].Kind, KindNone) << i;
    }
}

}  // namespace
}  // namespace gf
