// Voices and songs written as wave files.
#include "export/SoundWavExport.h"

#include <algorithm>
#include <future>
#include <thread>
#include <vector>

#include "audio/EntryAudio.h"
#include "export/Export.h"
#include "base/RuntimeError.h"
#include "gamedata/SoundArchive.h"

namespace gf {

namespace {

// The file name part of path has no "." at all.
bool hasNoExtension(const std::string& path) {
    const size_t slash = path.find_last_of("/\\");
    return path.find('.', slash == std::string::npos ? 0 : slash + 1) == std::string::npos;
}

}  // namespace

std::string soundEntryName(const Game& game, int32_t entry) {
    const SoundKind kind = soundEntryAt(game.sounds, entry).kind;
    for (const SoundKindInfo& info : kSoundKinds)
        if (info.kind == kind) return info.listText + std::to_string(entry);
    return "entry " + std::to_string(entry);
}

InstrumentBank readSongBank(const Game& game) {
    const int entry = songBankEntry(game.sounds);
    if (entry < 0) return defaultInstrumentBank();
    return readInstrumentBank(readSoundEntry(game, entry), soundEntryName(game, entry));
}

bool isWavFileName(const std::string& path) { return hasExtension(path, ".wav"); }

std::string wavFileName(int32_t entry, SoundKind kind) {
    if (kind != SoundKind::Voice && kind != SoundKind::Midi) return {};
    const std::string name = soundFileName(entry, kind);
    return name.substr(0, name.size() - 4) + ".wav";
}

SoundSaveTarget soundSaveTarget(const std::string& chosenPath, int32_t filterIndex, SoundKind kind) {
    if (isWavFileName(chosenPath)) return {chosenPath, true};
    const bool wavKind = kind == SoundKind::Voice || kind == SoundKind::Midi;
    if (!wavKind || filterIndex != kWavFilterIndex || chosenPath.empty()) return {chosenPath, false};
    const SaveDialogSpec* dialog = soundSaveDialog(kind);
    const std::string own = std::string(".") + dialog->defaultExt;
    if (hasExtension(chosenPath, own)) return {chosenPath.substr(0, chosenPath.size() - own.size()) + ".wav", true};
    if (hasNoExtension(chosenPath)) return {chosenPath + ".wav", true};
    // Another extension the user typed on purpose: the file is a wave file all the same.
    return {chosenPath, true};
}

Bytes soundWavFile(const Game& game, int32_t entry) {
    const SoundKind kind = soundEntryAt(game.sounds, entry).kind;
    const std::string name = soundEntryName(game, entry);
    if (kind != SoundKind::Voice && kind != SoundKind::Midi)
        return entryWavImage(kind, {}, name, InstrumentBank{}, kWavExportEmulator);  // raises error 13
    const Bytes bytes = readSoundEntry(game, entry);
    // Only songs need the bank: a voice is written even when the bank is damaged.
    const InstrumentBank bank = kind == SoundKind::Midi ? readSongBank(game) : InstrumentBank{};
    return entryWavImage(kind, bytes, name, bank, kWavExportEmulator);
}

void exportAllSoundsAsWav(const Game& game, const std::string& folder) {
    std::vector<int32_t> entries;
    for (int32_t i = 0; i < kSoundEntryCount; ++i) {
        const SoundEntry& sound = game.sounds[static_cast<size_t>(i)];
        if (sound.offset > 0 && sound.length > 0 && sound.kind != SoundKind::None) entries.push_back(i);
    }
    auto fileOf = [&game](int32_t i) {
        const SoundKind kind = game.sounds[static_cast<size_t>(i)].kind;
        return kind == SoundKind::InstrumentBank ? readSoundEntry(game, i) : soundWavFile(game, i);
    };
    // A song takes seconds to render on one core: the files of a batch are made side by side,
    // then written in entry order, so an error still stops at the first failing entry with the
    // ones before it written. Batches bound the memory of files waiting to be written.
    const size_t batch = std::clamp<size_t>(std::thread::hardware_concurrency(), 1, 8);
    removeLeftoverTemporaryFiles(folder);  // once per run, not once per file
    for (size_t first = 0; first < entries.size(); first += batch) {
        std::vector<std::future<Bytes>> files;
        for (size_t k = first; k < std::min(entries.size(), first + batch); ++k)
            files.push_back(std::async(std::launch::async, fileOf, entries[k]));
        for (size_t k = 0; k < files.size(); ++k) {
            const int32_t i = entries[first + k];
            const SoundKind kind = game.sounds[static_cast<size_t>(i)].kind;
            const std::string name = kind == SoundKind::InstrumentBank ? soundFileName(i, kind) : wavFileName(i, kind);
            // get() raises the entry's error; the futures not yet taken finish before it leaves.
            writeFileAtomic(joinPath(folder, name), files[k].get());
        }
    }
}

}  // namespace gf
