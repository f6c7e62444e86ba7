// Opening the chosen folder and switching its episode for the window that holds them.
#include "session/SessionHolder.h"

#include <utility>

#include "settings/RecentFolders.h"

namespace gf {

SessionHolder::SessionHolder(SymbolFileFinder symbolFile, std::string errorSource)
    : symbolFile_(std::move(symbolFile)),
      errorSource_(std::move(errorSource)),
      history_([this](int32_t episode, int32_t map) { return session_.originalMap(episode, map); }) {}

const Session& SessionHolder::open() {
    history_.clear();
    try {
        session_ = Session::open(GameFolder(folder_, errorSource_), symbolFile_);
    } catch (...) {
        // Nothing of a folder that did not open is kept, nor of the one open before it.
        session_ = Session();
        throw;
    }
    return session_;
}

void SessionHolder::close() {
    session_ = Session();
    history_.clear();
}

bool SessionHolder::edit(std::string text, GameEdits after) {
    // The session is built first, so a failure leaves both the history and what is on show.
    const Session next = session_.withEdits(after);
    const size_t maps = after.maps.size();
    if (!history_.record(std::move(text), std::move(after))) return false;
    // The history drops a map painted back to the game's own: then its edits are laid instead.
    session_ = history_.edits().maps.size() == maps ? next : session_.withEdits(history_.edits());
    return true;
}

void SessionHolder::undo() {
    if (!history_.canUndo()) return;
    history_.undo();
    try {
        session_ = session_.withEdits(history_.edits());
    } catch (...) {
        history_.redo();
        throw;
    }
}

void SessionHolder::redo() {
    if (!history_.canRedo()) return;
    history_.redo();
    try {
        session_ = session_.withEdits(history_.edits());
    } catch (...) {
        history_.undo();
        throw;
    }
}

const Session& SessionHolder::rereadSymbols() {
    session_ = session_.withSymbolsReread();
    return session_;
}

const Session& SessionHolder::switchEpisode(int32_t number) {
    session_ = session_.withEpisode(number);
    return session_;
}

std::vector<std::string> SessionHolder::rememberFolder(IniDocument& settings) const {
    RecentFolders recent(settings);
    recent.add(folder_);
    recent.store(settings);
    return recent.folders();
}

}  // namespace gf
