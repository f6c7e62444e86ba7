// The command table of gloamfell-cli and the sequences behind each command.
#include "cli/CliApp.h"

#include <cerrno>
#include <climits>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <system_error>

#include "cli/MapImageFile.h"
#include "demo/DemoGame.h"
#include "export/modExport.h"
#include "gamedata/GameFolder.h"
#include "gamedata/ImageArchive.h"
#include "gamedata/ListBox.h"
#include "gamedata/MapArchive.h"
#include "gamedata/PaletteFiles.h"
#include "gamedata/ProgramContext.h"
#include "gamedata/RuntimeError.h"
#include "gamedata/SoundArchive.h"
#include "mapview/MapRenderer.h"
#include "mapview/modMapSymbols.h"

namespace gf::cli {

namespace {

constexpr const char* kToolName = "gloamfell-cli";

// A mistake in the command line, as opposed to a run-time error of a command.
struct UsageError {
    std::string message;
};

struct Invocation {
    std::string symbolsFolder;  // where Episode<n>.gfm are read (render-map) or written (make-demo)
    std::vector<std::string> args;  // the command's arguments
    std::ostream& out;
};

int32_t ParseNumber(const std::string& text, const char* what) {
    if (text.empty()) throw UsageError{std::string(what) + " must be a number, not an empty word"};
    errno = 0;
    char* end = nullptr;
    const long long value = std::strtoll(text.c_str(), &end, 10);
    if (*end != '\0' || text.find_first_of(" \t+") != std::string::npos || errno == ERANGE ||
        value < INT32_MIN || value > INT32_MAX)
        throw UsageError{std::string(what) + " must be a whole number, not \"" + text + "\""};
    return static_cast<int32_t>(value);
}

int32_t ParseEpisode(const std::string& text) {
    const int32_t episode = ParseNumber(text, "EP");
    if (episode < 1 || episode > 3) throw UsageError{"EP must be 1, 2 or 3, not " + text};
    return episode;
}

void RequireFolder(const std::string& folder) {
    std::error_code ec;
    if (!std::filesystem::is_directory(ToFsPath(folder), ec))
        throw RuntimeError(ErrPathNotFound, folder + ": path not found (no such folder).");
}

GameState OpenFolder(const std::string& folder) {
    RequireFolder(folder);
    GameState state;
    state.GameFolder = folder;
    return state;
}

// The folder and episode the window would be showing; an episode it would not offer is refused
// with the file that is missing.
GameState OpenEpisode(const std::string& folder, int32_t episode) {
    GameState state = OpenFolder(folder);
    if (!EpisodeAvailable(state, episode)) {
        for (const char* name : {kMapFileTemplate, kImageFileTemplate}) {
            const std::string path = GamePath(state, name, episode);
            if (!FileExists(path)) RaiseFileNotFound(path);
        }
    }
    state.Episode = episode;
    return state;
}

void PrintList(const MemoryListBox& list, std::ostream& out) {
    for (const std::string& text : list.Texts()) out << text << '\n';
}

// The groups of the episode loaded, and the listed group `group` (error 9 when it is not listed).
const ImageGroup& ListedGroup(GameState& state, int32_t group) {
    MemoryListBox lstGroup;
    LoadImageGroups(state, lstGroup);
    for (int i = 0; i < lstGroup.Count(); ++i)
        if (lstGroup.ItemData(i) == group) return state.Groups[static_cast<size_t>(group)];
    throw RuntimeError(ErrSubscriptOutOfRange, "Group " + std::to_string(group) + " is not listed in " +
                                                   GamePath(state, kImageFileTemplate) + ".");
}

void CmdEpisodes(Invocation& in) {
    const GameState state = OpenFolder(in.args[0]);
    for (int32_t episode = 1; episode <= 3; ++episode)
        if (EpisodeAvailable(state, episode)) in.out << episode << '\n';
}

void CmdSounds(Invocation& in) {
    GameState state = OpenFolder(in.args[0]);
    MemoryListBox lstSound;
    LoadSoundList(state, lstSound);
    PrintList(lstSound, in.out);
}

void CmdGroups(Invocation& in) {
    GameState state = OpenEpisode(in.args[0], ParseEpisode(in.args[1]));
    MemoryListBox lstGroup;
    LoadImageGroups(state, lstGroup);
    PrintList(lstGroup, in.out);
}

void CmdImages(Invocation& in) {
    GameState state = OpenEpisode(in.args[0], ParseEpisode(in.args[1]));
    const ImageGroup& group = ListedGroup(state, ParseNumber(in.args[2], "GROUP"));
    for (size_t j = 0; j < group.Images.size(); ++j) in.out << j << '\n';
}

void CmdCodes(Invocation& in) {
    GameState state = OpenEpisode(in.args[0], ParseEpisode(in.args[1]));
    in.out << CodesText(ListedGroup(state, ParseNumber(in.args[2], "GROUP")).Codes) << '\n';
}

void CmdMaps(Invocation& in) {
    GameState state = OpenEpisode(in.args[0], ParseEpisode(in.args[1]));
    MemoryListBox lstMap;
    LoadMapList(state, lstMap);
    PrintList(lstMap, in.out);
}

void CmdExportImage(Invocation& in) {
    GameState state = OpenEpisode(in.args[0], ParseEpisode(in.args[1]));
    const int32_t group = ParseNumber(in.args[2], "GROUP");
    const int32_t image = ParseNumber(in.args[3], "IMAGE");
    LoadPalette(state);
    ListedGroup(state, group);
    SaveBytes(in.args[4], LoadImage(state, group, image), true);
}

void CmdExportSound(Invocation& in) {
    GameState state = OpenFolder(in.args[0]);
    const int32_t entry = ParseNumber(in.args[1], "ENTRY");
    MemoryListBox lstSound;
    LoadSoundList(state, lstSound);
    if (entry < 0 || entry >= kSoundEntryCount || SoundSaveDialog(state.Sounds[static_cast<size_t>(entry)].Kind) == nullptr)
        throw RuntimeError(ErrSubscriptOutOfRange,
                           "Sound entry " + std::to_string(entry) + " of " + GamePath(state, kSoundFile) +
                               " is not listed: it is absent or of no recognised kind.");
    SaveBytes(in.args[2], ReadSoundEntry(state, entry), true);
}

void CmdExportAllImages(Invocation& in) {
    GameState state = OpenEpisode(in.args[0], ParseEpisode(in.args[1]));
    RequireFolder(in.args[2]);
    LoadPalette(state);
    MemoryListBox lstGroup;
    LoadImageGroups(state, lstGroup);
    ExportAllImages(state, in.args[2]);
}

void CmdExportAllSounds(Invocation& in) {
    GameState state = OpenFolder(in.args[0]);
    RequireFolder(in.args[1]);
    MemoryListBox lstSound;
    LoadSoundList(state, lstSound);
    ExportAllSounds(state, in.args[1]);
}

// Symbol files are looked up in the program's folder; the tool points that at --symbols.
class SymbolFolderScope {
public:
    explicit SymbolFolderScope(const std::string& folder) : saved_(Program().Folder) { Program().Folder = folder; }
    ~SymbolFolderScope() { Program().Folder = saved_; }
    SymbolFolderScope(const SymbolFolderScope&) = delete;
    SymbolFolderScope& operator=(const SymbolFolderScope&) = delete;

private:
    std::string saved_;
};

void CmdRenderMap(Invocation& in) {
    GameState state = OpenEpisode(in.args[0], ParseEpisode(in.args[1]));
    const int32_t map = ParseNumber(in.args[2], "MAP");
    InitColourTable();
    {
        SymbolFolderScope scope(in.symbolsFolder);
        LoadMapSymbols(state.Episode);
    }
    MemoryListBox lstMap;
    LoadMapList(state, lstMap);
    if (map < 0 || map >= lstMap.Count())
        throw RuntimeError(ErrSubscriptOutOfRange, "Map " + std::to_string(map) + " is not listed in " +
                                                       GamePath(state, kMapFileTemplate) + " (it holds " +
                                                       std::to_string(lstMap.Count()) + " maps).");
    lstMap.Select(map);
    Bitmap picMap(kMapPixels, kMapPixels, false);
    DrawMap(state, lstMap, picMap);
    SaveBytes(in.args[3], EncodeMapImage(picMap, in.args[3]), true);
}

void CmdMakeDemo(Invocation& in) {
    demo::WriteDemoGame(in.args[0]);
    demo::WriteDemoSymbols(in.args[0]);
    RequireFolder(in.symbolsFolder);
    demo::WriteDemoSymbols(in.symbolsFolder);
}

struct Command {
    const char* name;
    const char* arguments;
    const char* help;
    const char* example;
    std::function<void(Invocation&)> run;
};

const std::vector<Command>& Commands() {
    static const std::vector<Command> commands = {
        {"episodes", "GAME", "the episodes the game folder offers: 1, then 2 and 3 when their archives exist",
         "episodes ~/games/gloamfell", CmdEpisodes},
        {"sounds", "GAME", "the sound list of SND.DAT (InstBank n, MIDI n, VOC n; n is the entry number)",
         "sounds ~/games/gloamfell", CmdSounds},
        {"groups", "GAME EP", "the image groups of episode EP (Group n)", "groups ~/games/gloamfell 1", CmdGroups},
        {"images", "GAME EP GROUP", "the images of a listed group (0, 1, 2, ...)",
         "images ~/games/gloamfell 1 7", CmdImages},
        {"codes", "GAME EP GROUP", "the group's 90 code bytes as one line of 0xNN entries",
         "codes ~/games/gloamfell 1 7", CmdCodes},
        {"maps", "GAME EP", "the maps of episode EP (Map 0, Map 1, ...)", "maps ~/games/gloamfell 2", CmdMaps},
        {"export-image", "GAME EP GROUP IMAGE FILE",
         "writes image IMAGE (from 0) of group GROUP as an 8-bit bitmap file, as File > Export does",
         "export-image ~/games/gloamfell 1 7 0 \"Picture 1-007-01.bmp\"", CmdExportImage},
        {"export-sound", "GAME ENTRY FILE",
         "writes sound entry ENTRY (its directory number) unchanged; the entry must be listed",
         "export-sound ~/games/gloamfell 5 \"Sound 005.voc\"", CmdExportSound},
        {"export-all-images", "GAME EP FOLDER",
         "writes every image of every listed group of episode EP into FOLDER, as Export All does",
         "export-all-images ~/games/gloamfell 1 out/pictures", CmdExportAllImages},
        {"export-all-sounds", "GAME FOLDER", "writes every listed sound entry into FOLDER, as Export All does",
         "export-all-sounds ~/games/gloamfell out/sounds", CmdExportAllSounds},
        {"render-map", "GAME EP MAP FILE",
         "draws map MAP of episode EP, 448 x 448, with Episode<EP>.gfm of the symbols folder;\n"
         "      PNG when FILE ends in .png, else a 24-bit BMP",
         "render-map ~/games/gloamfell 1 0 map.png", CmdRenderMap},
        {"make-demo", "FOLDER",
         "writes the synthetic demo game (all three episodes) into FOLDER, and its symbol files\n"
         "      Episode1.gfm to Episode3.gfm into FOLDER and into the symbols folder",
         "make-demo demo-game", CmdMakeDemo},
    };
    return commands;
}

const Command* FindCommand(const std::string& name) {
    for (const Command& c : Commands())
        if (name == c.name) return &c;
    return nullptr;
}

size_t CountWords(const char* text) {
    size_t words = 0;
    bool inWord = false;
    for (const char* p = text; *p != '\0'; ++p) {
        const bool letter = *p != ' ';
        if (letter && !inWord) ++words;
        inWord = letter;
    }
    return words;
}

std::string UsageLines() {
    std::string text = std::string("usage: ") + kToolName + " [--symbols DIR] COMMAND ARGS...\n       " +
                       kToolName + " --help\ncommands:\n";
    for (const Command& c : Commands()) text += std::string("  ") + c.name + " " + c.arguments + "\n";
    return text;
}

}  // namespace

std::string HelpText() {
    std::string text = std::string("usage: ") + kToolName + " [--symbols DIR] COMMAND ARGS...\n\n" +
                       "Lists and exports the data of a Gloamfell game folder GAME with the readers of the\n"
                       "window: the same lists, the same files, the same errors. Output goes to standard\n"
                       "output, one item per line; errors go to standard error as\n"
                       "\"gloamfell-cli: error N: DESCRIPTION\" with exit code 1; a usage mistake exits with 2.\n\n"
                       "options:\n"
                       "  --symbols DIR  the folder of the symbol files Episode<n>.gfm (default: the\n"
                       "                 program's own folder)\n"
                       "  --help         this text\n\ncommands:\n";
    for (const Command& c : Commands()) {
        text += std::string("  ") + c.name + " " + c.arguments + "\n      " + c.help + "\n      example: " +
                kToolName + " " + c.example + "\n";
    }
    return text;
}

int RunCli(const std::vector<std::string>& args, std::ostream& out, std::ostream& err) {
    try {
        std::string symbols = Program().Folder;
        size_t i = 0;
        for (; i < args.size() && args[i].rfind("--", 0) == 0; ++i) {
            if (args[i] == "--help") {
                out << HelpText();
                return kExitOk;
            }
            if (args[i] != "--symbols") throw UsageError{"unknown option " + args[i]};
            if (++i == args.size()) throw UsageError{"--symbols needs a folder"};
            symbols = args[i];
        }
        if (i == args.size()) throw UsageError{"no command given"};
        const Command* command = FindCommand(args[i]);
        if (command == nullptr) throw UsageError{"unknown command " + args[i]};
        Invocation in{symbols, std::vector<std::string>(args.begin() + static_cast<long>(i) + 1, args.end()), out};
        if (in.args.size() != CountWords(command->arguments))
            throw UsageError{std::string(command->name) + " takes " + command->arguments};
        command->run(in);
        out.flush();
        return kExitOk;
    } catch (const UsageError& e) {
        err << kToolName << ": " << e.message << "\n" << UsageLines();
        return kExitUsage;
    } catch (const RuntimeError& e) {
        err << kToolName << ": error " << e.Number() << ": " << e.Description() << "\n";
        return kExitError;
    } catch (const std::exception& e) {
        err << kToolName << ": error: " << e.what() << "\n";
        return kExitError;
    }
}

}  // namespace gf::cli
