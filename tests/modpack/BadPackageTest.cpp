// Packages that must be refused: bad zips, bad manifests, entries that are not what their lines
// say. Each is a clear error naming the package and what is wrong.
#include <gtest/gtest.h>
#include <zip.h>

#include <sys/stat.h>

#include <cstdlib>
#include <cstring>
#include <functional>

#include "ModPackTestSupport.h"
#include "fixtures/GameFixture.h"
#include "fixtures/TempDir.h"
#include "modpack/ModItems.h"
#include "modpack/PackageManifest.h"
#include "modpack/ZipArchive.h"
#include "picture/PngFile.h"

namespace gf {
namespace {

using test::TempDir;

// A package of the fixture game with map 0, image 0 of group 1, its codes and sound entry 5 edited.
class BadPackage : public ::testing::Test {
protected:
    // Goes the way a real package is made: write the game, save an edited copy beside it, and make
    // the package from the two folders. The tests below name the entries that come out of these
    // edits, so an edit changed here has to be changed there too.
    void SetUp() override {
        test::writeGameFolder(game_);
        GameEdits edits;
        MapCellTable cells = mapCellsAt(readWholeFile(game_.file(mapArchiveName(1))), 0);
        cells[5] = 0x0203;
        edits.maps[{1, 0}] = std::make_shared<const MapCellTable>(cells);
        const Bytes images = readWholeFile(game_.file(imageArchiveName(1)));
        GroupContent group = ArchiveGroups(images, imageArchiveName(1)).group(1).content;
        // An xor with a non-zero value changes the byte whatever the fixture holds, so there is a
        // difference to package. The image is images[1], the one packageImageEntry(1, 1, 1) names
        // further down.
        group.images[1].image.pixels[0] ^= 0x11;
        group.codes[7] ^= 0x01;
        edits.groups[{1, 1}] = std::make_shared<const GroupContent>(group);
        edits.sounds[5] = std::make_shared<const Bytes>(demo::makeVoiceBeep(500, 30));
        test::saveEdited(game_.path(), edits, out_.file("edited"));
        good_ = test::makeModBytes(game_.path(), out_.file("edited"));
        // The limits are 100 entries, 2^30 bytes in all and 2^30 for an entry, far above what this
        // small package needs.
        entries_ = readZip(good_, "good", {100, uint64_t{1} << 30, [](const std::string&) { return uint64_t{1} << 30; }});
    }
    // The package with entries changed by change, written again.
    Bytes rewritten(const std::function<void(std::vector<ZipEntry>&)>& change) const {
        // Works on a copy, so the cases of a test do not affect one another. The zip is written
        // anew around the changed data, so a changed entry gets past the zip's own checksum and
        // reaches the checks of the package.
        std::vector<ZipEntry> entries = entries_;
        change(entries);
        return writeZip(entries);
    }
    // The reference points into the vector and is no longer valid once an entry is added or
    // erased.
    static Bytes& entry(std::vector<ZipEntry>& entries, const std::string& name) {
        for (ZipEntry& e : entries)
            if (e.name == name) return e.data;
        // This is thrown while the package is still being built, outside the try in errorOf, so a
        // wrong name fails the test and does not pass for a refusal.
        throw std::runtime_error("no entry " + name);
    }
    static std::string text(const Bytes& b) { return std::string(b.begin(), b.end()); }
    static Bytes bytes(const std::string& s) { return Bytes(s.begin(), s.end()); }
    static void editManifest(std::vector<ZipEntry>& entries, const std::function<void(std::string&)>& change) {
        Bytes& data = entry(entries, kPackageManifestName);
        std::string t = text(data);
        // Only the manifest's text changes; the other entries and the hashes given for them stay
        // as they are.
        change(t);
        data = bytes(t);
    }
    // game_ holds the unedited game, out_ the edited copy.
    TempDir game_, out_;
    Bytes good_;
    // The manifest comes first, which the case without a manifest relies on when it erases the
    // first entry.
    std::vector<ZipEntry> entries_;
};

// The error text readModPackage gives, or "" when it reads.
std::string errorOf(const Bytes& package) {
    // Catches RuntimeError alone: an exception of another type goes on to the test and fails it,
    // as a bad package has to end in a proper error.
    try {
        (void)readModPackage(package, "bad.gfmod");
    } catch (const RuntimeError& e) {
        return e.description();
    }
    return {};
}

// A zip written with libzip directly, for what our writer never writes.
Bytes zipWith(const std::function<void(zip_t*)>& fill) {
    zip_error_t error;
    zip_error_init(&error);
    zip_source_t* target = zip_source_buffer_create(nullptr, 0, 0, &error);
    zip_t* zip = zip_open_from_source(target, ZIP_TRUNCATE, &error);
    // The archive owns the source and gives up its reference in zip_close. This second reference
    // keeps the buffer alive, so the finished bytes can be read from it afterwards.
    zip_source_keep(target);
    fill(zip);
    // libzip writes the archive only now, so the size and the bytes are there to be read only
    // after this call.
    zip_close(zip);
    zip_stat_t stat;
    zip_source_stat(target, &stat);
    zip_source_open(target);
    Bytes out(static_cast<size_t>(stat.size));
    zip_source_read(target, out.data(), out.size());
    zip_source_close(target);
    // Gives back the reference kept above; the bytes are already copied to out.
    zip_source_free(target);
    return out;
}

// The data is copied because libzip reads it only in zip_close, when a temporary such as
// text(manifest) is long gone. The extra byte keeps malloc from being asked for 0 bytes, for which
// it may return null. Returns the entry's index, which the link case needs.
zip_int64_t addEntry(zip_t* zip, const char* name, const std::string& data) {
    // A copy libzip frees when the archive is closed.
    void* copy = std::malloc(data.size() + 1);
    std::memcpy(copy, data.data(), data.size());
    // The last argument, 1, makes libzip release the copy with free, so it has to come from
    // malloc.
    zip_source_t* s = zip_source_buffer(zip, copy, data.size(), 1);
    return zip_file_add(zip, name, s, ZIP_FL_ENC_UTF_8);
}

TEST_F(BadPackage, TheGoodOneReads) {
    EXPECT_EQ(errorOf(good_), "");
    // One item for each edit in SetUp: a map, an image, the codes and a sound. If this test fails,
    // the refusals below prove little, as their packages are all made from this one.
    EXPECT_EQ(readModPackage(good_, "good").manifest.items.size(), 4u);
}

TEST_F(BadPackage, ZipsThatAreNoPackageAreRefused) {
    // entry takes a vector it may change, hence the cast; here the data is only copied.
    const Bytes manifest = entry(const_cast<std::vector<ZipEntry>&>(entries_), kPackageManifestName);
    // Each package should fail for one reason. Half a zip has lost the directory at its end. Map
    // 1-07 has a proper name and the full 8192 bytes (4096 cells of 2 bytes), so only the missing
    // manifest line is left to object to. Erasing the third entry leaves its line in the manifest
    // with nothing behind it.
    const struct {
        const char* what;
        Bytes package;
        const char* expected;
    } cases[] = {
        {"no zip", bytes("not a zip at all"), "this is no zip archive"},
        {"cut short", Bytes(good_.begin(), good_.begin() + static_cast<long>(good_.size() / 2)), "this is no zip archive, or one cut short"},
        {"..", rewritten([](auto& e) { e.push_back({"maps/../../etc/passwd", bytes("x")}); }), "leads out of the package"},
        {"absolute", rewritten([](auto& e) { e.push_back({"/etc/passwd", bytes("x")}); }), "an absolute path"},
        {"backslash", rewritten([](auto& e) { e.push_back({"maps\\Map 1-00.bin", bytes("x")}); }), "backslash"},
        {"stray entry", rewritten([](auto& e) { e.push_back({"readme.txt", bytes("hello")}); }), "is no entry of a mod package"},
        {"unnamed entry", rewritten([](auto& e) { e.push_back({"maps/Map 1-07.bin", Bytes(8192, 0)}); }), "is named by no item"},
        {"no manifest", rewritten([](auto& e) { e.erase(e.begin()); }), "holds no manifest.txt"},
        {"missing entry", rewritten([](auto& e) { e.erase(e.begin() + 2); }), "the package has no entry"},
        {"map too long", rewritten([](auto& e) { e.push_back({"maps/Map 1-09.bin", Bytes(100000, 0)}); }),
         "inflates to 100000 bytes; an entry of its kind holds at most 8192"},
        {"link", zipWith([&](zip_t* z) {
             // A real manifest goes in first, so that the package is not refused for lacking one.
             addEntry(z, kPackageManifestName, text(manifest));
             const zip_int64_t i = addEntry(z, "maps/Map 1-00.bin", "/etc/passwd");
             // For an entry marked as made on Unix, the upper 16 bits of the attributes are the
             // file mode. S_IFLNK there makes it a symbolic link, and the entry's data is then the
             // path it points to.
             zip_file_set_external_attributes(z, static_cast<zip_uint64_t>(i), 0, ZIP_OPSYS_UNIX, (S_IFLNK | 0777u) << 16);
         }),
         "is a link"},
        {"folder", zipWith([&](zip_t* z) {
             addEntry(z, kPackageManifestName, text(manifest));
             zip_dir_add(z, "maps", 0);
         }),
         "is a folder"},
    };
    for (const auto& c : cases) {
        const std::string error = errorOf(c.package);
        EXPECT_NE(error.find(c.expected), std::string::npos) << c.what << ": " << error;
        // rfind from position 0 gives 0 only if the text begins with the package's name.
        EXPECT_EQ(error.rfind("bad.gfmod", 0), 0u) << c.what << ": " << error;
    }
}

TEST_F(BadPackage, ADuplicateEntryIsRefused) {
    // Two entries of names of one length, the second renamed to the first in every header.
    Bytes package = rewritten([](auto& e) { e.push_back({"maps/Map 1-0X.bin", Bytes(8192, 1)}); });
    // Both names have 17 characters, so the name lengths and offsets in the headers still hold
    // after the change.
    const std::string from = "maps/Map 1-0X.bin", to = "maps/Map 1-00.bin";
    // The name stands in the entry's local header and again in the central directory, and both are
    // replaced. copy returns the position after the name written, where the next search goes on.
    // The zip's checksum covers the data only, so it still fits.
    for (auto it = package.begin(); (it = std::search(it, package.end(), from.begin(), from.end())) != package.end();)
        it = std::copy(to.begin(), to.end(), it);
    const std::string error = errorOf(package);
    EXPECT_NE(error.find("bad.gfmod: an entry name is given twice"), std::string::npos) << error;
}

TEST_F(BadPackage, AnEntryThatInflatesPastItsDeclaredSizeStopsThere) {
    // The map's declared size made 100 in its local and central headers; its bytes inflate to 8192.
    Bytes package = good_;
    const std::string name = "maps/Map 1-00.bin";
    // 46 bytes is the fixed part of a central header, the longer of the two kinds, so the bytes
    // looked at below lie inside the package.
    for (size_t at = 0; at + 46 < package.size(); ++at) {
        // The signatures are "PK" 3 4 for a local header and "PK" 1 2 for one in the central
        // directory.
        const bool local = package[at] == 0x50 && package[at + 1] == 0x4B && package[at + 2] == 3 && package[at + 3] == 4;
        const bool central = package[at] == 0x50 && package[at + 1] == 0x4B && package[at + 2] == 1 && package[at + 3] == 2;
        // The name follows the fixed part: 30 bytes in a local header, 46 in a central one.
        const size_t nameAt = local ? at + 30 : at + 46;
        // The length has to be tested before the names are compared, or equal could read past the
        // end. Signature bytes that turn up by chance in compressed data are passed over too, as
        // the map's name does not follow them.
        if ((!local && !central) || nameAt + name.size() > package.size() ||
            !std::equal(name.begin(), name.end(), package.begin() + static_cast<long>(nameAt)))
            continue;
        // The inflated size is four bytes, the lowest first, at 22 or 24: 8192 is 00 20 00 00 and
        // becomes 64 00 00 00. The loop changes it in both headers, so they agree with each other
        // and only the data gives the lie away.
        const size_t sizeAt = local ? at + 22 : at + 24;
        package[sizeAt] = 100;
        package[sizeAt + 1] = package[sizeAt + 2] = package[sizeAt + 3] = 0;
    }
    const std::string error = errorOf(package);
    EXPECT_EQ(error, "bad.gfmod: entry \"maps/Map 1-00.bin\" inflates to more bytes than the 100 it declares.");
}

// 60000 is 0xEA60, stored as 60 EA. The directory holds 0 bytes, so there is nothing to count: the
// number in the message can only come from the end record.
TEST(ZipLimitsTest, TheEntryCountTheDirectoryDeclaresIsRefusedBeforeTheDirectoryIsRead) {
    // The end record of a zip alone: signature, disks 0 and 0, 60000 entries here and in all, a
    // directory of 0 bytes at 0, no comment.
    const Bytes zip = {0x50, 0x4B, 5, 6, 0, 0, 0, 0, 0x60, 0xEA, 0x60, 0xEA, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0};
    try {
        (void)readZip(zip, "z", {100, 1000, [](const std::string&) { return uint64_t{10}; }});
        // Reached only if readZip accepts the zip, which must not pass unnoticed.
        FAIL() << "read";
    } catch (const RuntimeError& e) {
        EXPECT_EQ(e.description(), "z: 60000 entries, more than a package holds (100).");
    }
}

TEST(ZipLimitsTest, TheEntriesAndBytesInAllAreBoundedBeforeAnythingIsInflated) {
    const Bytes zip = writeZip({{"a", Bytes(600, 1)}, {"b", Bytes(600, 2)}});
    // Allows 1000 bytes an entry, more than the 600 of either, so the limit per entry plays no
    // part here.
    auto any = [](const std::string&) { return uint64_t{1000}; };
    // A package that meets both limits exactly, 2 entries and 1200 bytes, is still read.
    EXPECT_EQ(readZip(zip, "z", {2, 1200, any}).size(), 2u);
    auto errorOfRead = [&](const ZipLimits& limits) {
        try {
            (void)readZip(zip, "z", limits);
        } catch (const RuntimeError& e) {
            return e.description();
        }
        // An empty text when the zip reads: find then gives npos and the expectations below fail.
        return std::string();
    };
    EXPECT_NE(errorOfRead({2, 1000, any}).find("more than 1000 bytes in all"), std::string::npos);
    // 5000 bytes are plenty for 1200, so the count alone is refused here, as the bytes alone are
    // above.
    EXPECT_NE(errorOfRead({1, 5000, any}).find("2 entries, more than a package holds (1)"), std::string::npos);
}

TEST_F(BadPackage, AManifestThatIsWrongIsRefused) {
    // Fields are parted by tabs. The + 1 in the erase and substr lengths takes in the line break,
    // so whole lines are removed or repeated. The appended map-count for episode 2 is well formed,
    // but the package changes episode 1 only and so lists no MAP.2.
    const struct {
        const char* what;
        std::function<void(std::string&)> change;
        const char* expected;
    } cases[] = {
        {"unknown version", [](std::string& t) { t.replace(0, t.find('\n'), "gloamfell-mod-package 7"); },
         "version \"7\" of the format is unknown"},
        {"no header", [](std::string& t) { t = "hello\n" + t; }, "this is no mod package manifest"},
        {"missing author", [](std::string& t) { t.erase(t.find("author\t"), t.find('\n', t.find("author\t")) + 1 - t.find("author\t")); },
         "has no \"author\" line"},
        {"unknown line", [](std::string& t) { t += "colour\t1\n"; }, "\"colour\" is no line"},
        {"bad hash", [](std::string& t) { t += "sound\t9\tnone\tabc\n"; }, "is no SHA-256"},
        {"item twice", [](std::string& t) { t += t.substr(t.find("map\t1\t0\t"), t.find('\n', t.find("map\t1\t0\t")) + 1 - t.find("map\t1\t0\t")); },
         "map 0 of MAP.1 is given twice"},
        {"episode out of range", [](std::string& t) { t += "map-count\t4\t1\t2\n"; }, "the episode 4 is outside 1 to 3"},
        {"file not listed", [](std::string& t) { t += "map-count\t2\t3\t4\n"; }, "which no file line lists"},
    };
    for (const auto& c : cases) {
        // The entries stay those of the good package, so the fault lies in the manifest's text
        // alone.
        const std::string error = errorOf(rewritten([&](auto& e) { editManifest(e, c.change); }));
        EXPECT_NE(error.find(c.expected), std::string::npos) << c.what << ": " << error;
    }
}

TEST_F(BadPackage, EntriesThatAreNotWhatTheirLinesSayAreRefused) {
    Palette palette{};
    const std::string image = packageImageEntry(1, 1, 1);
    const std::string sound = packageSoundEntry(5, SoundKind::Voice);
    // A flipped bit leaves an entry's length as it was, so only the hash can tell. The replaced
    // images and the MIDI song are sound files of their own, and the message expected there names
    // the mismatch with the line instead of a hash.
    const struct {
        const char* what;
        std::function<void(std::vector<ZipEntry>&)> change;
        const char* expected;
    } cases[] = {
        {"map changed", [](auto& e) { entry(e, packageMapEntry(1, 0))[9] ^= 1; }, "its SHA-256 differs"},
        {"codes changed", [](auto& e) { entry(e, packageCodesEntry(1, 1))[20] ^= 1; }, "its SHA-256 differs"},
        {"image wrong size", [&](auto& e) { entry(e, image) = pngFile(IndexedImage{9, 9, Bytes(81, 1)}, palette); },
         "is 9 x 9 pixels; line"},
        {"image not indexed", [&](auto& e) {
             // 16 pixels for a 4 x 4 picture: a proper PNG, but with colours in place of palette
             // indexes.
             std::vector<Colour> rgb(16, 0xFF102030u);
             entry(e, image) = encodeRgbPng(4, 4, rgb.data());
         },
         "is no indexed PNG"},
        {"image no png", [&](auto& e) { entry(e, image) = bytes("GIF89a"); }, "this is no PNG file"},
        {"sound of another kind", [&](auto& e) { entry(e, sound) = demo::makeMidiMelody(); }, "is named as a voice but holds a MIDI song"},
        {"sound changed", [&](auto& e) { entry(e, sound).back() ^= 1; }, "its SHA-256 differs"},
    };
    for (const auto& c : cases) {
        const std::string error = errorOf(rewritten(c.change));
        EXPECT_NE(error.find(c.expected), std::string::npos) << c.what << ": " << error;
    }
}

TEST(PackageManifestTest, WritesAndReadsBackEveryLine) {
    PackageManifest m;
    // A tab, a line break and a backslash in the title would split or garble its line if they were
    // written as they are.
    m.title = "Tabs\tand\nlines \\ too";
    m.author = "me";
    m.program = "1.0.0";
    // 64 hex digits are the 256 bits of a SHA-256.
    const std::string hash(64, 'a'), other(64, 'b');
    m.files.push_back({"MAP.1", 25090, hash, 0});
    m.files.push_back({"IMG.1", 1000, other, 0});
    // The counts and items belong together. Numbers start at 0, so raising the maps from 2 to 3
    // adds map 2, and raising group 8's images from 1 to 2 adds image 1. Both are new, hence
    // kNoItem as their before.
    ModItem count;
    count.kind = ModItemKind::MapCount;
    count.episode = 1;
    count.countBefore = 2;
    count.countAfter = 3;
    ModItem map;
    map.kind = ModItemKind::Map;
    map.episode = 1;
    map.number = 2;
    map.before = kNoItem;
    map.after = hash;
    ModItem imageCount;
    imageCount.kind = ModItemKind::ImageCount;
    imageCount.episode = 1;
    imageCount.number = 8;
    imageCount.countBefore = 1;
    imageCount.countAfter = 2;
    ModItem image;
    image.kind = ModItemKind::Image;
    image.episode = 1;
    image.number = 8;
    image.image = 1;
    image.before = kNoItem;
    image.after = other;
    image.width = 3;
    image.height = 4;
    // A negative value, to see that the sign survives writing and reading.
    image.extra1 = -5;
    image.extra2 = 6;
    m.items = {count, map, imageCount, image};
    const std::string text = writePackageManifest(m);
    const PackageManifest back = readPackageManifest(text, "m");
    EXPECT_EQ(back.title, m.title);
    ASSERT_EQ(back.items.size(), 4u);
    EXPECT_EQ(back.items[3].extra1, -5);
    EXPECT_EQ(back.items[3].height, 4);
    // Writing the manifest again and comparing the text covers the fields not compared one by one
    // above.
    EXPECT_EQ(writePackageManifest(back), text);
    // An image count that adds an image the package does not give, and a new map with no count.
    m.items = {imageCount};
    // The count goes from 1 to 2, but no item gives image 1.
    EXPECT_THROW((void)readPackageManifest(writePackageManifest(m), "m"), RuntimeError);
    m.items = {map};
    // Map 2 is new, but no item raises the map count to 3.
    EXPECT_THROW((void)readPackageManifest(writePackageManifest(m), "m"), RuntimeError);
}

}  // namespace
}  // namespace gf
