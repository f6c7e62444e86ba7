// Tests of Export All with options: PNG files against the bitmaps, thread counts, the order of
// errors, progress reports and stopping between files.
#include "export/ExportAll.h"
#include "export/ExportEngine.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <atomic>
#include <chrono>
#include <filesystem>
#include <map>
#include <optional>
#include <set>
#include <stdexcept>
#include <thread>

#include "demo/ArchiveBuilder.h"
#include "fixtures/FolderListing.h"
#include "fixtures/GameFixture.h"
#include "fixtures/PngReading.h"
#include "fixtures/RaisedError.h"
#include "fixtures/TempDir.h"
#include "gamedata/GameFolder.h"
#include "gamedata/ImageArchive.h"
#include "gamedata/PaletteFiles.h"
#include "gamedata/SoundArchive.h"
#include "picture/BitmapFile.h"

namespace gf::test {
namespace {

// Runs the exports against game folders built in temporary directories and compares the files that
// come out with the fixture's pixels, colours and names. LoadedGame and LargeGame write such a
// folder first and then load a game and an episode from it, so a test can alter the loaded data in
// memory or read the same images again. Most image tests set one option, run the export and list
// the output folder. Later tests hand runExport small lists of their own, which makes streaming,
// failures and list order visible without any game data.
struct LoadedGame {
    TempDir dir;
    Game game;
    Episode episode;
    LoadedGame() {
        writeGameFolder(dir);
        game = fixtureGame(dir);
        episode = fixtureEpisode(dir, 1);
    }
};

// The fixture's images in list order: group, image.
const std::vector<std::pair<int, int>> kListed = {{1, 0}, {1, 1}, {5, 0}, {7, 0}, {7, 1}, {7, 2}};

// Formats the names itself and does not call pictureFileName, so a wrong name from the exporter
// shows up as a difference. Images count from zero in kListed and from one in the name: {7, 2}
// with ".png" gives "Picture 1-007-03.png".
std::set<std::string> listedNames(const char* extension) {
    std::set<std::string> names;
    for (const auto& [g, k] : kListed) {
        char name[40];
        std::snprintf(name, sizeof name, "Picture 1-%03d-%02d%s", g, k + 1, extension);
        names.insert(name);
    }
    return names;
}

// What an 8-bit bitmap file holds, read by its documented layout: the colour table (blue, green,
// red, 0 per entry at 54) and the rows, bottom-up and padded to four bytes, from 1078 on.
struct BitmapContent {
    int width = 0, height = 0;
    std::vector<std::array<uint8_t, 3>> rgb;  // red, green, blue per entry
    // Holds width * height bytes without the padding of the rows, so it compares directly with the
    // rows of a decoded PNG.
    Bytes indices;                            // top row first
};

// Expects a complete file with a 256-entry colour table and a positive height, since b is indexed
// without a check of its length.
BitmapContent readBitmap(const Bytes& b) {
    // Joins four bytes with the lowest first: 0, 1, 0, 0 gives 256.
    auto u32 = [&](size_t at) { return static_cast<uint32_t>(b[at] | b[at + 1] << 8 | b[at + 2] << 16 | b[at + 3] << 24); };
    BitmapContent c;
    c.width = static_cast<int>(u32(18));
    c.height = static_cast<int>(u32(22));
    // Each entry starts with blue, so red is its third byte: entry 1 begins at 58 and its red is
    // at 60.
    for (size_t i = 0; i < 256; ++i) c.rgb.push_back({b[54 + 4 * i + 2], b[54 + 4 * i + 1], b[54 + 4 * i]});
    // Rounds the width up to a multiple of four, the length of a row in the file: 15 becomes 16
    // and 32 stays 32.
    const size_t row = (static_cast<size_t>(c.width) + 3) / 4 * 4;
    // Row 0 of the picture is the last one in the file. With a width of 15 and a height of 18 it
    // starts at 1078 + 16 * 17 = 1350, and the padding byte at its end is not copied.
    for (int y = 0; y < c.height; ++y)
        for (int x = 0; x < c.width; ++x) c.indices.push_back(b[1078 + row * static_cast<size_t>(c.height - 1 - y) + x]);
    return c;
}

// Only the end of the name decides, in either case of letters, and whatever does not end in ".png"
// is a bitmap. So "a.png.bmp", "a.pngx" and a folder called "dir.png" must not be taken for PNG.
TEST(ImageFormats, FormatOfAFileNameAndTheNamesOfExports) {
    struct Case {
        const char* name;
        ImageFormat format;
    };
    const Case cases[] = {
        {"a.png", ImageFormat::Png},     {"Picture 1-007-01.PNG", ImageFormat::Png},
        {"x.pNg", ImageFormat::Png},     {".png", ImageFormat::Png},
        {"a.bmp", ImageFormat::Bmp},     {"a.png.bmp", ImageFormat::Bmp},
        {"a.pngx", ImageFormat::Bmp},    {"png", ImageFormat::Bmp},
        {"", ImageFormat::Bmp},          {"dir.png/a", ImageFormat::Bmp},
    };
    for (const Case& c : cases) EXPECT_EQ(imageFormatOfFile(c.name), c.format) << c.name;
    // The image number goes in from zero and comes out from one, so 2 becomes 03. Leaving the
    // format out gives a bitmap name, as the last of the three checks shows.
    EXPECT_EQ(pictureFileName(1, 7, 2, ImageFormat::Png), "Picture 1-007-03.png");
    EXPECT_EQ(pictureFileName(3, 511, 254, ImageFormat::Bmp), "Picture 3-511-255.bmp");
    EXPECT_EQ(pictureFileName(2, 15, 0), "Picture 2-015-01.bmp");
}

// Every index value once, and a width that pads the bitmap's rows.
TEST(ImageFormats, PngKeepsEveryIndexAndThePaletteInGameOrder) {
    IndexedImage image;
    image.width = 15;
    image.height = 18;  // 270 pixels: all 256 values and then some again
    // 7 has no factor in common with 256, so the first 256 pixels are all different: pixel 36 is
    // 252 and pixel 37 wraps to 3. The remaining 14 repeat the start of the sequence.
    for (int i = 0; i < image.width * image.height; ++i) image.pixels.push_back(static_cast<uint8_t>((i * 7) % 256));
    Palette palette{};
    // The channels follow different rules, so swapping two of them cannot go unnoticed: entry 1 is
    // blue 13, green 254, red 91.
    for (size_t i = 0; i < 256; ++i)  // blue, green, red, 0; no two alike, not sorted
        palette[i] = {static_cast<uint8_t>(i * 13), static_cast<uint8_t>(255 - i), static_cast<uint8_t>(i ^ 0x5A), 0};

    const DecodedPng png = decodePng(imageFile(image, palette, ImageFormat::Png));
    ASSERT_TRUE(png.ok);
    EXPECT_EQ(png.colourType, PNG_COLOR_TYPE_PALETTE);
    EXPECT_EQ(png.bitDepth, 8);
    EXPECT_EQ(png.width, 15u);
    EXPECT_EQ(png.height, 18u);
    // The indices must come back as they went in. An encoder that sorted or shortened the palette
    // could still show the right picture but would fail here.
    EXPECT_EQ(png.rows, image.pixels);
    ASSERT_EQ(png.palette.size(), 256u);
    for (size_t i = 0; i < 256; ++i) {
        // Palette entries hold blue first and red third, the reverse of the PNG's order, hence the
        // index 2 for red and 0 for blue.
        EXPECT_EQ(png.palette[i].red, palette[i][2]) << i;
        EXPECT_EQ(png.palette[i].green, palette[i][1]) << i;
        EXPECT_EQ(png.palette[i].blue, palette[i][0]) << i;
    }
    EXPECT_EQ(imageFile(image, palette, ImageFormat::Bmp), bitmapFile(image, palette));
    // Leaves 269 pixels for an image that claims 15 * 18 = 270. The PNG must then be refused with
    // BadValue.
    image.pixels.pop_back();
    EXPECT_EQ(raisedBy([&] { imageFile(image, palette, ImageFormat::Png); })->kind(), ErrorKind::BadValue);
}

// The PNG and the bitmap of the same image hold the same indices and the same 256 colours.
TEST(ExportAllImagesWithOptions, PngFilesMatchTheBitmapsOfTheSameImages) {
    LoadedGame fixture;
    TempDir bmp, png;
    ExportAllOptions options;
    // The options are still at their defaults here, and the default format is the bitmap, as the
    // ".bmp" names checked below show.
    EXPECT_EQ(exportAllImages(fixture.game, fixture.episode, bmp.path(), options).written, kListed.size());
    options.format = ImageFormat::Png;
    EXPECT_EQ(exportAllImages(fixture.game, fixture.episode, png.path(), options).written, kListed.size());
    EXPECT_EQ(namesIn(bmp.path()), listedNames(".bmp"));
    EXPECT_EQ(namesIn(png.path()), listedNames(".png"));
    for (const auto& [g, k] : kListed) {
        const std::string name = pictureFileName(1, g, k);
        const BitmapContent bitmap = readBitmap(bmp.read(name));
        const DecodedPng decoded = decodePng(png.read(pictureFileName(1, g, k, ImageFormat::Png)));
        ASSERT_TRUE(decoded.ok) << name;
        EXPECT_EQ(static_cast<int>(decoded.width), bitmap.width) << name;
        EXPECT_EQ(static_cast<int>(decoded.height), bitmap.height) << name;
        EXPECT_EQ(decoded.rows, bitmap.indices) << name;
        // Both files are also held against the fixture's own pixels, because a mistake made alike
        // in the two formats would pass the comparison between them.
        EXPECT_EQ(decoded.rows, fixtureImage(1, g, k).pixels) << name;
        ASSERT_EQ(decoded.palette.size(), 256u) << name;
        for (size_t i = 0; i < 256; ++i) {
            const demo::Rgb colour = fixtureColour(static_cast<int>(i));
            // readBitmap has already put red first, so the entry compares with the fixture's
            // colour in the same order.
            EXPECT_EQ(bitmap.rgb[i], (std::array<uint8_t, 3>{colour[0], colour[1], colour[2]})) << name << " " << i;
            EXPECT_EQ(decoded.palette[i].red, colour[0]) << name << " " << i;
            EXPECT_EQ(decoded.palette[i].green, colour[1]) << name << " " << i;
            EXPECT_EQ(decoded.palette[i].blue, colour[2]) << name << " " << i;
        }
    }
}

// The thread count may change the speed of a run but not its files or its counts. The value 64 is
// far above the six images, so most of those threads would have nothing to do, and 0 has to give
// the same result as any explicit count.
TEST(ExportAllImagesWithOptions, AnyNumberOfThreadsWritesTheSameFiles) {
    LoadedGame fixture;
    for (unsigned threads : {1u, 2u, 3u, 64u, 0u}) {
        // Each count gets an empty folder, or files left by the count before could hide ones that
        // this run failed to write.
        TempDir out;
        ExportAllOptions options;
        options.threads = threads;
        const ExportAllResult result = exportAllImages(fixture.game, fixture.episode, out.path(), options);
        EXPECT_EQ(result.written, kListed.size()) << threads;
        EXPECT_EQ(result.total, kListed.size()) << threads;
        EXPECT_FALSE(result.cancelled);
        EXPECT_EQ(namesIn(out.path()), listedNames(".bmp")) << threads;
        for (const auto& [g, k] : kListed) {
            // Builds the whole expected file from the fixture's pixels and the loaded palette, so
            // headers and colour table are compared as well as the indices.
            IndexedImage expected;
            const demo::ImageSpec spec = fixtureImage(1, g, k);
            expected.width = spec.width;
            expected.height = spec.height;
            expected.pixels = spec.pixels;
            EXPECT_EQ(out.read(pictureFileName(1, g, k)), bitmapFile(expected, fixture.game.palette)) << threads;
        }
    }
}

// With several bad images the first in list order is the one reported, whichever thread met it
// first; on one thread nothing after it is written.
TEST(ExportAllImagesWithOptions, TheFirstFailingItemInListOrderIsReported) {
    for (unsigned threads : {1u, 4u, 0u}) {
        // Loaded anew for each count because the lines below damage the episode. Only the copy in
        // memory changes; the archive on disk stays intact.
        LoadedGame fixture;
        fixture.episode.groups[5].images[0].width = 0;                  // error 9
        fixture.episode.groups[7].images[1].dataOffset = 0x7FFFFF00;    // error 62
        // The list runs (1, 0), (1, 1), (5, 0), (7, 0), (7, 1), (7, 2), so this image fails before
        // the other two although it is damaged last here. The run must report its 62 and not the 9
        // of group 5.
        fixture.episode.groups[1].images[1].dataOffset = 0x7FFFFF00;    // error 62, first in the list
        TempDir out;
        ExportAllOptions options;
        options.threads = threads;
        const std::optional<RuntimeError> e = raisedBy([&] { exportAllImages(fixture.game, fixture.episode, out.path(), options); });
        ASSERT_TRUE(e.has_value()) << threads;
        EXPECT_EQ(errorNumber(*e), 62) << threads;
        // The message counts images from zero, while the file name counts from one: this is the
        // image that would have become "Picture 1-001-02.bmp".
        EXPECT_NE(e->description().find("group 1, image 1"), std::string::npos) << e->description();
        const std::set<std::string> names = namesIn(out.path());
        // The image before the failing one must be there with any thread count. The intact images
        // of group 7 are left unchecked for several threads, since another worker may or may not
        // have written them.
        EXPECT_EQ(names.count("Picture 1-001-01.bmp"), 1u) << threads;
        EXPECT_EQ(names.count("Picture 1-001-02.bmp"), 0u) << threads;
        EXPECT_EQ(names.count("Picture 1-005-01.bmp"), 0u) << threads;
        if (threads == 1) {
            EXPECT_EQ(names, (std::set<std::string>{"Picture 1-001-01.bmp"}));
        }
        // A leading dot marks the exporter's temporary files, and none may remain after a failure.
        for (const std::string& name : names) EXPECT_NE(name[0], '.') << name;
    }
}

// The fixture folder with the large IMG.1, loaded.
struct LargeGame {
    TempDir dir;
    Game game;
    Episode episode;
    LargeGame() {
        writeGameFolder(dir);
        // Has to come after writeGameFolder, which would otherwise put the small archive back, and
        // before the episode is loaded, so that the loaded group data describes the large file.
        dir.write("IMG.1", demo::buildImageArchive(largeGroups()));
        game = fixtureGame(dir);
        episode = fixtureEpisode(dir, 1);
    }
};

TEST(ExportAllImagesWithOptions, ProgressCountsEveryFileOnceOnTheCallingThread) {
    LargeGame fixture;
    TempDir out;
    std::vector<ExportProgress> reports;
    const std::thread::id caller = std::this_thread::get_id();
    bool otherThread = false;
    ExportAllOptions options;
    // Neither variable is guarded by a lock, since each call is expected on the thread that
    // started the export. otherThread stays true once a call has come from elsewhere.
    options.progress = [&](const ExportProgress& p) {
        otherThread = otherThread || std::this_thread::get_id() != caller;
        reports.push_back(p);
        return true;
    };
    const ExportAllResult result = exportAllImages(fixture.game, fixture.episode, out.path(), options);
    EXPECT_FALSE(otherThread);
    EXPECT_EQ(result.written, kLargeGroupsImageCount);
    EXPECT_FALSE(result.cancelled);
    // One report with 0 done comes before the first file and one follows each file, hence the
    // extra one. It is an ASSERT because reports[0] is read next.
    ASSERT_EQ(reports.size(), kLargeGroupsImageCount + 1);
    EXPECT_EQ(reports[0].done, 0u);
    EXPECT_EQ(reports[0].fileName, "");
    std::set<std::string> named;
    for (size_t i = 0; i < reports.size(); ++i) {
        // The count must rise by exactly one from report to report, whatever the order in which
        // the workers finish.
        EXPECT_EQ(reports[i].done, i);
        EXPECT_EQ(reports[i].total, kLargeGroupsImageCount);
        // Report 0 has no file name and stays out of the set. With the size check below, a name
        // told twice or left out is noticed.
        if (i > 0) named.insert(reports[i].fileName);
    }
    EXPECT_EQ(named, namesIn(out.path()));
    EXPECT_EQ(named.size(), kLargeGroupsImageCount);
}

TEST(ExportAllImagesWithOptions, StoppingEndsBetweenFilesLeavingOnlyWholeFiles) {
    for (size_t stopAfter : {0u, 1u, 5u}) {
        LargeGame fixture;
        TempDir out;
        ExportAllOptions options;
        size_t calls = 0;
        // Answers true while fewer than stopAfter files are done. With 5, the reports for 0 to 4
        // let the run go on and the one for 5 ends it, which makes 6 calls.
        options.progress = [&](const ExportProgress& p) {
            ++calls;
            return p.done < stopAfter;
        };
        const ExportAllResult result = exportAllImages(fixture.game, fixture.episode, out.path(), options);
        EXPECT_TRUE(result.cancelled) << stopAfter;
        EXPECT_EQ(calls, stopAfter + 1) << "no report after the stop";
        // May exceed stopAfter, since other workers can finish files before the stop reaches them.
        // The next check makes sure that the run did end early.
        EXPECT_GE(result.written, stopAfter);
        EXPECT_LT(result.written, kLargeGroupsImageCount) << stopAfter;
        const std::set<std::string> names = namesIn(out.path());
        EXPECT_EQ(names.size(), result.written) << stopAfter;
        for (const std::string& name : names) {
            ASSERT_EQ(name.rfind("Picture 1-", 0), 0u) << name;  // no temporary file
            // Takes the numbers from their fixed places: "Picture 1-050-08.bmp" has "050" at 10
            // and "08" at 14, giving group 50 and image 7.
            const int g = std::stoi(name.substr(10, 3)), k = std::stoi(name.substr(14, 2)) - 1;
            const Bytes file = out.read(name);
            // One byte per pixel for 32 by 16 pixels is 512 bytes. Both sides are multiples of
            // four, so no padding is added, and a file cut short fails here.
            ASSERT_EQ(file.size(), kBmpHeaderSize + 32u * 16u) << name;
            // The last byte ties the content to the name, so a file holding another group's image
            // is likely to be caught. The value wraps at 256: group 50, image 7 gives 407, which
            // is stored as 151.
            EXPECT_EQ(file.back(), static_cast<uint8_t>(g * 8 + k)) << name;
        }
    }
}

// An exception thrown by the progress function has to reach the caller of the export, and the
// workers must still leave no temporary file behind.
TEST(ExportAllImagesWithOptions, AReportThatRaisesEndsTheRunWithItsError) {
    LargeGame fixture;
    TempDir out;
    ExportAllOptions options;
    options.progress = [](const ExportProgress& p) {
        if (p.done == 3) throw std::runtime_error("report failed");
        return true;
    };
    EXPECT_THROW(exportAllImages(fixture.game, fixture.episode, out.path(), options), std::runtime_error);
    for (const std::string& name : namesIn(out.path())) EXPECT_NE(name[0], '.') << name;
}

TEST(ExportAllStatus, SaysHowManyFilesWentIntoWhichFolder) {
    struct Case {
        // Filled in the order written, total, cancelled. The choice between "file" and "files"
        // follows the total, so a cancelled run of a single file reads "0 of 1 file".
        ExportAllResult result;
        const char* expected;
    };
    const Case cases[] = {
        {{6, 6, false}, "6 files written to /out"},
        {{1, 1, false}, "1 file written to /out"},
        {{0, 0, false}, "0 files written to /out"},
        {{2, 6, true}, "Export All cancelled: 2 of 6 files written to /out"},
        {{0, 1, true}, "Export All cancelled: 0 of 1 file written to /out"},
    };
    for (const Case& c : cases) EXPECT_EQ(exportAllStatusText(c.result, "/out"), c.expected);
}

TEST(ExportAllSoundsWithOptions, ReportsAndStopsLikeTheImages) {
    LoadedGame fixture;
    TempDir all, stopped;
    std::vector<std::string> names;
    ExportAllOptions options;
    options.progress = [&](const ExportProgress& p) {
        names.push_back(p.fileName);
        EXPECT_EQ(p.total, 4u);
        return true;
    };
    EXPECT_EQ(exportAllSounds(fixture.game, all.path(), options).written, 4u);
    // The names come in list order, bank first, then the song, then the voices, after the nameless
    // report that opens the run.
    EXPECT_EQ(names, (std::vector<std::string>{"", "Gloamfell.ibk", "Song 003.mid", "Sound 005.voc", "Sound 006.voc"}));

    // Files finished on other threads when the stop comes are written too, and counted.
    options.progress = [](const ExportProgress& p) { return p.done < 1; };
    const ExportAllResult result = exportAllSounds(fixture.game, stopped.path(), options);
    EXPECT_TRUE(result.cancelled);
    EXPECT_GE(result.written, 1u);
    const std::set<std::string> stoppedNames = namesIn(stopped.path());
    EXPECT_EQ(stoppedNames.size(), result.written);
    // The run stops at the report for the first file, and the bank is first in the list, so it is
    // the one file certain to be there.
    EXPECT_EQ(stoppedNames.count("Gloamfell.ibk"), 1u);
    // The complete run serves as the reference: a file from the stopped run must be equal to it
    // byte for byte.
    for (const std::string& name : stoppedNames) EXPECT_EQ(stopped.read(name), all.read(name)) << name;
}

// The cancel flag stops a run from another thread: whole files only, no temporary file, and the
// count written is what the folder holds.
TEST(ExportEngine, TheCancelFlagStopsTheRunLeavingOnlyWholeFiles) {
    LargeGame game;
    TempDir out;
    std::atomic<bool> cancel{false};
    ExportAllOptions options;
    // The options keep a pointer, so the flag has to live until the last run that uses them is
    // over.
    options.cancel = &cancel;
    options.progress = [&](const ExportProgress& p) {
        if (p.done == 20) cancel = true;  // as the window's Cancel does, from outside the reports
        return true;
    };
    const ExportAllResult result = exportAllImages(game.game, game.episode, out.path(), options);
    EXPECT_TRUE(result.cancelled);
    // Twenty files had been reported when the flag was set, and others may have been finished
    // meanwhile on other threads.
    EXPECT_GE(result.written, 20u);
    EXPECT_LT(result.written, kLargeGroupsImageCount);
    const std::set<std::string> names = namesIn(out.path());
    EXPECT_EQ(names.size(), result.written);
    for (const std::string& name : names) ASSERT_EQ(name.rfind("Picture 1-", 0), 0u) << name;

    // Set before the run: nothing is written at all.
    TempDir none;
    // The same options are used again, and nothing has set the flag back since the first run.
    const ExportAllResult early = exportAllImages(game.game, game.episode, none.path(), options);
    EXPECT_TRUE(early.cancelled);
    EXPECT_EQ(early.written, 0u);
    EXPECT_TRUE(namesIn(none.path()).empty());
}

// Items that stream their bytes in pieces are written as they come, and an item that fails half-way
// leaves nothing of itself: the items before it are all written (some after it, made meanwhile on
// other threads, may be too).
TEST(ExportEngine, StreamedItemsAreWrittenWholeAndAFailureHalfWayLeavesNothingOfIt) {
    // Forty items of ten pieces with 1000 bytes each, where piece k of item i is filled with i +
    // k. produce changes no member, so several workers can call it at once.
    class Pieces final : public ExportList {
    public:
        size_t size() const override { return 40; }
        std::string name(size_t i) const override { return "piece " + std::to_string(i); }
        void produce(size_t i, ByteSink& sink) const override {
            for (uint8_t k = 0; k < 10; ++k) {
                // By now five pieces, 5000 bytes, of item 25 have gone to the sink, so there is
                // something to clean up.
                if (i == 25 && k == 5) throw RuntimeError(ErrorKind::BadValue, "item 25 breaks");
                const Bytes piece(1000, static_cast<uint8_t>(i + k));
                sink.write(piece);
            }
        }
    } list;
    TempDir out;
    const auto error = raisedBy([&] { runExport(list, out.path(), {}); });
    ASSERT_TRUE(error.has_value());
    EXPECT_EQ(error->description(), "item 25 breaks");
    const std::set<std::string> names = namesIn(out.path());
    EXPECT_EQ(names.count("piece 25"), 0u);
    for (size_t i = 0; i < 40; ++i) {
        // Items after the failing one may be missing, but those that exist go through the same
        // checks. An item below 25 is never skipped, so a missing one shows up in the read.
        if (i >= 25 && names.count("piece " + std::to_string(i)) == 0) continue;
        const Bytes file = out.read("piece " + std::to_string(i));
        ASSERT_EQ(file.size(), 10000u) << i;
        // Looks at the first byte of each piece, which shows lost or swapped pieces: byte 4000 of
        // item 3 must be 7.
        for (size_t k = 0; k < 10; ++k) EXPECT_EQ(file[k * 1000], static_cast<uint8_t>(i + k)) << i;
    }
    EXPECT_GE(names.size(), 25u);
    for (const std::string& name : names) EXPECT_EQ(name.rfind("piece ", 0), 0u) << name;
}

// A list whose files take their names in list order: a failing item leaves no file of a later one,
// however far ahead the other workers got, and each item named is told of in list order.
TEST(ExportEngine, InListOrderAFailureLeavesNoLaterFileAndTheNamedAreToldInOrder) {
    class Ordered final : public ExportList {
    public:
        size_t size() const override { return 40; }
        std::string name(size_t i) const override { return "item " + std::to_string(i); }
        // This answer makes the difference from Pieces: files finished after the failing item may
        // not stay in the folder.
        bool namesInListOrder() const override { return true; }
        void produce(size_t i, ByteSink& sink) const override {
            // The failing item is slow, so that the workers after it finish theirs first.
            if (i == 12) {
                std::this_thread::sleep_for(std::chrono::milliseconds(100));
                throw RuntimeError(ErrorKind::BadValue, "item 12 breaks");
            }
            sink.write(Bytes(100, static_cast<uint8_t>(i)));
        }
        // Notes which items the run tells of and in what order. An item that was produced but
        // dropped because of the failure must not appear here.
        void written(size_t i) override { told.push_back(i); }
        std::vector<size_t> told;
    } list;
    TempDir out;
    ExportRunOptions options;
    // With eight workers the others can get well past item 12 while it sleeps, which creates the
    // later files that must not remain.
    options.threads = 8;
    const auto error = raisedBy([&] { runExport(list, out.path(), options); });
    ASSERT_TRUE(error.has_value());
    EXPECT_EQ(error->description(), "item 12 breaks");
    std::set<std::string> expected;
    std::vector<size_t> inOrder;
    // Items 0 to 11 come before the failure, so exactly these must be in the folder and be told
    // of, each once and in this order.
    for (size_t i = 0; i < 12; ++i) {
        expected.insert("item " + std::to_string(i));
        inOrder.push_back(i);
    }
    EXPECT_EQ(namesIn(out.path()), expected);
    EXPECT_EQ(list.told, inOrder);
    EXPECT_EQ(out.read("item 11"), Bytes(100, 11));
}

// A second run over the first run's files leaves every one it would write alike untouched and
// replaces whole only those that differ (here one made shorter and one with a changed last byte).
TEST(ExportEngine, OverAnEarlierRunOnlyTheFilesThatDifferAreReplaced) {
    LargeGame game;
    TempDir out;
    exportAllImages(game.game, game.episode, out.path(), {});
    const std::string cut = "Picture 1-003-02.bmp", touched = "Picture 1-050-08.bmp";
    const Bytes cutBytes = out.read(cut), touchedBytes = out.read(touched);
    Bytes changed = touchedBytes;
    // Flipping the lowest bit is certain to change the byte but keeps the file's length, so
    // comparing sizes alone would not find this file.
    changed.back() = static_cast<uint8_t>(changed.back() ^ 1);
    out.write(touched, changed);
    out.write(cut, Bytes(cutBytes.begin(), cutBytes.end() - 7));
    // A file's inode number tells whether it is still the same file: it stays when the file is
    // left alone and differs when another file has taken the name.
    std::map<std::string, ino_t> before;
    for (const std::string& name : namesIn(out.path())) {
        struct stat st {};
        ASSERT_EQ(::stat(out.file(name).c_str(), &st), 0);
        before[name] = st.st_ino;
    }
    const ExportAllResult result = exportAllImages(game.game, game.episode, out.path(), {});
    // Files found to be alike already count as written, so the total is the same as for an empty
    // folder.
    EXPECT_EQ(result.written, kLargeGroupsImageCount);
    EXPECT_EQ(out.read(cut), cutBytes);
    EXPECT_EQ(out.read(touched), touchedBytes);
    size_t kept = 0;
    for (const auto& [name, inode] : before) {
        struct stat st {};
        ASSERT_EQ(::stat(out.file(name).c_str(), &st), 0);
        // New inodes show that the two were replaced as a whole and not written into, which would
        // have kept the old number.
        if (name == cut || name == touched)
            EXPECT_NE(st.st_ino, inode) << name;
        else
            kept += st.st_ino == inode ? 1 : 0;
    }
    EXPECT_EQ(kept, kLargeGroupsImageCount - 2);
    EXPECT_EQ(namesIn(out.path()).size(), kLargeGroupsImageCount);
}

// Two runs into one folder at once, the second starting while the first replaces files: neither
// may fail, and every file ends up whole.
TEST(ExportEngine, TwoRunsIntoOneFolderAtOnceBothSucceed) {
    LargeGame game;
    TempDir out;
    exportAllImages(game.game, game.episode, out.path(), {});
    std::optional<RuntimeError> first, second;
    std::thread other([&] {
        // Stops at its first error, so a later successful run cannot overwrite it. Only this
        // thread touches second before the join, and only the main thread touches first.
        for (int run = 0; run < 5 && !second; ++run) second = raisedBy([&] { exportAllImages(game.game, game.episode, out.path(), {}); });
    });
    for (int run = 0; run < 5 && !first; ++run) first = raisedBy([&] { exportAllImages(game.game, game.episode, out.path(), {}); });
    // Must come before second is read, and before game and out, which the other thread uses by
    // reference, are destroyed.
    other.join();
    // The text after << is evaluated only when the check fails, so the empty optional is not
    // dereferenced on success.
    EXPECT_FALSE(first.has_value()) << first->description();
    EXPECT_FALSE(second.has_value()) << second->description();
    const std::set<std::string> names = namesIn(out.path());
    EXPECT_EQ(names.size(), kLargeGroupsImageCount);
    for (const std::string& name : names) ASSERT_EQ(name.rfind("Picture 1-", 0), 0u) << name;
}

}  // namespace
}  // namespace gf::test
