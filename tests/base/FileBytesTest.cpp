// Whole-file reads: the bytes as they are whatever the size, and a file larger than its kind
// refused from its size alone.
#include <gtest/gtest.h>

#include <filesystem>

#include "base/FileBytes.h"
#include "fixtures/RaisedError.h"
#include "fixtures/TempDir.h"

namespace gf {
namespace {

using test::TempDir;

Bytes pattern(size_t size) {
    Bytes bytes(size);
    for (size_t i = 0; i < size; ++i) bytes[i] = static_cast<uint8_t>(i * 31 + i / 251);
    return bytes;
}

TEST(FileBytes, ReadsEveryByteOfFilesOfAnySize) {
    TempDir dir;
    // Around the piece a grown file is read on in, and a file larger than several of them.
    for (size_t size : {size_t{0}, size_t{1}, size_t{4095}, size_t{4096}, size_t{4097}, size_t{3 << 20}}) {
        SCOPED_TRACE(size);
        dir.write("f.bin", pattern(size));
        const Bytes read = readFileBytes(dir.file("f.bin"));
        EXPECT_EQ(read.size(), size);
        EXPECT_TRUE(read == pattern(size));
        // The buffer is the file's size: no room kept for growth.
        EXPECT_EQ(read.capacity(), size);
    }
}

TEST(FileBytes, AFileUpToTheLimitIsRead) {
    TempDir dir;
    dir.write("f.bin", pattern(1000));
    EXPECT_TRUE(readFileBytes(dir.file("f.bin"), {1000, "a test file"}) == pattern(1000));
}

TEST(FileBytes, AFileLargerThanItsKindIsRefusedBeforeItIsRead) {
    TempDir dir;
    // Sparse: a terabyte that takes no disk, and that a read would take far too long for.
    dir.write("huge.png", {});
    std::filesystem::resize_file(dir.file("huge.png"), uint64_t{1} << 40);
    EXPECT_EQ(test::errorOf([&] { readFileBytes(dir.file("huge.png"), {16 << 20, "a PNG file of an image"}); }),
              "error 9: " + dir.file("huge.png") +
                  ": 1099511627776 bytes is larger than a PNG file of an image can be (16777216 bytes at most).");
    dir.write("one.bin", pattern(1001));
    EXPECT_EQ(test::errorOf([&] { readFileBytes(dir.file("one.bin"), {1000, "a test file"}); }),
              "error 9: " + dir.file("one.bin") + ": 1001 bytes is larger than a test file can be (1000 bytes at most).");
}

// Only what is not there is "not found"; a folder or a device where the file belongs is named.
TEST(FileBytes, WhatIsNoOrdinaryFileIsNamedForWhatItIs) {
    TempDir dir;
    std::filesystem::create_directory(dir.file("folder"));
    EXPECT_EQ(test::errorOf([&] { readFileBytes(dir.file("missing.bin")); }),
              "error 53: " + dir.file("missing.bin") + " not found.");
    EXPECT_EQ(test::errorOf([&] { readFileBytes(dir.file("folder")); }),
              "error 75: " + dir.file("folder") + ": this is a folder, not a file.");
    EXPECT_EQ(test::errorOf([&] { readFileBytes("/dev/zero"); }), "error 75: /dev/zero: this is a device, not a file.");
}

}  // namespace
}  // namespace gf
