// Voices and songs written as wave files.
#include "export/SoundWavExport.h"

#include <filesystem>
#include <utility>

#include "audio/EntryAudio.h"
#include "export/Export.h"
#include "export/ExportAll.h"
#include "export/GameFileGuard.h"
#include "base/RuntimeError.h"
#include "gamedata/SoundArchive.h"

namespace gf {

// Turns voices and songs into wave files, names those files and works out what a save dialog's
// answer asks for. The single-file writers, whether they fill memory, a path or the export engine,
// end in writeSoundWavWith, which looks at the entry's kind before it reads the entry's bytes.
// They fetch the instrument bank first through bankFor and hand it down. Writing all sounds is
// left to exportAllSounds.
std::string soundEntryName(const Game& game, int32_t entry) {
    const SoundKind kind = soundEntryAt(game.sounds, entry).kind;
    for (const SoundKindInfo& info : kSoundKinds)
        if (info.kind == kind) return info.listText + std::to_string(entry);
    return "entry " + std::to_string(entry);
}

// chooseSongBank calls back with an entry number, and that bank is read then. soundEntryName goes
// along so that a bad bank's error can name its entry.
SongBankChoice readSongBankChoice(const Game& game) {
    return chooseSongBank(game.sounds, [&game](int entry) {
        return readInstrumentBank(readSoundEntry(game, entry), soundEntryName(game, entry));
    });
}

bool isWavFileName(const std::string& path) { return hasExtension(path, ".wav"); }

std::string wavFileName(int32_t entry, SoundKind kind) {
    if (kind != SoundKind::Voice && kind != SoundKind::Midi) return {};
    const std::string name = soundFileName(entry, kind);
    // The last four characters are cut, so soundFileName must end in a dot and three letters:
    // "Song 003.mid" becomes "Song 003.wav".
    return name.substr(0, name.size() - 4) + ".wav";
}

// A typed .wav settles the matter before kind or filter is looked at; after that, whatever lacks
// the wave filter passes through unchanged. With that filter a song's "Song 003.mid" becomes "Song
// 003.wav" and "tune" becomes "tune.wav", while "tune.xyz" keeps its name.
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

WavWriteResult writeSoundWavWith(const Game& game, int32_t entry, const InstrumentBank& bank, ByteSink& sink,
                                 const WavProgress& progress) {
    const SoundKind kind = soundEntryAt(game.sounds, entry).kind;
    const std::string name = soundEntryName(game, entry);
    if (kind != SoundKind::Voice && kind != SoundKind::Midi)
        return writeEntryWav(kind, {}, name, bank, kWavExportEmulator, sink, progress);  // raises error 13
    return writeEntryWav(kind, readSoundEntry(game, entry), name, bank, kWavExportEmulator, sink, progress);
}

namespace {

// Only songs need the bank: a voice is written even when every bank is damaged.
InstrumentBank bankFor(const Game& game, int32_t entry) {
    return soundEntryAt(game.sounds, entry).kind == SoundKind::Midi ? readSongBank(game) : InstrumentBank{};
}

// The wave file of entry as an export engine's only item, under a name of the caller's choosing:
// the entry and the bank are read before the file is begun, so their errors leave nothing behind.
// A song tells report, from the thread rendering it, each whole second written: a long one takes
// half a minute, and the window shows how far it is and hears Cancel meanwhile.
class OneWaveFile final : public ExportList {
public:
    OneWaveFile(const Game& game, int32_t entry, std::string name, ExportProgressReport report)
        : game_(game), entry_(entry), name_(std::move(name)), bank_(bankFor(game, entry)), report_(std::move(report)) {}
    size_t size() const override { return 1; }
    std::string name(size_t) const override { return name_; }
    void produce(size_t, ByteSink& sink) const override {
        if (!report_ || soundEntryAt(game_.sounds, entry_).kind != SoundKind::Midi) {
            writeSoundWavWith(game_, entry_, bank_, sink);
            return;
        }
        constexpr uint64_t rate = SongRenderer::kSampleRate;
        uint64_t told = UINT64_MAX;
        // Cancel reaches the file through the run's cancel flag (its sink stops at the next
        // block), never through these reports: a write stopped here would leave a short file named.
        writeSoundWavWith(game_, entry_, bank_, sink, [&](uint64_t frames, uint64_t total) {
            const uint64_t seconds = total / rate + (total % rate != 0 ? 1 : 0);
            const uint64_t done = frames >= total ? seconds : frames / rate;
            if (done != told) {
                told = done;
                ExportProgress progress;
                progress.total = 1;
                progress.secondsDone = done;
                progress.secondsTotal = seconds;
                report_(progress);
            }
            return true;
        });
    }

private:
    const Game& game_;
    const int32_t entry_;
    const std::string name_;
    const InstrumentBank bank_;
    const ExportProgressReport report_;
};

}  // namespace

WavWriteResult writeSoundWav(const Game& game, int32_t entry, ByteSink& sink, const WavProgress& progress) {
    return writeSoundWavWith(game, entry, bankFor(game, entry), sink, progress);
}

Bytes soundWavFile(const Game& game, int32_t entry) {
    MemorySink sink;
    writeSoundWav(game, entry, sink);
    // bytes is a member of the local sink, so without std::move the return would copy the whole
    // file.
    return std::move(sink.bytes);
}

WavWriteResult writeSoundWavFile(const Game& game, int32_t entry, const std::string& path,
                                 const WavProgress& progress) {
    // The entry and the bank are read before the file is begun: their errors leave nothing behind.
    const InstrumentBank bank = bankFor(game, entry);
    refuseGameFile(path, game.folder.path());
    WavWriteResult result;
    removeLeftoverTemporaryFiles(toFsPath(path).parent_path().u8string());
    writeFileAtomic(path, [&](ByteSink& sink) {
        result = writeSoundWavWith(game, entry, bank, sink, progress);
        return result.finished;
    });
    return result;
}

ExportAllResult saveSoundWav(const Game& game, int32_t entry, const std::string& path,
                             const ExportAllOptions& options) {
    const std::filesystem::path target = toFsPath(path);
    OneWaveFile list(game, entry, target.filename().u8string(), options.progress);
    return runExport(list, target.parent_path().u8string(), {options.progress, 1, options.cancel, game.folder.path()});
}

std::string savedFileStatusText(const ExportAllResult& result, const std::string& path) {
    const std::filesystem::path target = toFsPath(path);
    // A run that wrote nothing is reported as cancelled even when its flag is not set.
    if (result.cancelled || result.written == 0) return "Export cancelled: " + target.filename().u8string() + " not written";
    return target.filename().u8string() + " written to " + target.parent_path().u8string();
}

ExportAllResult exportAllSoundsAsWav(const Game& game, const std::string& folder, const SongCutNotice& onCut) {
    ExportAllOptions options;
    options.sounds = SoundFileForm::Wave;
    options.onSongCut = onCut;
    return exportAllSounds(game, folder, options);
}

}  // namespace gf
