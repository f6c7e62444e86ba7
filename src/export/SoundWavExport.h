// Export of voices and songs as wave files: the bank songs play with, names, and the writers.
#pragma once

#include <cstdint>
#include <functional>
#include <string>

#include "audio/InstrumentBank.h"
#include "audio/SongRenderer.h"
#include "audio/WavStream.h"
#include "base/ByteSink.h"
#include "base/FileSystem.h"
#include "export/ExportAll.h"
#include "gamedata/Game.h"

namespace gf {

// Songs are written with the precise emulator, the one the window plays them with: a wave
// file sounds as the song does when played. Its instances share no state, so Export All renders
// several songs at once (the fast emulator's library code keeps global tables and could not).
inline constexpr FmEmulator kWavExportEmulator = FmEmulator::Precise;

// The entry's list text: "InstBank n", "MIDI n", "VOC n"; "entry n" for an entry of no known kind.
std::string soundEntryName(const Game& game, int32_t entry);

// The instruments songs play with: of the listed instrument banks, the one of the highest entry
// number that reads, from SND.DAT (chooseSongBank); the built-in default bank when none is listed.
// When no listed bank reads, the error of the highest-numbered one ("InstBank 0: ...").
SongBankChoice readSongBankChoice(const Game& game);
inline InstrumentBank readSongBank(const Game& game) { return readSongBankChoice(game).bank; }

// True when path ends in ".wav", in any case.
bool isWavFileName(const std::string& path);

// "Sound nnn.wav" for a voice, "Song nnn.wav" for a song: soundFileName with .wav; "" otherwise.
std::string wavFileName(int32_t entry, SoundKind kind);

// What a save dialog's answer asks for: the file to write and whether it is a wave file. A name
// ending in .wav is one whatever the filter; with the wave filter chosen, a name ending in the
// entry's own extension (the proposal) or in none gets .wav in its place. The wave filter is the
// one whose extension is "wav".
struct SoundSaveTarget {
    std::string path;
    bool wav = false;
};
SoundSaveTarget soundSaveTarget(const std::string& chosenPath, const std::string& selectedFilter, SoundKind kind);

// The wave file of a voice (its own rate and sample format) or of a song (44100 Hz, 16-bit,
// stereo, rendered with readSongBank) written into sink block by block, so that a song of any
// length costs a few hundred kilobytes of memory; progress may stop it (WavWriteResult::finished
// false). Error 13 for an instrument bank or an unlisted entry; the readers' errors, naming the
// entry, for bad bytes, raised before the first byte is written.
WavWriteResult writeSoundWav(const Game& game, int32_t entry, ByteSink& sink,
                             const WavProgress& progress = {});

// writeSoundWav with the bank given (unused for a voice), for runs that read it once for all songs.
WavWriteResult writeSoundWavWith(const Game& game, int32_t entry, const InstrumentBank& bank, ByteSink& sink,
                                 const WavProgress& progress = {});

// writeSoundWav's file in memory.
Bytes soundWavFile(const Game& game, int32_t entry);

// writeSoundWav into the file path as writeFileAtomic writes it: nothing is written when an error
// or progress stops it (finished false), and an existing file then stays as it was. A file of the
// game's folder is refused (GameFileGuard).
WavWriteResult writeSoundWavFile(const Game& game, int32_t entry, const std::string& path,
                            const WavProgress& progress = {});

// Writes the wave file of entry as path through the export engine, so that Cancel (options.cancel)
// stops it and leaves no file and no temporary file; options.format is unused. A file of the
// game's folder is refused (GameFileGuard). A song's progress within its file comes as reports of
// secondsDone of secondsTotal, from the thread that renders it; their answers stop nothing.
ExportAllResult saveSoundWav(const Game& game, int32_t entry, const std::string& path,
                             const ExportAllOptions& options);

// What the status bar says after saveSoundWav: "Song 003.wav written to FOLDER", or "Export
// cancelled: Song 003.wav not written".
std::string savedFileStatusText(const ExportAllResult& result, const std::string& path);

// Export All as wave files: every listed voice and song as wavFileName says, in entry order.
// The instrument bank makes no sound, so it is written unchanged as Gloamfell.ibk, as Export
// All writes it: the folder keeps what the songs were played with. The songs are rendered on
// several cores, each straight into its file, and the files take their names in entry order.
// An entry that cannot be rendered is left out and listed in the result; the others are written.
// onCut hears, in entry order, of each song written cut at its length limit.
ExportAllResult exportAllSoundsAsWav(const Game& game, const std::string& folder, const SongCutNotice& onCut = {});

}  // namespace gf
