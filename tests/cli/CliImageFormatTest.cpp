// Tests of gloamfell-cli's image formats: export-image by the file's ending, export-all-images --format.
#include <gtest/gtest.h>
#include <png.h>

#include <filesystem>
#include <set>

#include "cli/CliRun.h"
#include "export/Export.h"
#include "fixtures/FolderListing.h"
#include "fixtures/GameFixture.h"
#include "gamedata/GameFolder.h"
#include "gamedata/ImageArchive.h"
#include "gamedata/PaletteFiles.h"
#include "picture/BitmapFile.h"

namespace gf::test {
namespace {

// The bitmap the fixture's image must give, built from its known pixels and colours.
Bytes fixtureBitmap(int episode, int group, int image) {
    const demo::ImageSpec spec = fixtureImage(episode, group, image);
    IndexedImage indexed{spec.width, spec.height, spec.pixels};
    Palette palette{};
    for (int i = 0; i < 256; ++i) {
        const demo::Rgb c = fixtureColour(i);
        // Colours come as red, green, blue, while the bitmap's palette wants blue, green, red and
        // a zero byte, so the order is turned round here; copied straight, red and blue would be
        // swapped.
        palette[static_cast<size_t>(i)] = {c[2], c[1], c[0], 0};
    }
    return bitmapFile(indexed, palette);
}

// Width, height and palette indices of an indexed PNG, through libpng's simplified reader asked for
// the colour-map form, which keeps the file's indices and gives its palette in order.
struct ColourMapped {
    bool ok = false;
    png_uint_32 width = 0, height = 0, colours = 0;
    Bytes indices;
    Bytes palette;  // red, green, blue per entry
};

// Reads in libpng's two steps: the header first, then, once the buffers are sized from it, the
// pixels. If either step fails ok is false, and after a failed first step the sizes stay zero and
// the vectors empty, so the tests assert ok before they use the contents.
ColourMapped readColourMapped(const Bytes& file) {
    ColourMapped out;
    png_image image{};
    image.version = PNG_IMAGE_VERSION;
    if (!png_image_begin_read_from_memory(&image, file.data(), file.size())) return out;
    // The format must be chosen before the size macros below, which work from it: one byte for
    // each pixel and three for each palette entry, so an 8 by 2 image with 256 colours gives 16
    // and 768 bytes.
    image.format = PNG_FORMAT_RGB_COLORMAP;
    out.width = image.width;
    out.height = image.height;
    out.colours = image.colormap_entries;
    out.indices.resize(PNG_IMAGE_SIZE(image));
    out.palette.resize(PNG_IMAGE_COLORMAP_SIZE(image));
    out.ok = png_image_finish_read(&image, nullptr, out.indices.data(), 0, out.palette.data()) != 0;
    return out;
}

TEST(CliImageFormats, ExportImageWritesPngWhenTheNameEndsInPng) {
    TempDir game, out;
    writeGameFolder(game, GameFolderOptions::allEpisodes());
    for (const char* name : {"a.png", "b.PNG", "c.Png"}) {
        ASSERT_EQ(runTool({"export-image", game.path(), "2", "7", "1", out.file(name)}).code, 0) << name;
        const ColourMapped png = readColourMapped(out.read(name));
        ASSERT_TRUE(png.ok) << name;
        EXPECT_EQ(png.width, 8u);
        EXPECT_EQ(png.height, 2u);
        // Sixteen pixels can name at most 16 colours, so 256 entries show that the palette is
        // written whole and not cut down to the colours in use.
        EXPECT_EQ(png.colours, 256u);
        EXPECT_EQ(png.indices, fixtureImage(2, 7, 1).pixels) << name;
        for (int i = 0; i < 256; ++i) {
            const demo::Rgb c = fixtureColour(i);
            EXPECT_EQ(png.palette[3 * static_cast<size_t>(i)], c[0]) << i;
            EXPECT_EQ(png.palette[3 * static_cast<size_t>(i) + 1], c[1]) << i;
            EXPECT_EQ(png.palette[3 * static_cast<size_t>(i) + 2], c[2]) << i;
        }
    }
    // Just the last ending counts, so e.png.bmp gives a bitmap, and a name with no ending does
    // too.
    for (const char* name : {"d.bmp", "e.png.bmp", "f"}) {
        ASSERT_EQ(runTool({"export-image", game.path(), "2", "7", "1", out.file(name)}).code, 0) << name;
        EXPECT_EQ(out.read(name), fixtureBitmap(2, 7, 1)) << name;
    }
}

TEST(CliImageFormats, ExportAllImagesFormatOption) {
    TempDir game;
    writeGameFolder(game);
    const std::set<std::string> bmpNames = {"Picture 1-001-01.bmp", "Picture 1-001-02.bmp", "Picture 1-005-01.bmp",
                                            "Picture 1-007-01.bmp", "Picture 1-007-02.bmp", "Picture 1-007-03.bmp"};
    // Group and image as the code counts them: images start at 0 here but at 1 in the file names,
    // so {5, 0} is Picture 1-005-01.
    const std::pair<int, int> images[] = {{1, 0}, {1, 1}, {5, 0}, {7, 0}, {7, 1}, {7, 2}};

    // The default and --format bmp, wherever the option stands, write today's bitmaps.
    for (const std::vector<std::string>& words :
         {std::vector<std::string>{}, {"--format", "bmp"}, {"FIRST", "--format", "bmp"}}) {
        TempDir out;
        std::vector<std::string> args = {"export-all-images", game.path(), "1", out.path()};
        // FIRST is a mark for this loop and is not passed on: the words after it go in behind the
        // command's name, giving export-all-images --format bmp GAME 1 FOLDER, while the other
        // cases put theirs at the end.
        if (!words.empty() && words[0] == "FIRST")
            args.insert(args.begin() + 1, words.begin() + 1, words.end());
        else
            args.insert(args.end(), words.begin(), words.end());
        ASSERT_EQ(runTool(args).code, 0) << words.size();
        EXPECT_EQ(namesIn(out.path()), bmpNames);
        for (const auto& [g, k] : images) EXPECT_EQ(out.read(pictureFileName(1, g, k)), fixtureBitmap(1, g, k));
    }

    TempDir png;
    ASSERT_EQ(runTool({"export-all-images", game.path(), "1", png.path(), "--format", "png"}).code, 0);
    std::set<std::string> pngNames;
    for (std::string name : bmpNames) pngNames.insert(name.replace(name.size() - 3, 3, "png"));
    EXPECT_EQ(namesIn(png.path()), pngNames);
    for (const auto& [g, k] : images) {
        const ColourMapped decoded = readColourMapped(png.read(pictureFileName(1, g, k, ImageFormat::Png)));
        ASSERT_TRUE(decoded.ok);
        EXPECT_EQ(decoded.indices, fixtureImage(1, g, k).pixels) << g << "/" << k;
    }
}

// A bad value is a run-time error of the command, as the tool's other options have it; a missing
// value or the option on another command is a usage mistake.
TEST(CliImageFormats, BadFormatOptions) {
    TempDir game, out;
    writeGameFolder(game);
    const std::string g = game.path();
    struct Case {
        std::vector<std::string> args;
        int code;
    };
    // The value must be in small letters, unlike a file's ending, so PNG is refused. Where the
    // folder is left out, --format and png are taken as the option and its value and do not fill
    // the gap.
    const Case cases[] = {
        {{"export-all-images", g, "1", out.path(), "--format", "gif"}, cli::kExitError},
        {{"export-all-images", g, "1", out.path(), "--format", "PNG"}, cli::kExitError},
        {{"export-all-images", g, "1", out.path(), "--format"}, cli::kExitUsage},
        {{"export-all-images", g, "1", "--format", "png"}, cli::kExitUsage},
        {{"export-all-images", g, "1", out.path(), "--format", "png", "--format", "bmp"}, cli::kExitUsage},
        {{"export-image", g, "1", "7", "0", out.file("a.png"), "--format", "png"}, cli::kExitUsage},
    };
    for (const Case& c : cases) {
        const CliResult r = runTool(c.args);
        EXPECT_EQ(r.code, c.code) << c.args.back();
        if (c.code == cli::kExitUsage) {
            EXPECT_NE(r.err.find("usage: gloamfell-cli"), std::string::npos) << r.err;
        } else {
            // rfind from position 0 finds the text just at the start, so this asks for a prefix.
            // The bad value stands last in these cases, which is why args.back() belongs in the
            // message.
            EXPECT_EQ(r.err.rfind("gloamfell-cli: error 9: --format " + c.args.back(), 0), 0u) << r.err;
        }
    }
    // The cases share one output folder, so a single look at the end shows that none of them left
    // a file.
    EXPECT_TRUE(namesIn(out.path()).empty());
    const std::string help = runTool({"--help"}).out;
    EXPECT_NE(help.find("export-all-images GAME EP FOLDER [--format png|bmp]"), std::string::npos);
    EXPECT_NE(help.find("--format png|bmp: "), std::string::npos);
}

}  // namespace
}  // namespace gf::test
