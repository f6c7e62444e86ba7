// The window's edits of images and sounds, saving them as a new game folder, reverting them, and
// the question of unsaved edits before the window leaves them.
#include <QAction>
#include <QLabel>
#include <QPlainTextEdit>
#include <QStatusBar>

#include <cstring>

#include "WindowFixture.h"
#include "audio/WavFile.h"
#include "export/Export.h"
#include "fixtures/FolderListing.h"
#include "picture/PngFile.h"

namespace gf::test {
namespace {

// The fixture's palette colour i: red i, green 255 - i, blue 7i mod 256.
Colour paletteColour(int i) { return rgb(i, 255 - i, (7 * i) % 256); }

// A 4 x 3 RGB picture: pixel k is palette colour 20 + k, exactly for even k, and one step of blue
// off it for odd k. Every other palette colour lies further off (its red differs), so an odd
// pixel's nearest is colour 20 + k all the same: 6 of the 12 pixels change colour.
constexpr int kPictureWidth = 4;
constexpr int kPictureHeight = 3;
Bytes offPalettePng() {
    std::vector<Colour> pixels;
    for (int k = 0; k < kPictureWidth * kPictureHeight; ++k)
        pixels.push_back(k % 2 == 0 ? paletteColour(20 + k) : rgb(20 + k, 255 - (20 + k), (7 * (20 + k)) % 256 + 1));
    return encodeRgbPng(kPictureWidth, kPictureHeight, pixels.data());
}
std::vector<uint8_t> offPaletteIndices() {
    std::vector<uint8_t> indices;
    for (int k = 0; k < kPictureWidth * kPictureHeight; ++k) indices.push_back(static_cast<uint8_t>(20 + k));
    return indices;
}

// A mono 8-bit wave file at 10000 Hz, a rate a voice's time constant holds exactly (256 - 100).
constexpr int kWavRate = 10000;
std::vector<uint8_t> wavSamples() {
    std::vector<uint8_t> samples;
    for (int k = 0; k < 500; ++k) samples.push_back(static_cast<uint8_t>(128 + ((k * 13) % 64) - 32));
    return samples;
}
Bytes wavFile() {
    const std::vector<uint8_t> samples = wavSamples();
    Bytes file = wavHeader(kWavRate, 1, 8, samples.size());
    file.insert(file.end(), samples.begin(), samples.end());
    return file;
}

class EditingWindowTest : public WindowTest {
protected:
    TempDir work;

    std::string title() const { return window->windowTitle().toStdString(); }
    bool starred() const { return title().rfind("*", 0) == 0; }
    IndexedImage shownImage(int group, int image) const {
        return readEpisodeImage(window->game().folder, window->episode(), group, image);
    }
    std::string lastError() const {
        for (auto m = fake.messages.rbegin(); m != fake.messages.rend(); ++m)
            if (m->request.title == "Error") return m->request.text;
        return {};
    }

