// Voices and songs written as wave files.
#include "export/SoundWavExport.h"

#include <algorithm>
#include <atomic>
#include <condition_variable>
#include <mutex>
#include <optional>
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

SongBankChoice readSongBankChoice(const Game& game) {
    return chooseSongBank(game.sounds, [&game](int entry) {
        return readInstrumentBank(readSoundEntry(game, entry), soundEntryName(game, entry));
    });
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

namespace {

// The wave file of a listed voice or song with the bank songs play with (unused for a voice).
WavWriteResult writeEntryWavWith(const Game& game, int32_t entry, const InstrumentBank& bank, ByteSink& sink,
                                 const WavProgress& progress) {
    const SoundKind kind = soundEntryAt(game.sounds, entry).kind;
    const std::string name = soundEntryName(game, entry);
    if (kind != SoundKind::Voice && kind != SoundKind::Midi)
        return writeEntryWav(kind, {}, name, bank, kWavExportEmulator, sink, progress);  // raises error 13
    return writeEntryWav(kind, readSoundEntry(game, entry), name, bank, kWavExportEmulator, sink, progress);
}

// Only songs need the bank: a voice is written even when every bank is damaged.
InstrumentBank bankFor(const Game& game, int32_t entry) {
    return soundEntryAt(game.sounds, entry).kind == SoundKind::Midi ? readSongBank(game) : InstrumentBank{};
}

}  // namespace

WavWriteResult writeSoundWav(const Game& game, int32_t entry, ByteSink& sink, const WavProgress& progress) {
    return writeEntryWavWith(game, entry, bankFor(game, entry), sink, progress);
}

Bytes soundWavFile(const Game& game, int32_t entry) {
    MemorySink sink;
    writeSoundWav(game, entry, sink);
    return std::move(sink.bytes);
}

WavWriteResult writeSoundWavFile(const Game& game, int32_t entry, const std::string& path,
                            const WavProgress& progress) {
    // The entry and the bank are read before the file is begun: their errors leave nothing behind.
    const InstrumentBank bank = bankFor(game, entry);
    WavWriteResult result;
    removeLeftoverTemporaryFiles(toFsPath(path).parent_path().u8string());
    writeFileAtomic(path, [&](ByteSink& sink) {
        result = writeEntryWavWith(game, entry, bank, sink, progress);
        return result.finished;
    });
    return result;
}

void exportAllSoundsAsWav(const Game& game, const std::string& folder, const SongCutNotice& onCut) {
    std::vector<int32_t> entries;
    bool songs = false;
    for (int32_t i = 0; i < kSoundEntryCount; ++i) {
        const SoundEntry& sound = game.sounds[static_cast<size_t>(i)];
        if (sound.offset > 0 && sound.length > 0 && sound.kind != SoundKind::None) entries.push_back(i);
        songs = songs || sound.kind == SoundKind::Midi;
    }
    // Read once for every song; an error in it is the first song's.
    std::optional<InstrumentBank> bank;
    std::optional<RuntimeError> bankError;
    if (songs) {
        try {
            bank = readSongBank(game);
        } catch (const RuntimeError& e) {
            bankError = e;
        }
    }
    removeLeftoverTemporaryFiles(folder);  // once per run, not once per file

    // A song takes seconds to render on one core: several are rendered side by side, each straight
    // into its temporary file, so memory stays small whatever their lengths. A finished file waits
    // until the one before it has its name, so the names are taken in entry order and an error
    // stops at the first failing entry with those before it written and none after it.
    std::mutex mutex;
    std::condition_variable turn;
    size_t named = 0;  // entries[0, named) have their files
    std::optional<RuntimeError> failure;
    std::atomic<size_t> next{0};
    const auto waitForTurn = [&](std::unique_lock<std::mutex>& lock, size_t k) {
        turn.wait(lock, [&] { return named == k || failure.has_value(); });
        return !failure.has_value();
    };
    const auto work = [&] {
        for (size_t k; (k = next.fetch_add(1)) < entries.size();) {
            const int32_t i = entries[k];
            const SoundKind kind = game.sounds[static_cast<size_t>(i)].kind;
            const std::string name = kind == SoundKind::InstrumentBank ? soundFileName(i, kind) : wavFileName(i, kind);
            bool cut = false;
            try {
                {
                    std::unique_lock<std::mutex> lock(mutex);
                    if (failure) return;
                }
                const bool written = writeFileAtomic(joinPath(folder, name), [&](ByteSink& sink) {
                    if (kind == SoundKind::InstrumentBank) {
                        sink.write(readSoundEntry(game, i));
                    } else {
                        if (kind == SoundKind::Midi && bankError) throw *bankError;
                        cut = writeEntryWavWith(game, i, bank ? *bank : InstrumentBank{}, sink, {}).cut;
                    }
                    std::unique_lock<std::mutex> lock(mutex);
                    return waitForTurn(lock, k);
                });
                std::lock_guard<std::mutex> lock(mutex);
                if (!written) return;  // a file before it failed
                if (cut && onCut) onCut(i);
                ++named;
            } catch (const RuntimeError& e) {
                std::unique_lock<std::mutex> lock(mutex);
                if (waitForTurn(lock, k)) failure = e;
            }
            turn.notify_all();
        }
    };
    const size_t threadCount = std::clamp<size_t>(std::thread::hardware_concurrency(), 1, 8);
    std::vector<std::thread> threads;
    for (size_t t = 1; t < std::min(threadCount, entries.size()); ++t) threads.emplace_back(work);
    work();
    for (std::thread& thread : threads) thread.join();
    if (failure) throw *failure;
}

}  // namespace gf
