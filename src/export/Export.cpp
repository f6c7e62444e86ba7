// Export of images and sound entries: names, dialog settings, reading an entry, writing files.
#include "export/Export.h"

#include <filesystem>
#include <system_error>
#include <vector>

#include "export/ExportAll.h"
#include "export/GameFileGuard.h"
#include "base/FileSource.h"
#include "gamedata/GameFolder.h"
#include "gamedata/ImageArchive.h"
#include "base/RuntimeError.h"
#include "picture/BitmapFile.h"
#include "picture/PngFile.h"

namespace gf {

namespace {

// What an exported sound entry of one kind is called and how its save dialog is set up.
struct SoundExportKind {
    SoundKind kind;
    const char* namePrefix;  // followed by zeroPad(entry, 3) when numbered
    bool numbered;
    const char* extension;
    SaveDialogSpec dialog;
};

constexpr SaveDialogSpec kImageDialog{"Save Image As...",
                                      "Bitmap Files (*.bmp);;PNG Files (*.png);;All Files (*)", "bmp"};

constexpr SoundExportKind kSoundExportKinds[] = {
    // Voices and songs may also be saved as the sound they make (SoundWavExport.h).
    {SoundKind::Voice, "Sound ", true, ".voc",
     {"Save VOC As...", "VOC Files (*.voc);;Wave Files (*.wav);;All Files (*)", "voc"}},
    {SoundKind::Midi, "Song ", true, ".mid",
     {"Save MIDI As...", "MIDI Files (*.mid);;Wave Files (*.wav);;All Files (*)", "mid"}},
    // There is one instrument bank in the game, so it always gets the same name.
    {SoundKind::InstrumentBank, "Gloamfell", false, ".ibk",
     {"Save Instrument Bank As...",
      "Instrument Bank Files (*.ibk);;All Files (*)", "ibk"}},
};

const SoundExportKind* findSoundExportKind(SoundKind kind) {
    for (const SoundExportKind& row : kSoundExportKinds)
        if (row.kind == kind) return &row;
    return nullptr;
}

}  // namespace

std::string zeroPad(int32_t value, int32_t width) {
    std::string text = std::to_string(value);
    if (width > 0 && text.size() < static_cast<size_t>(width))
        text.insert(0, static_cast<size_t>(width) - text.size(), ' ');
    // The field is filled with blanks first and the blanks turned into zeros afterwards, so a
    // minus sign ends up behind the zeros: zeroPad(-5, 3) is "0-5".
    for (char& c : text)
        if (c == ' ') c = '0';
    return text;
}

std::string pictureFileName(int32_t episode, int32_t group, int32_t image, ImageFormat format) {
    return "Picture " + std::to_string(episode) + "-" + zeroPad(group, 3) + "-" +
           zeroPad(image + 1, 2) + imageFileExtension(format);
}

std::string mapFileName(int32_t episode, int32_t map, ImageFormat format) {
    return "Map " + std::to_string(episode) + "-" + zeroPad(map, 2) + imageFileExtension(format);
}

const char* imageFileExtension(ImageFormat format) { return format == ImageFormat::Png ? ".png" : ".bmp"; }

ImageFormat imageFormatOfFile(const std::string& fileName) {
    return hasExtension(fileName, ".png") ? ImageFormat::Png : ImageFormat::Bmp;
}

Bytes imageFile(const IndexedImage& image, const Palette& palette, ImageFormat format) {
    return format == ImageFormat::Bmp ? bitmapFile(image, palette) : pngFile(image, palette);
}

std::string soundFileName(int32_t entry, SoundKind kind) {
    const SoundExportKind* row = findSoundExportKind(kind);
    if (row == nullptr) return {};
    std::string name = row->namePrefix;
    if (row->numbered) name += zeroPad(entry, 3);
    return name + row->extension;
}

bool saveBytes(const std::string& fileName, const Bytes& data, bool overwrite, const std::string& gameFolder) {
    refuseGameFile(fileName, gameFolder);
    if (!overwrite) {
        // Anything of that name counts here, also a hidden file: told not to overwrite, we never
        // replace what is there.
        std::error_code ec;
        if (fileExists(fileName) || std::filesystem::exists(toFsPath(fileName), ec)) return false;
    }
    // What a killed export left in that folder goes with the next export into it.
    removeLeftoverTemporaryFiles(toFsPath(fileName).parent_path().u8string());
    // The old file is replaced only by a complete new one, so nothing is lost when writing fails.
    writeFileAtomic(fileName, data);
    return true;
}

const SaveDialogSpec& imageSaveDialog() { return kImageDialog; }

std::string filterExtension(const std::string& nameFilter) {
    const size_t open = nameFilter.rfind("(*.");
    if (open == std::string::npos) return {};
    const size_t end = nameFilter.find_first_of(" )", open + 3);
    const std::string extension = nameFilter.substr(open + 3, end == std::string::npos ? std::string::npos : end - open - 3);
    return extension.find_first_of("*?[") == std::string::npos ? extension : std::string();
}

bool hasNoExtension(const std::string& path) {
    const size_t slash = path.find_last_of("/\\");
    return path.find('.', slash == std::string::npos ? 0 : slash + 1) == std::string::npos;
}

ImageSaveTarget imageSaveTarget(const std::string& chosenPath, const std::string& selectedFilter) {
    if (imageFormatOfFile(chosenPath) == ImageFormat::Png) return {chosenPath, ImageFormat::Png};
    if (!chosenPath.empty() && filterExtension(selectedFilter) == "png" && hasNoExtension(chosenPath))
        return {chosenPath + ".png", ImageFormat::Png};
    return {chosenPath, ImageFormat::Bmp};
}

const SaveDialogSpec* soundSaveDialog(SoundKind kind) {
    const SoundExportKind* row = findSoundExportKind(kind);
    return row == nullptr ? nullptr : &row->dialog;
}

Bytes readSoundEntry(const Game& game, int32_t entry) {
    // A bad number is refused before the archive is looked for.
    requireSoundEntryNumber(entry);
    if (game.folder.contentsOf(kSoundFile) != nullptr)
        return readSoundEntry(game.sounds, *openGameFile(game.folder, kSoundFile), entry);
    return readSoundEntry(game.sounds, FileSource(gamePath(game.folder, kSoundFile)), entry);
}

void exportAllImages(const Game& game, const Episode& episode, const std::string& folder) {
    exportAllImages(game, episode, folder, ExportAllOptions{});
}

void exportAllSounds(const Game& game, const std::string& folder) { exportAllSounds(game, folder, ExportAllOptions{}); }

}  // namespace gf