    // Replaces image 0 of group 1 by the off-palette picture, accepted.
    void replaceFirstImage() {
        work.write("picture.png", offPalettePng());
        fake.openAnswers.push_back(work.file("picture.png"));
        fake.pictureAnswers.push_back(true);
        window->imagesPanel()->replaceImageAction()->trigger();
    }
};

TEST_F(EditingWindowTest, ReplaceImageMapsAPictureOffThePaletteShowingHowManyPixelsChangedColour) {
    MainWindow& w = openOn(layout::kImagesPanel);
    ImagesPanel& panel = *w.imagesPanel();
    ASSERT_EQ(panel.selectedGroup(), 1);
    ASSERT_EQ(panel.selectedImage(), 0);

    // Refused in the picture dialog: nothing changes.
    work.write("picture.png", offPalettePng());
    fake.openAnswers.push_back(work.file("picture.png"));
    fake.pictureAnswers.push_back(false);
    panel.replaceImageAction()->trigger();
    ASSERT_EQ(fake.opens.size(), 1u);
    EXPECT_EQ(fake.opens[0].title, "Replace Image");
    ASSERT_EQ(fake.pictures.size(), 1u);
    EXPECT_NE(fake.pictures[0].text.find("6 of 12 pixels changed colour"), std::string::npos) << fake.pictures[0].text;
    EXPECT_EQ(fake.pictures[0].before.width(), 3);
    EXPECT_EQ(fake.pictures[0].before.height(), 2);
    EXPECT_EQ(fake.pictures[0].after.width(), kPictureWidth);
    EXPECT_EQ(fake.pictures[0].after.height(), kPictureHeight);
    EXPECT_EQ(w.history().stepCount(), 0u);
    EXPECT_FALSE(starred());

    replaceFirstImage();
    EXPECT_TRUE(lastError().empty()) << lastError();
    const IndexedImage replaced = shownImage(1, 0);
    EXPECT_EQ(replaced.width, kPictureWidth);
    EXPECT_EQ(replaced.height, kPictureHeight);
    EXPECT_EQ(replaced.pixels, offPaletteIndices());
    // The panel shows it, the selection kept, the thumbnail strip and the details read again.
    EXPECT_EQ(panel.selectedGroup(), 1);
    EXPECT_EQ(panel.selectedImage(), 0);
    EXPECT_EQ(panel.detailsLabel()->text().toStdString().rfind("Group 1, image 0: 4 \u00d7 3 pixels", 0), 0u)
        << panel.detailsLabel()->text().toStdString();
    EXPECT_EQ(w.history().stepCount(), 1u);
    EXPECT_TRUE(starred()) << title();

    // One step: Undo gives the game's own image back, and the star goes.
    w.undoAction()->trigger();
    const IndexedImage original = shownImage(1, 0);
    ASSERT_EQ(original.width, 3);
    ASSERT_EQ(original.height, 2);
    for (int y = 0; y < 2; ++y)
        for (int x = 0; x < 3; ++x) EXPECT_EQ(original.pixels[static_cast<size_t>(y * 3 + x)], fixturePixel(1, 1, 0, x, y));
    EXPECT_FALSE(starred()) << title();
    w.redoAction()->trigger();
    EXPECT_EQ(shownImage(1, 0).pixels, offPaletteIndices());
}

TEST_F(EditingWindowTest, PicturesTheArchiveCannotHoldAreRefusedSayingWhy) {
    MainWindow& w = openOn(layout::kImagesPanel);
    const struct {
        const char* name;
        int width, height;
    } cases[] = {{"wide.png", 256, 1}, {"tall.png", 1, 256}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const std::vector<Colour> pixels(static_cast<size_t>(c.width * c.height), paletteColour(3));
        work.write(c.name, encodeRgbPng(c.width, c.height, pixels.data()));
        fake.openAnswers.push_back(work.file(c.name));
        fake.pictureAnswers.push_back(true);
        const size_t asked = fake.pictures.size();
        w.imagesPanel()->replaceImageAction()->trigger();
        EXPECT_EQ(fake.pictures.size(), asked) << "a picture that cannot go in is not offered";
        EXPECT_EQ(lastError().rfind("Error: 9\r\n", 0), 0u) << lastError();
        EXPECT_NE(lastError().find("255"), std::string::npos) << lastError();
        EXPECT_EQ(w.history().stepCount(), 0u);
    }
}

TEST_F(EditingWindowTest, ImagesAndGroupsAreAddedAndRemovedAndTheCodesTyped) {
    MainWindow& w = openOn(layout::kImagesPanel);
    ImagesPanel& panel = *w.imagesPanel();
    work.write("picture.png", offPalettePng());

    // Add Image after the last of group 1: the new image is the third, selected.
    fake.openAnswers.push_back(work.file("picture.png"));
    fake.pictureAnswers.push_back(true);
    panel.addImageAction()->trigger();
    ASSERT_TRUE(lastError().empty()) << lastError();
    EXPECT_EQ(panel.imageList().count(), 3);
    EXPECT_EQ(panel.selectedImage(), 2);
    EXPECT_EQ(shownImage(1, 2).pixels, offPaletteIndices());

    // Remove Last Image takes it off again.
    panel.removeImageAction()->trigger();
    EXPECT_EQ(panel.imageList().count(), 2);
    EXPECT_EQ(panel.selectedImage(), 1);

    // Add Group: the empty slots offered (3, 4, 6, 8, ...; 2 is group 1's alias), the third chosen.
    fake.choiceAnswers.push_back(2);
    fake.openAnswers.push_back(work.file("picture.png"));
    fake.pictureAnswers.push_back(true);
    panel.addGroupAction()->trigger();
    ASSERT_TRUE(lastError().empty()) << lastError();
    ASSERT_EQ(fake.choices.size(), 1u);
    ASSERT_GE(fake.choices[0].choices.size(), 3u);
    EXPECT_EQ(fake.choices[0].choices[0], "Group 3");
    EXPECT_EQ(fake.choices[0].choices[2], "Group 6");
    EXPECT_EQ(panel.selectedGroup(), 6);
    EXPECT_EQ(panel.groupList().count(), 4);

    // The codes of group 5, typed: byte 2 stays the image count.
    fake.textAnswers.clear();
    panel.groupList().select(1);  // groups 1, 5, 6, 7
    ASSERT_EQ(panel.selectedGroup(), 5);
    std::string codes;
    for (int k = 0; k < 90; ++k) codes += (k == 2 ? std::string("01") : std::string(k % 2 ? "AB" : "0c")) + " ";
    fake.textAnswers.push_back(codes);
    panel.editCodesAction()->trigger();
    ASSERT_TRUE(lastError().empty()) << lastError();
    ASSERT_EQ(fake.texts.size(), 1u);
    EXPECT_EQ(fake.texts[0].text.rfind("0x05 0x06 0x01 0x08", 0), 0u) << fake.texts[0].text;
    const std::array<uint8_t, kCodeBytes>& edited = w.episode().groups[5].codes;
    EXPECT_EQ(edited[0], 0x0C);
    EXPECT_EQ(edited[1], 0xAB);
    EXPECT_EQ(edited[2], 1);
    EXPECT_EQ(panel.codesView()->toPlainText().toStdString().rfind("0x0C 0xAB 0x01", 0), 0u);

    // Too few digits, or another image count in byte 2: refused, naming what is wrong.
    const struct {
        std::string text;
        const char* says;
    } refused[] = {{"0x00 0x01", "180"}, {std::string(codes).replace(6, 2, "07"), "image count"}};
    for (const auto& r : refused) {
        SCOPED_TRACE(r.text);
        fake.textAnswers.push_back(r.text);
        panel.editCodesAction()->trigger();
        EXPECT_EQ(lastError().rfind("Error: 9\r\n", 0), 0u) << lastError();
        EXPECT_NE(lastError().find(r.says), std::string::npos) << lastError();
        EXPECT_EQ(w.episode().groups[5].codes[2], 1);
        fake.messages.clear();
    }

    // Four steps, undone one by one back to the game as read.
    EXPECT_EQ(w.history().stepCount(), 4u);
    for (int i = 0; i < 4; ++i) w.undoAction()->trigger();
    EXPECT_TRUE(w.session().edits().empty());
    EXPECT_EQ(panel.groupList().count(), 3);
}

TEST_F(EditingWindowTest, ReplaceSoundTurnsAWaveFileIntoAVoiceAndPlaysItAtOnce) {
    MainWindow& w = openOn(layout::kSoundsPanel);
    SoundsPanel& panel = *w.soundsPanel();
    panel.soundList().select(2);
    ASSERT_EQ(panel.selectedEntry(), kFixtureSoundVoc);

    work.write("voice.wav", wavFile());
    fake.openAnswers.push_back(work.file("voice.wav"));
    panel.replaceSoundAction()->trigger();
    ASSERT_TRUE(lastError().empty()) << lastError();
    EXPECT_EQ(fake.opens.back().title, "Replace Sound");
    const Bytes stored = readSoundEntry(w.game(), kFixtureSoundVoc);
    ASSERT_GE(stored.size(), 19u);
    EXPECT_EQ(std::memcmp(stored.data(), "Creative Voice File", 19), 0);
    // Played at once as the new sound: the wave file's samples at its rate.
    ASSERT_FALSE(audio.plays.empty());
    EXPECT_EQ(audio.plays.back().sampleRate, kWavRate);
    std::vector<int16_t> expected;
    for (uint8_t v : wavSamples()) expected.push_back(static_cast<int16_t>((v - 128) * 256));
    EXPECT_EQ(audio.plays.back().samples, expected);
    EXPECT_EQ(panel.selectedEntry(), kFixtureSoundVoc);
    EXPECT_EQ(panel.playingEntry(), kFixtureSoundVoc);
    EXPECT_TRUE(starred());

    // A song is not a voice: refused, naming the file, and nothing changes.
    work.write("song.mid", fixtureSoundEntry(kFixtureSoundMidi));
    fake.openAnswers.push_back(work.file("song.mid"));
    panel.replaceSoundAction()->trigger();
    EXPECT_EQ(lastError().rfind("Error: 13\r\n", 0), 0u) << lastError();
    EXPECT_NE(lastError().find("song.mid"), std::string::npos) << lastError();
    EXPECT_EQ(w.history().stepCount(), 1u);

    // Undo puts the game's own voice back.
    w.undoAction()->trigger();
    EXPECT_EQ(readSoundEntry(w.game(), kFixtureSoundVoc), fixtureSoundEntry(kFixtureSoundVoc));
}

TEST_F(EditingWindowTest, AddSoundFillsAnEmptyEntryChosenFromTheEmptyOnes) {
    MainWindow& w = openOn(layout::kSoundsPanel);
    SoundsPanel& panel = *w.soundsPanel();
    work.write("beep.voc", fixtureSoundEntry(kFixtureSoundVoc2));
    fake.choiceAnswers.push_back(0);
    fake.openAnswers.push_back(work.file("beep.voc"));
    panel.addSoundAction()->trigger();
    ASSERT_TRUE(lastError().empty()) << lastError();
    ASSERT_EQ(fake.choices.size(), 1u);
    // 0, 3, 5 and 6 hold sounds, 9 bytes of no kind: the empty ones are the others.
    const std::vector<std::string>& offered = fake.choices[0].choices;
    ASSERT_EQ(offered.size(), static_cast<size_t>(kSoundEntryCount - 5));
    EXPECT_EQ(offered[0], "Entry 1");
    EXPECT_EQ(offered[2], "Entry 4");
    EXPECT_EQ(panel.soundList().items(),
              (ListItems{{"InstBank 0", 0}, {"VOC 1", 1}, {"MIDI 3", 3}, {"VOC 5", 5}, {"VOC 6", 6}}));
    EXPECT_EQ(panel.selectedEntry(), 1);
    EXPECT_EQ(readSoundEntry(w.game(), 1), fixtureSoundEntry(kFixtureSoundVoc2));
    EXPECT_EQ(panel.playingEntry(), 1);
}

TEST_F(EditingWindowTest, SaveAsNewGameFolderWritesTheEditsAndEveryOtherFileByteForByte) {
    MainWindow& w = openOn(layout::kImagesPanel);
    replaceFirstImage();
    w.panelActions()[layout::kSoundsPanel]->trigger();
    w.soundsPanel()->soundList().select(2);
    work.write("voice.wav", wavFile());
    fake.openAnswers.push_back(work.file("voice.wav"));
    w.soundsPanel()->replaceSoundAction()->trigger();
    ASSERT_TRUE(lastError().empty()) << lastError();
    const Bytes voice = readSoundEntry(w.game(), kFixtureSoundVoc);
    ASSERT_TRUE(starred());

    // Never into the folder that is open, nor into one that holds files.
    ASSERT_TRUE(w.saveGameAction()->isEnabled());
    fake.browseAnswers.push_back(gameDir.path());
    w.saveGameAction()->trigger();
    EXPECT_EQ(fake.browses.back().title, "Save as New Game Folder: a New or Empty Folder");
    EXPECT_NE(lastError().find("game folder that is open"), std::string::npos) << lastError();
    work.writeText("full/note.txt", "mine");
    fake.browseAnswers.push_back(work.file("full"));
    const size_t errors = fake.messages.size();
    w.saveGameAction()->trigger();
    EXPECT_GT(fake.messages.size(), errors);
    EXPECT_EQ(namesIn(work.file("full")), std::set<std::string>{"note.txt"});
    EXPECT_TRUE(starred());

    // Cancelled in the progress window: nothing written, the edits still unsaved.
    fake.cancelAfter = 0;
    fake.browseAnswers.push_back(work.file("cancelled"));
    w.saveGameAction()->trigger();
    EXPECT_FALSE(fileExists(work.file("cancelled")));
    EXPECT_EQ(w.statusBar()->currentMessage().toStdString(),
              "Save cancelled: nothing was written to " + work.file("cancelled"));
    EXPECT_TRUE(starred());
    fake.cancelAfter = SIZE_MAX;

    // Into a new folder, with progress; then not opened.
    fake.browseAnswers.push_back(work.file("saved"));
    fake.questionAnswers.push_back(false);
    w.saveGameAction()->trigger();
    ASSERT_EQ(namesIn(work.file("saved")), namesIn(gameDir.path()));
    EXPECT_EQ(fake.progressTitles.back(), "Save as New Game Folder");
    EXPECT_NE(fake.questions.back().text.find("Open it now?"), std::string::npos);
    EXPECT_FALSE(starred()) << title();
    EXPECT_FALSE(w.hasUnsavedEdits());
    for (const std::string& name : namesIn(gameDir.path())) {
        SCOPED_TRACE(name);
        const Bytes written = readWholeFile(work.file("saved/" + name));
        if (name == "IMG.1" || name == "SND.DAT")
            EXPECT_NE(written, gameDir.read(name));
        else
            EXPECT_EQ(written, gameDir.read(name));
    }

    // Opened (no question: nothing is unsaved), the saved folder shows the edits as its own.
    w.openRecentFolder(work.file("saved"));
    EXPECT_TRUE(fake.unsavedQuestions.empty());
    EXPECT_EQ(w.gameFolder(), work.file("saved"));
    EXPECT_TRUE(w.session().edits().empty());
    EXPECT_EQ(shownImage(1, 0).pixels, offPaletteIndices());
    EXPECT_EQ(shownImage(1, 1).pixels, readEpisodeImage(fixtureFolder(gameDir), fixtureEpisode(gameDir), 1, 1).pixels);
    EXPECT_EQ(readSoundEntry(w.game(), kFixtureSoundVoc), voice);
    EXPECT_EQ(readSoundEntry(w.game(), kFixtureSoundMidi), fixtureSoundEntry(kFixtureSoundMidi));
}

TEST_F(EditingWindowTest, RevertAllEditsIsOneStepThatUndoTakesBack) {
    MainWindow& w = openOn(layout::kImagesPanel);
    EXPECT_FALSE(w.revertAction()->isEnabled());
    replaceFirstImage();
    w.imagesPanel()->groupList().select(2);  // group 7
    w.imagesPanel()->removeImageAction()->trigger();
    ASSERT_EQ(w.history().stepCount(), 2u);
    ASSERT_TRUE(w.revertAction()->isEnabled());

    w.revertAction()->trigger();
    EXPECT_TRUE(w.session().edits().empty());
    EXPECT_EQ(w.history().stepCount(), 3u);
    EXPECT_EQ(w.undoAction()->text().toStdString(), "&Undo Revert All Edits");
    EXPECT_FALSE(w.revertAction()->isEnabled());
    EXPECT_EQ(shownImage(1, 0).width, 3);
    EXPECT_EQ(w.imagesPanel()->imageList().count(), 3);  // group 7 is on show with its three images

    w.undoAction()->trigger();
    EXPECT_EQ(shownImage(1, 0).pixels, offPaletteIndices());
    EXPECT_EQ(w.imagesPanel()->imageList().count(), 2);
}

TEST_F(EditingWindowTest, UnsavedEditsAreAskedAboutBeforeTheWindowClosesOrOpensAnotherFolder) {
    const struct {
        const char* name;
        UnsavedChoice answer;
        bool leaves;  // the window closes, the other folder opens
        bool saves;
    } cases[] = {
        {"save", UnsavedChoice::Save, true, true},
        {"discard", UnsavedChoice::Discard, true, false},
        {"cancel", UnsavedChoice::Cancel, false, false},
    };
    TempDir other;
    writeGameFolder(other);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        for (const char* how : {"close", "open", "recent"}) {
            SCOPED_TRACE(how);
            const std::string target = work.file(std::string(c.name) + "-" + how);
            window.reset();
            fake = FakeServices();
            MainWindow& w = openOn(layout::kImagesPanel);
            replaceFirstImage();
            ASSERT_TRUE(w.hasUnsavedEdits());
            fake.unsavedAnswers.push_back(c.answer);
            if (c.saves) fake.browseAnswers.push_back(target);
            if (std::string(how) == "close") {
                w.close();
                EXPECT_EQ(w.isVisible(), !c.leaves);
            } else if (std::string(how) == "open") {
                fake.browseAnswers.push_back(other.path());
                w.openAction()->trigger();
                EXPECT_EQ(w.gameFolder() == other.path(), c.leaves) << w.gameFolder();
            } else {
                w.openRecentFolder(other.path());
                EXPECT_EQ(w.gameFolder() == other.path(), c.leaves) << w.gameFolder();
            }
            ASSERT_EQ(fake.unsavedQuestions.size(), 1u);
            EXPECT_NE(fake.unsavedQuestions[0].text.find("not saved"), std::string::npos);
            EXPECT_EQ(fileExists(target + "/IMG.1"), c.saves);
            // Cancel keeps the window and the edits as they were.
            if (!c.leaves) {
                EXPECT_EQ(w.history().stepCount(), 1u);
            }
        }
    }
    // Save chosen, but the save fails (into the open folder): the error is shown and the window stays.
    window.reset();
    fake = FakeServices();
    {
        MainWindow& w = openOn(layout::kImagesPanel);
        replaceFirstImage();
        fake.unsavedAnswers.push_back(UnsavedChoice::Save);
        fake.browseAnswers.push_back(gameDir.path());
        w.close();
        EXPECT_TRUE(w.isVisible());
        EXPECT_NE(lastError().find("game folder that is open"), std::string::npos) << lastError();
        EXPECT_TRUE(w.hasUnsavedEdits());
    }

    // Without unsaved edits nothing is asked.
    window.reset();
    fake = FakeServices();
    MainWindow& w = openOn(layout::kImagesPanel);
    w.close();
    EXPECT_FALSE(w.isVisible());
    EXPECT_TRUE(fake.unsavedQuestions.empty());
}

}  // namespace
}  // namespace gf::test
