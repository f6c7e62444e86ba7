// What a panel of the main window needs from the window that holds it.
#pragma once

#include <functional>

#include "gamedata/Episode.h"
#include "gamedata/Game.h"
#include "mapview/SymbolSet.h"

namespace gf {

class PanelHost {
public:
    // The open game folder, read-only: an empty Game before one opened.
    virtual const Game& game() const = 0;
    // The episode on show, read-only: number 0 and nothing listed before the first switch.
    virtual const Episode& episode() const = 0;
    // The map symbols of the episode on show.
    virtual const SymbolSet& symbols() const = 0;
    // Runs a command the user started from a panel: its errors are reported and the window goes on.
    virtual void runCommand(const std::function<void()>& command) = 0;

protected:
    ~PanelHost() = default;
};

}  // namespace gf
