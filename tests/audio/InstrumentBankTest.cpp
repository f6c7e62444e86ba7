// Tests of the instrument bank reader, our default bank, and the choice of the bank songs use.
#include "audio/InstrumentBank.h"

#include <gtest/gtest.h>

#include <set>

#include "audio/AudioTestSupport.h"
#include "base/RuntimeError.h"
#include "demo/SoundBuilder.h"

namespace gf {
namespace {

using test::errorOf;

// Record i holds bytes 16 i + k (mod 256) for k = 0 to 15; name i is "n" followed by i.
Bytes handMadeBank() {
    // The layout is 4 signature bytes, 128 records of 16 bytes and 128 names of 9 bytes: 4 + 2048
    // + 1152 = 3204.
    Bytes b{'I', 'B', 'K', 0x1A};
    // The cast wraps at 256, so record 16 repeats the bytes of record 0; within one record the 16
    // values all differ.
    for (int i = 0; i < 128; ++i)
        for (int k = 0; k < 16; ++k) b.push_back(static_cast<uint8_t>(16 * i + k));
    for (int i = 0; i < 128; ++i) {
        std::string name = "n" + std::to_string(i);
        if (i == 127) name = "ninechars";  // all 9 bytes, no NUL
        // Pads short names with NULs to the fixed 9 bytes; "ninechars" already fills them and
        // stays as it is.
        name.resize(9, '\0');
        b.insert(b.end(), name.begin(), name.end());
    }
    return b;
}

TEST(InstrumentBank, ReadsRecordsInTheirByteOrderAndNames) {
    const Bytes bytes = handMadeBank();
    ASSERT_EQ(bytes.size(), 3204u);
    const InstrumentBank bank = readInstrumentBank(bytes, "InstBank 0");
    // Record 5 starts at 4 + 80: its bytes are 80 to 95.
    const FmInstrument& in = bank.instruments[5];
    // The expected values run on from 80 without a repeat, so two fields read in swapped order,
    // such as a mod and car pair, would fail here.
    EXPECT_EQ(in.modCharacter, 80);
    EXPECT_EQ(in.carCharacter, 81);
    EXPECT_EQ(in.modScaling, 82);
    EXPECT_EQ(in.carScaling, 83);
    EXPECT_EQ(in.modAttackDecay, 84);
    EXPECT_EQ(in.carAttackDecay, 85);
    EXPECT_EQ(in.modSustainRelease, 86);
    EXPECT_EQ(in.carSustainRelease, 87);
    EXPECT_EQ(in.modWave, 88);
    EXPECT_EQ(in.carWave, 89);
    EXPECT_EQ(in.feedback, 90);
    EXPECT_EQ(in.percussionVoice, 91);
    EXPECT_EQ(in.transpose, 92);
    EXPECT_EQ(in.reserved[0], 93);
    EXPECT_EQ(in.reserved[2], 95);
    // Record 8 byte 12 is 140: a transpose of 140 - 256 = -116.
    EXPECT_EQ(bank.instruments[8].transpose, -116);
    EXPECT_EQ(bank.names[0], "n0");
    EXPECT_EQ(bank.names[42], "n42");
    EXPECT_EQ(bank.names[127], "ninechars");

    // Bytes past the names are not read.
    Bytes longer = bytes;
    // The bank's length is a minimum, not an exact size. The names are compared because they lie
    // right before the added bytes.
    longer.insert(longer.end(), 100, 0xEE);
    EXPECT_EQ(readInstrumentBank(longer, "InstBank 0").names, bank.names);
}

TEST(InstrumentBank, WriterAndReaderRoundTrip) {
    InstrumentBank bank = defaultInstrumentBank();
    // These values test the edges of the format: a negative transpose has to survive storage in
    // one byte (-12 is 244), a reserved byte must be carried along, and a name of 9 characters
    // leaves no room for a NUL.
    bank.instruments[3].transpose = -12;
    bank.instruments[3].reserved[1] = 9;
    bank.names[3] = "nine char";
    const InstrumentBank back = readInstrumentBank(demo::buildInstrumentBank(bank), "InstBank 1");
    EXPECT_EQ(back.instruments, bank.instruments);
    EXPECT_EQ(back.names, bank.names);
}

TEST(InstrumentBank, BadBanksRaiseClearErrors) {
    const Bytes whole = handMadeBank();
    Bytes unsigned_ = whole;
    // Only the fourth byte changes and the letters "IBK" remain, so this case proves that 0x1A is
    // checked as part of the signature.
    unsigned_[3] = 0;
    const struct {
        const char* what;
        Bytes bytes;
        const char* error;
    } cases[] = {
        {"no signature", unsigned_, "error 13: InstBank 4: not an instrument bank (no \"IBK\" signature)."},
        {"empty", {}, "error 13: InstBank 4: not an instrument bank (no \"IBK\" signature)."},
        {"one byte short", Bytes(whole.begin(), whole.end() - 1),
         "error 62: InstBank 4: the bank is 3203 bytes long, shorter than its 128 instruments and names (3204 bytes)."},
        {"signature only",
         {'I', 'B', 'K', 0x1A},
         "error 62: InstBank 4: the bank is 4 bytes long, shorter than its 128 instruments and names (3204 bytes)."},
    };
    // The expected errors also fix the order of the checks: the signature comes before the length.
    // Empty input therefore gives error 13, while the four signature bytes alone get as far as
    // error 62.
    for (const auto& c : cases)
        EXPECT_EQ(errorOf([&] { readInstrumentBank(c.bytes, "InstBank 4"); }), c.error) << c.what;
}

TEST(InstrumentBank, DefaultBankHas128DistinctNamedInstruments) {
    const InstrumentBank bank = defaultInstrumentBank();
    std::set<std::string> names;
    std::set<Bytes> records;
    // The bank is written out so that whole 16-byte records can go into a set. Sets drop
    // duplicates, so a size of 128 below means that no two are equal.
    const Bytes bytes = demo::buildInstrumentBank(bank);
    for (int i = 0; i < 128; ++i) {
        const std::string& name = bank.names[static_cast<size_t>(i)];
        EXPECT_FALSE(name.empty()) << i;
        EXPECT_LE(name.size(), 8u) << i;  // and a NUL in the file
        names.insert(name);
        // Record i starts behind the 4 signature bytes: record 5 covers bytes 84 to 99.
        records.insert(Bytes(bytes.begin() + 4 + 16 * i, bytes.begin() + 4 + 16 * (i + 1)));
    }
    EXPECT_EQ(names.size(), 128u);
    EXPECT_EQ(records.size(), 128u);
    // The percussion channel's instruments are where its rule looks for them.
    EXPECT_EQ(bank.names[115], "Woodblk");
    EXPECT_EQ(bank.names[116], "Kick");
    EXPECT_EQ(bank.names[117], "Tom");
    EXPECT_EQ(bank.names[118], "Snare");
    EXPECT_EQ(bank.names[119], "Cymbal");
}

TEST(InstrumentBank, SongsUseTheListedBankOfTheHighestEntry) {
    SoundDirectory sounds{};
    // A directory without any listed bank gives -1, the same value that chooseSongBank() reports
    // for the built-in bank.
    EXPECT_EQ(songBankEntry(sounds), -1);
    // The helper takes the offset before the length, but SoundEntry is filled with the length
    // first; swapping them would make the absent entries below test the wrong field.
    auto put = [&](int entry, SoundKind kind, int32_t offset, int32_t length) {
        sounds[static_cast<size_t>(entry)] = SoundEntry{length, offset, kind};
    };
    put(2, SoundKind::InstrumentBank, 960, 3204);
    EXPECT_EQ(songBankEntry(sounds), 2);
    put(7, SoundKind::InstrumentBank, 5000, 3204);
    put(9, SoundKind::Midi, 9000, 100);
    put(12, SoundKind::InstrumentBank, 0, 3204);  // absent: no offset
    put(13, SoundKind::InstrumentBank, 8000, 0);  // absent: no length
    // Entry 9 is higher but a song, and 12 and 13 are banks with an offset or a length of 0, so 7
    // remains the highest listed bank.
    EXPECT_EQ(songBankEntry(sounds), 7);
}

TEST(InstrumentBank, SongsPassOverListedBanksThatCannotBeReadForTheHighestThatCan) {
    SoundDirectory sounds{};
    // Length first, then offset: the banks sit at 1920, 6720 and 8640, none at 0, so all three
    // count as listed.
    for (int entry : {2, 7, 9}) sounds[static_cast<size_t>(entry)] = {3204, 960 * entry, SoundKind::InstrumentBank};
    sounds[5] = {100, 5000, SoundKind::Midi};
    std::set<int> damaged;
    std::vector<int> tried;
    // Stands in for loading a bank. It notes each entry asked for, raises an error for those in
    // damaged, and marks the first name so that the returned bank can be traced to its entry. It
    // captures by reference, so each case below can change damaged without a new function.
    const auto read = [&](int entry) {
        tried.push_back(entry);
        if (damaged.count(entry) != 0)
            throw RuntimeError(ErrorKind::Unsupported, "InstBank " + std::to_string(entry) + ": not an instrument bank.");
        InstrumentBank bank;
        bank.names[0] = "from " + std::to_string(entry);
        return bank;
    };
    struct Case {
        std::set<int> damaged;
        int entry;
        std::vector<std::string> passedOver;
    };
    const Case cases[] = {
        {{}, 9, {}},
        {{9}, 7, {"InstBank 9"}},
        {{9, 7}, 2, {"InstBank 9", "InstBank 7"}},
        {{7}, 9, {}},  // a damaged bank under a good one is never read
    };
    for (const Case& c : cases) {
        damaged = c.damaged;
        tried.clear();
        const SongBankChoice choice = chooseSongBank(sounds, read);
        EXPECT_EQ(choice.entry, c.entry);
        EXPECT_EQ(choice.name, "InstBank " + std::to_string(c.entry));
        EXPECT_EQ(choice.bank.names[0], "from " + std::to_string(c.entry));
        EXPECT_EQ(choice.passedOver, c.passedOver);
        // One read for each bank passed over and one for the bank chosen: with 9 and 7 damaged the
        // reads are 9, 7 and 2, three in all. A higher count would mean that banks below the
        // chosen one were read needlessly.
        EXPECT_EQ(tried.size(), c.passedOver.size() + 1);
    }
    // None reads: the error of the highest-numbered one.
    damaged = {2, 7, 9};
    // The banks are tried from 9 downwards, so the error that reaches the caller is that of the
    // first attempt, not the last.
    EXPECT_EQ(test::errorOf([&] { chooseSongBank(sounds, read); }), "error 13: InstBank 9: not an instrument bank.");
    // None listed: the built-in bank, nothing read.
    tried.clear();
    // tried was cleared just before because the failing call had filled it. The entry of -1 and
    // the empty name tell a caller that no bank of the directory is in use.
    const SongBankChoice builtIn = chooseSongBank(SoundDirectory{}, read);
    EXPECT_EQ(builtIn.entry, -1);
    EXPECT_TRUE(builtIn.name.empty());
    EXPECT_EQ(builtIn.bank.names, defaultInstrumentBank().names);
    EXPECT_TRUE(tried.empty());
}

}  // namespace
}  // namespace gf
