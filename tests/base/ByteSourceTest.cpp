// Tests of the byte sources: the checked reads at offsets, over a file and over memory alike.
#include "base/ByteSource.h"

#include <gtest/gtest.h>

#include <limits>
#include <memory>

#include "base/FileSource.h"
#include "fixtures/RaisedError.h"
#include "fixtures/TempDir.h"

namespace gf {
namespace {

using test::raisedBy;
using test::TempDir;

// The bytes are picked for the integer reads: FE FF at offset 4 is -2 as a signed little-endian
// 16-bit number, and the lone 80 at offset 6 shows whether a cut-off read is filled with zeros or
// sign-extended. The size of 7 makes a 16-bit read at the last byte run past the end.
const Bytes kData = {0x01, 0x02, 0x03, 0x04, 0xFE, 0xFF, 0x80};

// Every test runs on the bytes as a file and as memory; both are named by the file's path.
class ByteSourceTest : public ::testing::TestWithParam<bool> {
protected:
    void SetUp() override { dir.write("DATA.BIN", kData); }
    // For a file the bytes argument is ignored, so the caller must have written the same content
    // under that name before. For memory they are copied into the fixture first, because the
    // argument may be a temporary, as in the test of the empty file, and would be gone before the
    // source is used.
    std::unique_ptr<ByteSource> open(const std::string& name, const Bytes& bytes) {
        if (GetParam()) return std::make_unique<FileSource>(dir.file(name));
        kept = bytes;
        return std::make_unique<MemorySource>(kept, dir.file(name));
    }
    std::unique_ptr<ByteSource> data() { return open("DATA.BIN", kData); }
    TempDir dir;
    Bytes kept;
};

// Bool() runs each TEST_P twice, and the lambda puts File or Memory into the test's name instead
// of an index.
INSTANTIATE_TEST_SUITE_P(FileAndMemory, ByteSourceTest, ::testing::Bool(),
                         [](const auto& info) { return info.param ? "File" : "Memory"; });

TEST_P(ByteSourceTest, HoldsIsOverflowSafe) {
    const auto source = data();
    const ByteSource& file = *source;
    ASSERT_EQ(file.size(), 7u);
    constexpr int64_t kMaxOffset = std::numeric_limits<int64_t>::max();
    constexpr uint64_t kMaxLength = std::numeric_limits<uint64_t>::max();
    struct Case {
        int64_t offset;
        uint64_t length;
        bool expected;
    };
    // An empty range is held at offset 7, right at the end, but not at 8 or at a negative offset.
    // Two cases wrap around in a plain 64-bit sum: 1 + (2^64 - 1) and 6 + (2^64 - 6) both give 0,
    // which would pass a test of offset + length <= size.
    const Case cases[] = {
        {0, 7, true},           {0, 8, false},         {7, 0, true},          {7, 1, false},
        {8, 0, false},          {-1, 0, false},        {-1, 2, false},        {1, 6, true},
        {1, kMaxLength, false}, {kMaxOffset, 1, false}, {kMaxOffset, 0, false},
        {std::numeric_limits<int64_t>::min(), 8, false}, {6, kMaxLength - 5, false},
    };
    for (const Case& c : cases) EXPECT_EQ(file.holds(c.offset, c.length), c.expected) << c.offset << "+" << c.length;
}

TEST_P(ByteSourceTest, ZeroFilledReadsStopAtTheEnd) {
    const auto source = data();
    const ByteSource& file = *source;
    uint8_t buffer[4] = {9, 9, 9, 9};
    // Only FF and 80 are left from offset 5. The count tells how many bytes came from the source,
    // and the nines set before show that the rest was really cleared.
    EXPECT_EQ(file.readZeroFilled(5, buffer, 4), 2u);
    EXPECT_EQ(Bytes(buffer, buffer + 4), (Bytes{0xFF, 0x80, 0, 0}));
    // Four bytes from -3 would reach the byte at offset 0, yet nothing of it is delivered: a read
    // that starts before the source is empty as a whole.
    for (int64_t offset : {int64_t{-3}, int64_t{7}, std::numeric_limits<int64_t>::max()}) {
        // Filled anew on each turn, or the zeros of the turn before would hide a read that leaves
        // the buffer alone.
        std::fill(buffer, buffer + 4, 9);
        EXPECT_EQ(file.readZeroFilled(offset, buffer, 4), 0u) << offset;
        EXPECT_EQ(Bytes(buffer, buffer + 4), Bytes(4, 0)) << offset;
    }
    // The reader stays usable after reads past the end.
    EXPECT_EQ(file.u8At(0), 1);
}

TEST_P(ByteSourceTest, LittleEndianIntegersZeroFilledPastTheEnd) {
    const auto source = data();
    const ByteSource& file = *source;
    EXPECT_EQ(file.u16At(0), 0x0201);
    EXPECT_EQ(file.u16At(4), 0xFFFE);
    EXPECT_EQ(file.i16At(4), -2);
    EXPECT_EQ(file.i32At(0), 0x04030201);
    // The bytes 04 FE FF 80 set the top bit, so the expected value is negative and has to be cast
    // from its unsigned form.
    EXPECT_EQ(file.i32At(3), static_cast<int32_t>(0x80FFFE04u));
    EXPECT_EQ(file.u16At(6), 0x0080);     // one byte left in the file
    EXPECT_EQ(file.i32At(5), 0x000080FF);  // two bytes left
    EXPECT_EQ(file.u8At(7), 0);
    EXPECT_EQ(file.i32At(-1), 0);
}

TEST_P(ByteSourceTest, ReadExactRaises62NamingTheFileAndWhatWasRead) {
    const auto source = data();
    const ByteSource& file = *source;
    EXPECT_EQ(file.readExact(1, 3, "three bytes"), (Bytes{2, 3, 4}));
    // An exact read of no bytes is allowed at the end itself, while the same read at offset 8 is
    // among the bad ones below.
    EXPECT_EQ(file.readExact(7, 0, "nothing"), Bytes{});
    const std::pair<int64_t, size_t> bad[] = {{5, 3}, {8, 0}, {-1, 1}, {std::numeric_limits<int64_t>::max(), 1}};
    for (const auto& [offset, length] : bad) {
        // C++17 does not let a lambda capture structured bindings, so they are copied into o and
        // l.
        const auto error = raisedBy([&, o = offset, l = length] { file.readExact(o, l, "group 4, image 1"); });
        ASSERT_TRUE(error.has_value()) << offset;
        EXPECT_EQ(errorNumber(*error), 62);
        EXPECT_NE(error->description().find(dir.file("DATA.BIN")), std::string::npos) << error->description();
        EXPECT_NE(error->description().find("group 4, image 1"), std::string::npos) << error->description();
    }
    // The range check on its own, without a read: bytes 5 to 7 are asked for, and the last one
    // there is 6.
    const auto error = raisedBy([&] { file.requireRange(5, 3, "group 4, image 1"); });
    ASSERT_TRUE(error.has_value());
    EXPECT_EQ(error->description(),
              "Input past end of file: group 4, image 1 (3 bytes at offset 5) runs past the end of " +
                  dir.file("DATA.BIN") + " (7 bytes).");
}

TEST(FileSourceTest, OpeningAMissingFileOrAFolderRaises53) {
    TempDir dir;
    // A folder needs its own check, since POSIX systems let a folder be opened for reading and
    // fail only at the read.
    for (const std::string& path : {dir.file("NOPE.BIN"), dir.path()}) {
        const auto error = raisedBy([&] { FileSource file(path); });
        ASSERT_TRUE(error.has_value()) << path;
        EXPECT_EQ(errorNumber(*error), 53);
        EXPECT_EQ(error->description(), path + " not found.");
    }
}

TEST_P(ByteSourceTest, AnEmptyFileHoldsNothing) {
    dir.write("EMPTY.BIN", {});
    const auto source = open("EMPTY.BIN", {});
    const ByteSource& file = *source;
    EXPECT_EQ(file.size(), 0u);
    // With a size of 0 the start is also the end, so the empty range is still held there.
    EXPECT_TRUE(file.holds(0, 0));
    EXPECT_FALSE(file.holds(0, 1));
    EXPECT_EQ(file.i32At(0), 0);
}

}  // namespace
}  // namespace gf
