// The game folder the user chose and the session open on it, replaced whole by each open and switch.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "edit/EditHistory.h"
#include "session/Session.h"
#include "settings/IniDocument.h"

namespace gf {

class SessionHolder {
public:
    // symbolFile: where each episode's symbols are read. errorSource: the source of the errors of
    // missing game files, the program's name.
    SessionHolder(SymbolFileFinder symbolFile, std::string errorSource);
    // The history reads the game's own maps through the holder that owns it.
    SessionHolder(const SessionHolder&) = delete;
    SessionHolder& operator=(const SessionHolder&) = delete;

    // The game folder as chosen or remembered, kept unchanged when its opening failed.
    const std::string& folder() const { return folder_; }
    void setFolder(std::string folder) { folder_ = std::move(folder); }
    // What is open: an empty session before the first open and after a failed one.
    const Session& session() const { return session_; }

    // Opens folder() with its first episode, which then replaces what was held; after a failure
    // nothing is held and the SessionError is raised.
    const Session& open();
    // The episode switch on what is held; after a failure what is held stays and the
    // SessionError is raised.
    const Session& switchEpisode(int32_t number);
    // Lets go of what is open and of its edits; the folder stays as chosen.
    void close();

    // The edits of what is open, step by step; opening a folder starts a new history.
    const EditHistory& history() const { return history_; }
    // Takes the edits to after as one step called text and lays them over the game; false (and
    // nothing changes) when they change nothing. Raises the errors of placing them, the edits and
    // the session staying as they were.
    bool edit(std::string text, GameEdits after);
    // The step before, or the one undone last, taken back or done again, laid over the game.
    void undo();
    void redo();
    // The episode's symbol file read again after a change of it; raises its error, what is held
    // staying as it was.
    const Session& rereadSymbols();
    // The edits as they are now are the ones saved (no unsaved edits until the next step).
    void markSaved() { history_.markSaved(); }

    // Puts folder() first in the recent folders of settings and stores them there (OpenPath and
    // the folders opened before it); returns the list, newest first.
    std::vector<std::string> rememberFolder(IniDocument& settings) const;

private:
    SymbolFileFinder symbolFile_;
    std::string errorSource_;
    std::string folder_;
    Session session_;
    EditHistory history_;
};

}  // namespace gf
