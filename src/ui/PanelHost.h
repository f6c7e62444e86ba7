// What a panel of the main window needs from the window that holds it.
#pragma once

#include <functional>

#include "gamedata/GameSession.h"
#include "mapview/SymbolSet.h"

namespace gf {

class PanelHost {
public:
    // The open game folder and episode, which every panel reads and the map panel's reader fills.
    virtual GameSession& session() = 0;
    // The map symbols of the episode on show.
    virtual const SymbolSet& symbols() const = 0;
    // Runs a command the user started from a panel: its errors are reported and the window goes on.
    virtual void runCommand(const std::function<void()>& command) = 0;

protected:
    ~PanelHost() = default;
};

}  // namespace gf
