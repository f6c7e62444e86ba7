// Export of images and sound entries: names, dialog settings, reading an entry, writing files.
#include "export/modExport.h"

#include <filesystem>
#include <system_error>

#include "gamedata/GameFile.h"
#include "gamedata/GameFolder.h"
#include "gamedata/ImageArchive.h"
#include "gamedata/RuntimeError.h"

namespace gf {

namespace {

// What an exported sound entry of one kind is called and how its save dialog is set up.
struct SoundExportKind {
    int32_t kind;
    const char* namePrefix;  // followed by ZeroPad(entry, 3) when numbered
    bool numbered;
    const char* extension;
    SaveDialogSpec dialog;
};

constexpr SaveDialogSpec kImageDialog{"Save Image As...",
                                      "Bitmap Files (*.bmp)|*.bmp|All Files (*.*)|*.*", "bmp"};

constexpr SoundExportKind kSoundExportKinds[] = {
    {KindVoc, "Sound ", true, ".voc",
     {"Save VOC As...", "VOC Files (*.voc)|*.voc|All Files (*.*)|*.*", "voc"}},
    {KindMidi, "Song ", true, ".mid",
     {"Save MIDI As...", "MIDI Files (*.mid)|*.mid|All Files (*.*)|*.*", "mid"}},
    // There is one instrument bank in the game, so it always gets the same name.
    {KindInstrumentBank, "Gloamfell", false, ".ibk",
     {"Save Instrument Bank As...",
      "Instrument Bank Files (*.ibk)|*.ibk|All Files (*.*)|*.*", "ibk"}},
};

const SoundExportKind* FindSoundExportKind(int32_t kind) {
    for (const SoundExportKind& row : kSoundExportKinds)
        if (row.kind == kind) return &row;
    return nullptr;
}

const SoundEntry& SoundAt(const GameState& state, int32_t entry) {
    if (entry < 0 || entry >= kSoundEntryCount)
        throw RuntimeError(ErrSubscriptOutOfRange,
                           "Subscript out of range: sound entry " + std::to_string(entry) +
                               " (the directory of " + kSoundFile + " has entries 0 to " +
                               std::to_string(kSoundEntryCount - 1) + ").");
    return state.Sounds[static_cast<size_t>(entry)];
}

}  // namespace

std::string ZeroPad(int32_t value, int32_t width) {
    std::string text = std::to_string(value);
    if (width > 0 && text.size() < static_cast<size_t>(width))
        text.insert(0, static_cast<size_t>(width) - text.size(), ' ');
    // The field is filled with blanks first and the blanks turned into zeros afterwards, so a
    // minus sign ends up behind the zeros: ZeroPad(-5, 3) is "0-5".
    for (char& c : text)
        if (c == ' ') c = '0';
    return text;
}

std::string PictureFileName(int32_t episode, int32_t group, int32_t image) {
    return "Picture " + std::to_string(episode) + "-" + ZeroPad(group, 3) + "-" +
           ZeroPad(image + 1, 2) + ".bmp";
}

std::string SoundFileName(int32_t entry, int32_t kind) {
    const SoundExportKind* row = FindSoundExportKind(kind);
    if (row == nullptr) return {};
    std::string name = row->namePrefix;
    if (row->numbered) name += ZeroPad(entry, 3);
    return name + row->extension;
}

bool SaveBytes(const std::string& fileName, const Bytes& data, bool overwrite) {
    if (!overwrite) {
        // Anything of that name counts here, also a hidden file: told not to overwrite, we never
        // replace what is there.
        std::error_code ec;
        if (FileExists(fileName) || std::filesystem::exists(ToFsPath(fileName), ec)) return false;
    }
    // The old file is replaced only by a complete new one, so nothing is lost when writing fails.
    WriteFileAtomic(fileName, data);
    return true;
}

const SaveDialogSpec& ImageSaveDialog() { return kImageDialog; }

const SaveDialogSpec* SoundSaveDialog(int32_t kind) {
    const SoundExportKind* row = FindSoundExportKind(kind);
    return row == nullptr ? nullptr : &row->dialog;
}

Bytes ReadSoundEntry(const GameState& state, int32_t entry) {
    const SoundEntry& sound = SoundAt(state, entry);
    GameFile file(GamePath(state, kSoundFile));
    return file.ReadExact(sound.Offset, static_cast<size_t>(sound.Length < 0 ? 0 : sound.Length),
                          "sound entry " + std::to_string(entry));
}

void ExportAllImages(const GameState& state, const std::string& folder) {
    for (int32_t g = 1; g < kGroupCount; ++g) {
        const ImageGroup& group = state.Groups[static_cast<size_t>(g)];
        // Exactly the groups the group list shows.
        if (group.Offset <= 0 || group.Duplicate) continue;
        const int32_t count = static_cast<int32_t>(group.Images.size());
        for (int32_t k = 0; k < count; ++k) {
            const Bytes data = LoadImage(state, g, k);
            SaveBytes(JoinPath(folder, PictureFileName(state.Episode, g, k)), data, true);
        }
    }
}

void ExportAllSounds(const GameState& state, const std::string& folder) {
    for (int32_t i = 0; i < kSoundEntryCount; ++i) {
        const SoundEntry& sound = state.Sounds[static_cast<size_t>(i)];
        if (sound.Offset <= 0 || sound.Length <= 0) continue;
        const std::string name = SoundFileName(i, sound.Kind);
        if (name.empty()) continue;
        SaveBytes(JoinPath(folder, name), ReadSoundEntry(state, i), true);
    }
}

std::string CodesText(const std::array<uint8_t, kCodeBytes>& codes) {
    static constexpr char kHex[] = "0123456789ABCDEF";
    std::string text;
    text.reserve(codes.size() * 5);
    for (uint8_t b : codes) {
        text += "0x";
        text += kHex[b >> 4];
        text += kHex[b & 0x0F];
        text += ' ';
    }
    return text;
}

}  // namespace gf
