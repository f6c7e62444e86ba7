// Voices and songs written as wave files.
#include "export/SoundWavExport.h"

#include <filesystem>

#include "audio/EntryAudio.h"
#include "export/Export.h"
#include "export/ExportAll.h"
#include "base/RuntimeError.h"
#include "gamedata/SoundArchive.h"

namespace gf {

bool isWavFileName(const std::string& path) { return hasExtension(path, ".wav"); }

std::string wavFileName(int32_t entry, SoundKind kind) {
    if (kind != SoundKind::Voice && kind != SoundKind::Midi) return {};
    const std::string name = soundFileName(entry, kind);
    return name.substr(0, name.size() - 4) + ".wav";
}

SoundSaveTarget soundSaveTarget(const std::string& chosenPath, const std::string& selectedFilter, SoundKind kind) {
    if (isWavFileName(chosenPath)) return {chosenPath, true};
    const bool wavKind = kind == SoundKind::Voice || kind == SoundKind::Midi;
    if (!wavKind || filterExtension(selectedFilter) != "wav" || chosenPath.empty()) return {chosenPath, false};
    const SaveDialogSpec* dialog = soundSaveDialog(kind);
    const std::string own = std::string(".") + dialog->defaultExt;
    if (hasExtension(chosenPath, own)) return {chosenPath.substr(0, chosenPath.size() - own.size()) + ".wav", true};
    if (hasNoExtension(chosenPath)) return {chosenPath + ".wav", true};
    // Another extension the user typed on purpose: the file is a wave file all the same.
    return {chosenPath, true};
}

Bytes soundWavFile(const GameSession& session, int32_t entry) {
    const SoundKind kind = soundEntryAt(session, entry).kind;
    const std::string name = soundEntryName(session, entry);
    if (kind != SoundKind::Voice && kind != SoundKind::Midi)
        return entryWavImage(kind, {}, name, InstrumentBank{}, kWavExportEmulator);  // raises error 13
    const Bytes bytes = readSoundEntry(session, entry);
    // Only songs need the bank: a voice is written even when the bank is damaged.
    const InstrumentBank bank = kind == SoundKind::Midi ? readSongBank(session) : InstrumentBank{};
    return entryWavImage(kind, bytes, name, bank, kWavExportEmulator);
}

namespace {

// One wave file under a name of the caller's choosing.
class OneWaveFile final : public ExportList {
public:
    OneWaveFile(const GameSession& session, int32_t entry, std::string name)
        : session_(session), entry_(entry), name_(std::move(name)) {}
    size_t size() const override { return 1; }
    std::string name(size_t) const override { return name_; }
    void produce(size_t, ByteSink& sink) const override { sink.write(soundWavFile(session_, entry_)); }

private:
    const GameSession& session_;
    const int32_t entry_;
    const std::string name_;
};

}  // namespace

ExportAllResult saveSoundWav(const GameSession& session, int32_t entry, const std::string& path,
                             const ExportAllOptions& options) {
    const std::filesystem::path target = toFsPath(path);
    OneWaveFile list(session, entry, target.filename().u8string());
    return runExport(list, target.parent_path().u8string(), {options.progress, 1, options.cancel});
}

std::string savedFileStatusText(const ExportAllResult& result, const std::string& path) {
    const std::filesystem::path target = toFsPath(path);
    if (result.cancelled || result.written == 0) return "Export cancelled: " + target.filename().u8string() + " not written";
    return target.filename().u8string() + " written to " + target.parent_path().u8string();
}

void exportAllSoundsAsWav(const GameSession& session, const std::string& folder) {
    ExportAllOptions options;
    options.sounds = SoundFileForm::Wave;
    exportAllSounds(session, folder, options);
}

}  // namespace gf
