// What the commands of gloamfell-cli share: the invocation, the two kinds of failure and the
// parsing of the words every command takes (episodes, numbers, game folders).
#pragma once

#include <map>
#include <ostream>
#include <string>
#include <vector>

#include "gamedata/GameFolder.h"
#include "gamedata/MapArchive.h"
#include "session/Session.h"
#include "settings/AppPaths.h"

namespace gf::cli {

inline constexpr const char* kToolName = "gloamfell-cli";

// A mistake in the command line, as opposed to a run-time error of a command.
struct UsageError {
    std::string message;
};

// A command that did part of its work and has said what went wrong: its last word, and exit 1.
struct CommandFailed {
    std::string message;
};

struct Invocation {
    // Where Episode<n>.gfm are read (render-map) or written (make-demo); empty: the program's
    // own places (AppPaths).
    std::string symbolsFolder;
    const AppPaths& paths;
    std::vector<std::string> args;  // the command's arguments
    std::ostream& out;
    std::map<std::string, std::string> options;  // option name -> value, of the options given
    std::ostream* err = nullptr;                   // notes beside the output (a song cut short, warnings)
};

// A whole number of 32 bits (usage error naming what otherwise).
int32_t parseNumber(const std::string& text, const char* what);
// 1, 2 or 3 (usage error otherwise).
int32_t parseEpisode(const std::string& text);

// Error 76 naming the folder when it is no folder.
void requireFolder(const std::string& folder);
// The value of an option as given, or fallback when it is not given.
std::string optionValue(const Invocation& in, const std::string& name, const std::string& fallback);

// The folder as a game folder; error 76 when it is no folder.
GameFolder openFolder(const std::string& folder);
// The folder of an episode the window would be showing; an episode it would not offer is
// refused with the file that is missing.
GameFolder openEpisode(const std::string& folder, int32_t episode);
// The game at folder opened as the window opens it, with episode on show; an episode the window
// would show empty (its image archive lists no group) is refused with the reason. The warnings of
// its image keys go to the error stream.
Session openSession(const Invocation& in, const GameFolder& folder, int32_t episode);
// The cells of map `map` of the episode on show (error 9 when it is not listed).
MapCellTable readListedMap(const Session& session, int32_t map);
// Where the symbol files of the episodes are read: the symbols folder when one is given.
SymbolFileFinder symbolFiles(const Invocation& in);

// The edit command: gloamfell-cli edit GAME NEWGAME EDIT...
void editGame(Invocation& in);
// The edit command's words after its name, as its line in the usage and in --help.
extern const char* const kEditArguments;
// The edits it takes, one line each, for --help.
std::string editHelpText();

}  // namespace gf::cli
