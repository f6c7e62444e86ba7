// What a panel of the main window needs from the window that holds it.
#pragma once

#include <atomic>
#include <functional>
#include <optional>
#include <string>

#include "gamedata/Episode.h"
#include "gamedata/Game.h"
#include "export/ExportEngine.h"
#include "mapview/CodeImages.h"
#include "mapview/SymbolSet.h"
#include "session/Session.h"

namespace gf {

class UiServices;

// Export work the window runs on a worker thread under its progress window: given where to report
// and the flag that Cancel sets, it writes its files and says what it wrote.
using ExportWork = std::function<ExportAllResult(const ExportProgressReport& progress, const std::atomic<bool>& cancel)>;

class PanelHost {
public:
    // The open game folder, read-only: an empty Game before one opened.
    virtual const Game& game() const = 0;
    // The episode on show, read-only: number 0 and nothing listed before the first switch.
    virtual const Episode& episode() const = 0;
    // The map symbols of the episode on show.
    virtual const SymbolSet& symbols() const = 0;
    // The open game as one value, the edits laid over it: what game(), episode() and symbols() show.
    virtual const Session& session() const = 0;
    // Takes the edits to after as one step the user can undo, called text in the Edit menu
    // ("Fill 37 cells"); every panel then shows the game with them. Nothing happens when they
    // change nothing; an error placing them is raised, with the edits as they were.
    virtual void applyEdit(const std::string& text, GameEdits after) = 0;
    // Gives code of plane the image (none: no image) in the episode's symbol file, as one step the
    // user can undo; the session then reads the file again and every panel shows it. A failed
    // save is reported and changes nothing.
    virtual void setCodeImage(int plane, int code, const std::optional<CodeImage>& image) = 0;
    // Runs a command the user started from a panel: its errors are reported and the window goes on.
    virtual void runCommand(const std::function<void()>& command) = 0;

    // The dialogs, message boxes and the busy pointer.
    virtual UiServices& services() = 0;
    // Where the export dialogs start; an export tells where it went, for the next to start there.
    virtual std::string exportStartFolder() const = 0;
    virtual void rememberExportFolder(const std::string& folder) = 0;
    // Runs work on a worker thread while the window shows the progress (a window of that title)
    // and stays responsive;
    // returns what it wrote, or raises its error here.
    virtual ExportAllResult runExportWork(const std::string& title, const ExportWork& work) = 0;
    // A message in the window's status bar.
    virtual void showStatus(const std::string& text) = 0;

protected:
    ~PanelHost() = default;
};

}  // namespace gf
