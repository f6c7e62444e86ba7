// The open game as one value: the folder as read, the episode on show and its map symbols.
#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "base/RuntimeError.h"
#include "edit/GameEdits.h"
#include "gamedata/Episode.h"
#include "gamedata/Game.h"
#include "mapview/CodeImages.h"
#include "mapview/SymbolSet.h"

namespace gf {

inline constexpr int32_t kFirstEpisode = 1;
inline constexpr int32_t kLastEpisode = 3;

// Where the symbol file of an episode is read from ("" or a missing file: every code its default).
using SymbolFileFinder = std::function<std::string(int32_t episode)>;

// A failed open or episode switch: the reader's error, and what a status line says beside it of
// where the episode stopped ("MAP.2 holds no map."), empty when nothing.
class SessionError : public RuntimeError {
public:
    SessionError(const RuntimeError& error, std::string note)
        : RuntimeError(error.kind(), error.description(), error.source()), note_(std::move(note)) {}
    const std::string& note() const { return note_; }

private:
    std::string note_;
};

// A game folder opened with one of its episodes. A value is never changed: open and withEpisode
// build a new one whole or raise their error, so a failure leaves the value in hand as it was.
// The parts sit behind shared pointers to immutable data, so a copy costs a few reference counts
// and a worker can keep the value it started on while the window swaps in another. The edits of
// the game are one more such part laid over the game as read: every reader of the value reads
// the edited archives.
class Session {
public:
    // Nothing open: an empty Game, episode 0, symbols never loaded, no episode offered.
    Session();

    // The folder-open sequence: GAME.PAL, UIF.DAT and SND.DAT of folder, then episode `episode`
    // (withEpisode), then which of the episodes 2 and 3 are offered (both archives present). An
    // episode that stops (no image group) still opens the folder. Raises SessionError.
    static Session open(GameFolder folder, SymbolFileFinder symbolFile, int32_t episode = kFirstEpisode);

    // The episode switch: this game with episode number (1 to 3): its symbols, its image directory
    // (the first listed group's first image read as it will be shown), its map directory (map 0
    // read), in this order. An image directory of no group stops the switch there: the value then
    // has that episode with its groups and no maps, stopText() says why, and the episode is no
    // longer offered. The symbol file's image keys are checked against the image directory: one
    // naming an image the episode lacks goes to warnings(). Raises SessionError, leaving this
    // value as it was.
    Session withEpisode(int32_t number) const;

    // Whether a game folder is open.
    bool isOpen() const { return folder_->open; }
    const Game& game() const { return folder_->game; }
    const Episode& episode() const { return shown_->episode; }
    const SymbolSet& symbols() const { return shown_->symbols; }
    // The images the symbol file gives codes, those of them the episode has: what the map's
    // images look and the walk view draw.
    const CodeImages& codeImages() const { return shown_->codeImages; }
    // What a status line and the command line's error stream say of the episode's symbol file
    // beside a switch that went through: the image keys that gave no image ("FILE, [Plane 1
    // Images] key 7: the episode has no group 40"). The codes stay unmapped; nothing stops.
    const std::vector<std::string>& warnings() const { return shown_->warnings; }
    // Where the symbols of the episode on show were read from: the symbol file finder's answer
    // ("" when it found none).
    const std::string& symbolFile() const { return shown_->symbolFile; }
    // This value with the episode's symbol file read again from where the finder finds it now:
    // its symbols, its code images and their warnings; the rest as it is. Raises the symbol
    // file's error, leaving this value as it was.
    Session withSymbolsReread() const;
    // Whether the View menu offers episode number (1 to 3).
    bool offers(int32_t number) const;
    // Why the episode on show stopped ("IMG.2 lists no image group."); empty for a whole episode.
    const std::string& stopText() const { return shown_->stopText; }
    bool stopped() const { return !shown_->stopText.empty(); }

    // This game with edits laid over the game as read, in place of those before: the game folder
    // reads the archives they change from memory, and the episode's directories are read again
    // from them. The episode on show and its symbols stay. Raises the errors of placing them.
    Session withEdits(GameEdits edits) const;
    const GameEdits& edits() const { return folder_->edits; }
    // The cells of a map as the game folder has it on disk, under every edit; empty cells for a
    // map past the archive's count.
    MapCellTable originalMap(int32_t episode, int32_t map) const;

private:
    // What is read once per folder.
    struct Folder {
        bool open = false;
        Game game;
        SymbolFileFinder symbolFile;
        GameEdits edits;
    };
    // What is read at each episode switch.
    struct Shown {
        Episode episode;
        SymbolSet symbols;
        CodeImages codeImages;
        std::vector<std::string> warnings;
        std::string symbolFile;
        std::string stopText;

        // The code images of the symbols that the groups have, and the warnings of the others.
        void checkCodeImages();
    };

    std::shared_ptr<const Folder> folder_;
    std::shared_ptr<const Shown> shown_;
    std::array<bool, kLastEpisode> offered_{};
};

}  // namespace gf
