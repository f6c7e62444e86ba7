// Opening the chosen folder and switching its episode for the window that holds them.
#include "session/SessionHolder.h"

#include <utility>

#include "settings/RecentFolders.h"

namespace gf {

SessionHolder::SessionHolder(SymbolFileFinder symbolFile, std::string errorSource)
    : symbolFile_(std::move(symbolFile)), errorSource_(std::move(errorSource)) {}

const Session& SessionHolder::open() {
    try {
        session_ = Session::open(GameFolder(folder_, errorSource_), symbolFile_);
    } catch (...) {
        // Nothing of a folder that did not open is kept, nor of the one open before it.
        session_ = Session();
        throw;
    }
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
