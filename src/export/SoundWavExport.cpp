// Voices and songs written as wave files.
#include "export/SoundWavExport.h"

#include "audio/EntryAudio.h"
#include "export/Export.h"
#include "export/ExportAll.h"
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

std::string soundEntryName(const GameSession& session, int32_t entry) {
    const SoundKind kind = soundEntryAt(session, entry).kind;
    for (const SoundKindInfo& info : kSoundKinds)
        if (info.kind == kind) return info.listText + std::to_string(entry);
    return "entry " + std::to_string(entry);
}

InstrumentBank readSongBank(const GameSession& session) {
    const int entry = songBankEntry(session);
    if (entry < 0) return defaultInstrumentBank();
    return readInstrumentBank(readSoundEntry(session, entry), soundEntryName(session, entry));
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

void exportAllSoundsAsWav(const GameSession& session, const std::string& folder) {
    ExportAllOptions options;
    options.sounds = SoundFileForm::Wave;
    exportAllSounds(session, folder, options);
}

}  // namespace gf
