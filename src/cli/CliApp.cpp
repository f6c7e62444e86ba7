// The command table of gloamfell-cli and the sequences behind each command.
#include "cli/CliApp.h"
#include "cli/CliSupport.h"
#include "cli/RenderView.h"

#include <cerrno>
#include <climits>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <functional>
#include <map>
#include <system_error>

#include "audio/SoundDetails.h"
#include "demo/DemoGame.h"
#include "export/Export.h"
#include "export/ExportAll.h"
#include "export/SoundWavExport.h"
#include "gamedata/Episode.h"
#include "gamedata/Game.h"
#include "gamedata/GameFolder.h"
#include "gamedata/GameSurvey.h"
#include "gamedata/ImageArchive.h"
#include "gamedata/ListItem.h"
#include "gamedata/MapArchive.h"
#include "gamedata/PaletteFiles.h"
#include "base/RuntimeError.h"
#include "cli/MapLookOptions.h"
#include "gamedata/SoundArchive.h"
#include "mapview/CodeSearch.h"
#include "picture/RgbImageFile.h"
#include "mapview/MapLegend.h"
#include "mapview/MapRenderer.h"
#include "mapview/MapView.h"
#include "mapview/SymbolFiles.h"
#include "mapview/SymbolSet.h"
#include "modding/Pack.h"
#include "modding/Unpack.h"
#include "cli/ModCommands.h"
#include "session/Session.h"

namespace gf::cli {

namespace {

// An option a command takes besides its arguments, anywhere after the command's name, with one
// value. The command checks the value: a bad one is a run-time error, not a usage mistake.
struct CommandOption {
    // Must be spelled exactly as the command's row in commands(): the two tables are joined by
    // this text alone, and an option under another spelling would be refused and left out of the
    // help.
    const char* command;
    const char* name;
    const char* value;  // nullptr for an option that takes none
    const char* help;
    // Only takes the brackets off in the synopsis. The refusal comes from requiredOption(), so a
    // command with a required option has to ask for it there as well.
    bool required = false;  // the command cannot go without it
};

// One row for each pair of command and option, read by the parser, the usage lines and the help
// alike. A default named in the help text is only words: the value used is the fallback the
// command hands to optionValue(), so both have to change together. The list is built on the first
// call and is const, so pointers into it stay valid.
const std::vector<CommandOption>& commandOptions() {
    static const std::vector<CommandOption> options = {
        {"render-map", "--zoom", "N", "enlarges every pixel to an N x N block, N from 1 (the default) to 6"},
        {"render-map", "--plane", "0|1|both", "the planes drawn: both (the default), 0, or 1 over black"},
        {"render-map", "--look", "symbols|images",
         "the symbols' tiles (the default), or the images the symbol file gives codes"},
        {"render-map", "--cell", "N", "with --look images, cells of N x N pixels: 16 (the default), 32 or 64"},
        {"render-view", "--size", "WxH",
         "the picture's width and height in pixels, each from 1 to 4096 (640x400 the default)"},
        {"render-all-maps", "--zoom", "N", "enlarges every pixel to an N x N block, N from 1 (the default) to 6"},
        {"render-all-maps", "--plane", "0|1|both", "the planes drawn: both (the default), 0, or 1 over black"},
        {"render-all-maps", "--format", "png|bmp", "the files' format: png (the default) or bmp (24-bit)"},
        {"render-all-maps", "--look", "symbols|images", "as render-map --look"},
        {"render-all-maps", "--cell", "N", "as render-map --cell"},
        {"export-all-images", "--format", "png|bmp",
         "the files' format: bmp (the default) or png (indexed, the palette in the game's order)"},
        {"export-all-sounds", "--wav", nullptr,
         "voices and songs as wave files (Sound nnn.wav, Song nnn.wav), the bank unchanged"},
        {"pack", "--exact", nullptr,
         "every warning is an error: a colour the game's palette lacks, a transparent pixel, a part of a\n"
         "      map the game does not show, a file beyond the items, a wave file resampled"},
        {"pack", "--keep-rate", nullptr,
         "a wave file at another rate than a voice holds is stored at the nearest one as it is, not\n"
         "      resampled (its pitch shifts by the difference)"},
        {"status", "--exact", nullptr, "as pack --exact: the first warning is an error"},
        {"make-demo", "--edited", nullptr,
         "the demo with one map cell, image, code byte and sound changed, to try make-mod on"},
        {"make-mod", "-o", "NAME.gfmod", "the package to write", true},
        {"make-mod", "--title", "TEXT", "the mod's title (default: the package's name)"},
        {"make-mod", "--author", "TEXT", "who made it"},
        {"make-mod", "--description", "TEXT", "what it does"},
        {"apply", "-o", "NEWGAME", "the new game folder to write, new or empty", true},
        {"apply", "--prefer", "later|earlier",
         "of two mods that change one item differently, the one given later (or earlier) wins"},
    };
    return options;
}

// Both names have to match: an option that belongs to another command gives nullptr here, which
// takeOptions() turns into a usage mistake. --zoom is found for render-map, for instance, but not
// for legend.
const CommandOption* findOption(const std::string& command, const std::string& name) {
    for (const CommandOption& o : commandOptions())
        if (command == o.command && name == o.name) return &o;
    return nullptr;
}

// The options of command taken out of words, which keeps the arguments.
std::map<std::string, std::string> takeOptions(const std::string& command, std::vector<std::string>& words) {
    // With the words g 1 0 m.png --zoom 3 for render-map, the map ends up as --zoom = 3 and words
    // as g 1 0 m.png. The arguments keep their order wherever the options stood between them.
    std::map<std::string, std::string> options;
    std::vector<std::string> rest;
    for (size_t i = 0; i < words.size(); ++i) {
        // rfind with position 0 tests the start of the word only. A single dash other than -o does
        // not make an option, so a word such as -90 stays an argument and reaches the command's
        // own number check.
        if (words[i].rfind("--", 0) != 0 && words[i] != "-o") {
            rest.push_back(words[i]);
            continue;
        }
        if (findOption(command, words[i]) == nullptr)
            throw UsageError{command + " has no option " + words[i]};
        // An option without a value is stored with an empty text, so commands ask for it with
        // options.count() and not by its value. The word after it is left alone and is looked at
        // in its own turn.
        if (findOption(command, words[i])->value == nullptr) {
            if (!options.emplace(words[i], "").second) throw UsageError{words[i] + " is given twice"};
            continue;
        }
        // The word after the option is its value whatever it looks like, even one that starts with
        // two dashes; only the end of the words means that the value is missing.
        if (i + 1 == words.size()) throw UsageError{words[i] + " needs a value"};
        // emplace() leaves an existing key as it is and says so, which is how a repeated option is
        // noticed instead of one value silently winning.
        if (!options.emplace(words[i], words[i + 1]).second) throw UsageError{words[i] + " is given twice"};
        // Steps over the value, which would otherwise be read again as an argument or an option.
        ++i;
    }
    // Replaced only after the whole list was read, since the loop still indexes the old words;
    // what runCli() counts afterwards is arguments alone.
    words = std::move(rest);
    return options;
}

// " [--zoom N] [--plane 0|1|both]" for a command with options.
std::string optionsSynopsis(const std::string& command) {
    // For apply this gives " -o NEWGAME [--prefer later|earlier]": the leading space lets callers
    // append it straight after the arguments, and a command without options gives an empty text.
    std::string text;
    for (const CommandOption& o : commandOptions())
        if (command == o.command)
            text += std::string(o.required ? " " : " [") + o.name + (o.value ? std::string(" ") + o.value : "") +
                    (o.required ? "" : "]");
    return text;
}

}  // namespace

// The fallback stands for an absent option only. An option given an empty word returns that empty
// word, which parseFormat(), for one, then refuses with error 9.
std::string optionValue(const Invocation& in, const std::string& name, const std::string& fallback) {
    const auto it = in.options.find(name);
    return it == in.options.end() ? fallback : it->second;
}

namespace {

// --format: png or bmp; error 9 for anything else.
ImageFormat parseFormat(const Invocation& in, const std::string& fallback) {
    // The fallback differs by command, bmp for export-all-images and png for render-all-maps, and
    // goes through the same checks as a value the user typed.
    const std::string format = optionValue(in, "--format", fallback);
    if (format == "png") return ImageFormat::Png;
    if (format != "bmp") throw RuntimeError(ErrorKind::BadValue, "--format " + format + ": the format must be png or bmp.");
    return ImageFormat::Bmp;
}

// The folder a command writes its files into, made with any missing parents as mkdir -p makes
// them: 76 when a part of the path is a file, 75 with the system's reason for others.
void makeFolder(const std::string& folder) {
    std::error_code ec;
    const std::filesystem::path path = toFsPath(folder);
    // A folder that exists already is enough, whatever it holds. An error from this look is
    // dropped on purpose: a missing folder is the usual case, and create_directories() sets ec
    // anew.
    if (std::filesystem::is_directory(path, ec)) return;
    std::filesystem::create_directories(path, ec);
    // No error is not enough by itself: the path has to be a folder now. If something else stands
    // there, the next test reports it as error 76 even though ec is clear.
    if (!ec && std::filesystem::is_directory(path, ec)) return;
    if (!ec || ec == std::errc::not_a_directory || ec == std::errc::file_exists)
        throw RuntimeError(ErrorKind::FolderNotFound, folder + ": path not found (a part of it is a file, not a folder).");
    // Either kind that errorKindOfErrno() can return is shown as 75; the system's own message
    // tells a refused permission from a full disk.
    throw RuntimeError(errorKindOfErrno(ec.value()), folder + ": the folder cannot be made (" + ec.message() + ").");
}

}  // namespace

// An episode that episodeAvailable() turns down is put to requireFile(), map archive first, so
// that the error can name a file. If neither call throws, the folder is returned all the same and
// the readers that follow have to report what they find.
GameFolder openEpisode(const std::string& folder, int32_t episode) {
    GameFolder game = openFolder(folder);
    if (!episodeAvailable(game, episode)) {
        for (const char* name : {kMapFileTemplate, kImageFileTemplate}) {
            const std::string path = gamePath(game, name, episode);
            requireFile(path);
        }
    }
    return game;
}

// Turns the state a session ends up in into what the command line needs: a stopped session becomes
// an exception, and warnings become lines on the error stream, which keeps them out of output that
// another program may be reading.
Session openSession(const Invocation& in, const GameFolder& folder, int32_t episode) {
    Session session = Session::open(folder, symbolFiles(in), episode);
    // Checked before the warnings and before the session is handed out, so no command works on a
    // session that has stopped; its own text becomes the description of error 9.
    if (session.stopped()) throw RuntimeError(ErrorKind::BadValue, session.stopText());
    // An image key of the symbol file that gives no image leaves its code unmapped: the command goes on.
    if (in.err != nullptr)
        for (const std::string& warning : session.warnings()) *in.err << kToolName << ": warning: " << warning << '\n';
    return session;
}

namespace {

// Prints the text of each item and leaves out its data number, so an empty list gives no output at
// all and is not an error.
void printList(const ListItems& items, std::ostream& out) {
    for (const ListItem& item : items) out << item.text << '\n';
}

// The listed group `group` of an episode's groups (error 9 when it is not listed).
const ImageGroup& listedGroup(const ImageDirectory& groups, const GameFolder& folder, int32_t episode,
                              int32_t group) {
    // Compares with the listed items instead of checking a range, so a group that is in the
    // directory but not listed is refused too, and group serves as an index only after it has
    // matched. The reference returned points into groups, which is why callers keep the directory
    // in a variable of their own.
    for (const ListItem& item : groupItems(groups))
        if (item.data == group) return groups[static_cast<size_t>(group)];
    throw RuntimeError(ErrorKind::BadValue, "Group " + std::to_string(group) + " is not listed in " +
                                                gamePath(folder, kImageFileTemplate, episode) + ".");
}

void listEpisodes(Invocation& in) {
    const GameFolder folder = openFolder(in.args[0]);
    // An episode that is not available has no line, so the numbers printed may have gaps, and a
    // folder offering none prints nothing without that being an error.
    for (int32_t episode = 1; episode <= 3; ++episode)
        if (episodeAvailable(folder, episode)) in.out << episode << '\n';
}

void printSurvey(Invocation& in) {
    const GameFolder folder = openFolder(in.args[0]);
    // A verdict is output, not an exception: an item reported as unreadable gets its line like the
    // others, and the exit code does not tell the two apart.
    for (const ItemReport& report : surveyGame(folder)) in.out << report.item << '\t' << verdictText(report.verdict) << '\n';
}

void listSounds(Invocation& in) {
    const GameFolder folder = openFolder(in.args[0]);
    printList(soundItems(loadSoundDirectory(folder)), in.out);
}

void listGroups(Invocation& in) {
    // Parsed before the folder is opened, so whatever parseEpisode() refuses is reported ahead of
    // trouble with the folder. The other commands here that take an episode keep this order.
    const int32_t episode = parseEpisode(in.args[1]);
    const GameFolder folder = openEpisode(in.args[0], episode);
    printList(groupItems(loadImageDirectory(folder, episode)), in.out);
}

void listImages(Invocation& in) {
    const int32_t episode = parseEpisode(in.args[1]);
    const GameFolder folder = openEpisode(in.args[0], episode);
    const ImageDirectory groups = loadImageDirectory(folder, episode);
    // A reference into groups, not a copy: the directory in the line above must stay a named
    // variable for as long as group is in use.
    const ImageGroup& group = listedGroup(groups, folder, episode, parseNumber(in.args[2], "GROUP"));
    // Prints the positions alone, without decoding an image; they are the IMAGE numbers that
    // export-image takes, counted from 0.
    for (size_t j = 0; j < group.images.size(); ++j) in.out << j << '\n';
}

void printCodes(Invocation& in) {
    const int32_t episode = parseEpisode(in.args[1]);
    const GameFolder folder = openEpisode(in.args[0], episode);
    const ImageDirectory groups = loadImageDirectory(folder, episode);
    // The window's text ends each entry with a space; a line of output ends at its last entry.
    std::string text = codesText(listedGroup(groups, folder, episode, parseNumber(in.args[2], "GROUP")).codes);
    while (!text.empty() && text.back() == ' ') text.pop_back();
    // A text that is empty, or was nothing but spaces, still gives one line, an empty one.
    in.out << text << '\n';
}

void listMaps(Invocation& in) {
    const int32_t episode = parseEpisode(in.args[1]);
    const GameFolder folder = openEpisode(in.args[0], episode);
    printList(mapItems(loadMapDirectory(folder, episode)), in.out);
}

void exportImage(Invocation& in) {
    const int32_t number = parseEpisode(in.args[1]);
    const GameFolder folder = openEpisode(in.args[0], number);
    const int32_t group = parseNumber(in.args[2], "GROUP");
    const int32_t image = parseNumber(in.args[3], "IMAGE");
    // The session is opened for two things, the groups of the episode and the palette the picture
    // is written with. It brings the symbol files along, so their warnings can show up here as
    // well.
    const Session session = openSession(in, folder, number);
    // Called for its check alone, and the result is dropped: an unlisted group ends the command
    // here with error 9, before its number is used to read an image.
    listedGroup(session.episode().groups, folder, number, group);
    // The image is read and converted while the arguments are worked out, so an exception from
    // either comes before saveBytes() is entered and FILE has not been touched by then.
    saveBytes(in.args[4],
              imageFile(readEpisodeImage(folder, session.episode(), group, image), session.game().palette,
                        imageFormatOfFile(in.args[4])),
              true, folder.path());
}

// A song whose events go on past the length limit was written as its first part: said on the
// error stream, which leaves the output and the exit status as they are.
void noteSongCut(const Invocation& in, const Game& game, int32_t entry) {
    *in.err << kToolName << ": " << soundEntryName(game, entry) << " is cut at "
            << durationText(kMaxSongSeconds) << ": its events go on longer than a song is played.\n";
}

void exportSound(Invocation& in) {
    const GameFolder folder = openFolder(in.args[0]);
    const int32_t entry = parseNumber(in.args[1], "ENTRY");
    // A sound needs no other file of the game.
    const Game game = openGameSounds(folder);
    // The range is tested first, so the entry is used as an index only when it lies from 0 to
    // kSoundEntryCount - 1. An entry in range whose kind has no save dialog is refused with the
    // same message.
    if (entry < 0 || entry >= kSoundEntryCount ||
        soundSaveDialog(game.sounds[static_cast<size_t>(entry)].kind) == nullptr)
        throw RuntimeError(ErrorKind::BadValue,
                           "Sound entry " + std::to_string(entry) + " of " + gamePath(game.folder, kSoundFile) +
                               " is not listed: it is absent or of no recognised kind.");
    // A wave file is the sound the entry makes; any other name gets the entry's bytes unchanged.
    if (isWavFileName(in.args[2])) {
        // The note depends on what the writing returns, so it is printed after the wave file has
        // been written; a cut song is a success with a remark, not an error.
        if (writeSoundWavFile(game, entry, in.args[2]).cut) noteSongCut(in, game, entry);
    } else {
        saveBytes(in.args[2], readSoundEntry(game, entry), true, game.folder.path());
    }
}

void exportEveryImage(Invocation& in) {
    ExportAllOptions options;
    // Read before anything is opened, so a wrong format ends the command before the game folder is
    // looked at.
    options.format = parseFormat(in, "bmp");
    const int32_t number = parseEpisode(in.args[1]);
    const GameFolder folder = openEpisode(in.args[0], number);
    const Session session = openSession(in, folder, number);
    // Made after the session has opened, so a game that cannot be read does not leave a new, empty
    // folder behind.
    makeFolder(in.args[2]);
    exportAllImages(session.game(), session.episode(), in.args[2], options);
}

void exportEverySound(Invocation& in) {
    const GameFolder folder = openFolder(in.args[0]);
    const Game game = openGameSounds(folder);
    makeFolder(in.args[1]);
    // Tested by presence, because takeOptions() stores an option without a value as an empty text.
    if (in.options.count("--wav") == 0) {
        exportAllSounds(game, in.args[1]);
        return;
    }
    // The callback borrows in and game by reference, so it may be called only while this function
    // runs. It gives each cut song its note, apart from the entries left out, which come back in
    // the result.
    const ExportAllResult result =
        exportAllSoundsAsWav(game, in.args[1], [&](int32_t entry) { noteSongCut(in, game, entry); });
    if (result.leftOut.empty()) return;
    // The other files are written; the entries that could not be rendered are listed at the end.
    for (const LeftOutItem& item : result.leftOut)
        *in.err << kToolName << ": error " << errorNumber(item.error) << ": " << item.error.description() << "\n";
    // Thrown after the lines above so that the summary comes last. runCli() answers this type with
    // exit code 1 and without the usage lines, although the files that could be rendered are
    // there.
    throw CommandFailed{leftOutText(result)};
}

// --zoom: a whole number from 1 to 6; error 9 for anything else.
int parseZoom(const Invocation& in) {
    // The default goes through the same check as a typed value, as text.
    const std::string text = optionValue(in, "--zoom", "1");
    // Digits only, and two at most, so that stoi() can neither throw nor overflow. "3" and "06"
    // pass as 3 and 6, "12" passes here and fails the range below, while "100", "+3" and an empty
    // word count as no number.
    const bool digits = !text.empty() && text.size() <= 2 && text.find_first_not_of("0123456789") == std::string::npos;
    // 0 stands for text that is no number. This works because the smallest zoom is above 0, so the
    // one range test below refuses both cases with the same message.
    const int zoom = digits ? std::stoi(text) : 0;
    if (zoom < kMinMapZoom || zoom > kMaxMapZoom)
        throw RuntimeError(ErrorKind::BadValue, "--zoom " + text + ": the zoom must be a whole number from " +
                                                       std::to_string(kMinMapZoom) + " to " +
                                                       std::to_string(kMaxMapZoom) + ".");
    return zoom;
}

// --plane: 0, 1 or both; error 9 for anything else.
MapPlanes parsePlanes(const Invocation& in) {
    // The pair returned is plane 0 first, then plane 1. Each accepted word switches on at least
    // one of them, so a view with nothing to draw cannot come out of here.
    const std::string text = optionValue(in, "--plane", "both");
    if (text == "both") return {true, true};
    if (text == "0") return {true, false};
    if (text == "1") return {false, true};
    throw RuntimeError(ErrorKind::BadValue, "--plane " + text + ": the plane must be 0, 1 or both.");
}

}  // namespace

// Maps are checked by range and not against a list as groups are: an episode holding 3 maps takes
// 0, 1 and 2. The negative test comes before the cast to an unsigned type, and the message gives
// the count so that the user can see the limit.
MapCellTable readListedMap(const Session& session, int32_t map) {
    const GameFolder& folder = session.game().folder;
    const Episode& episode = session.episode();
    if (map < 0 || static_cast<size_t>(map) >= episode.maps.size())
        throw RuntimeError(ErrorKind::BadValue, "Map " + std::to_string(map) + " is not listed in " +
                                                    gamePath(folder, kMapFileTemplate, episode.number) +
                                                    " (it holds " + std::to_string(episode.maps.size()) + " maps).");
    return readEpisodeMap(folder, episode, map);
}

namespace {

void renderOneMap(Invocation& in) {
    const int32_t episode = parseEpisode(in.args[1]);
    const int32_t map = parseNumber(in.args[2], "MAP");
    // The look, the zoom and the planes are read before the session is opened, so a bad option is
    // reported without loading the game; with several bad ones, this order decides which is named.
    const MapLookChoice look = parseMapLook(in.options);
    MapView view;
    view.zoom = parseZoom(in);
    view.planes = parsePlanes(in);
    // The opened folder is not kept in a variable here; the lines below take it from
    // session.game().folder.
    const Session session = openSession(in, openEpisode(in.args[0], episode), episode);
    const MapCellTable cells = readListedMap(session, map);
    // The name of FILE goes to rgbImageFile(), which settles the format from it. Drawing and
    // encoding happen before saveBytes() is entered, so an exception from them comes before the
    // file is written.
    saveBytes(in.args[3], rgbImageFile(renderMapLook(session, cells, view, look, in.err), in.args[3]), true,
              session.game().folder.path());
}

void renderAllMaps(Invocation& in) {
    const int32_t episode = parseEpisode(in.args[1]);
    MapView view;
    view.zoom = parseZoom(in);
    view.planes = parsePlanes(in);
    ExportAllOptions options;
    options.format = parseFormat(in, "png");
    const MapLookChoice look = parseMapLook(in.options);
    const GameFolder folder = openEpisode(in.args[0], episode);
    const Session session = openSession(in, folder, episode);
    // Follows the parsing and the opening, so a bad option or an unreadable game is reported
    // without a new folder being made.
    makeFolder(in.args[2]);
    // The two looks differ in the tiles handed to the same exportAllMaps(): the session's symbols
    // here, which the zoom enlarges, or tiles built from the episode's images further down.
    if (look.look == MapLook::Symbols) {
        exportAllMaps(session.game(), session.episode(), session.symbols(), view, in.args[2], options);
        return;
    }
    // The zoom was still parsed above, so --zoom 9 is refused with either look, while --zoom 3
    // with images is accepted and then replaced by 1.
    view.zoom = 1;  // the cells have their size already
    exportAllMaps(session.game(), session.episode(), imageTilesOf(session, look, in.err), view, in.args[2], options);
}

void printLegend(Invocation& in) {
    const int32_t episode = parseEpisode(in.args[1]);
    const int32_t map = parseNumber(in.args[2], "MAP");
    const Session session = openSession(in, openEpisode(in.args[0], episode), episode);
    const MapCellTable cells = readListedMap(session, map);
    // The counts come from the cells and the session's symbols are handed over for the names. The
    // name stands last after a tab, so one with spaces in it is still a single field.
    for (const MapLegendRow& row : buildMapLegend(cells, session.symbols()))
        in.out << row.plane << '\t' << row.code << '\t' << row.count << '\t' << row.name << '\n';
}

void findCells(Invocation& in) {
    const int32_t episode = parseEpisode(in.args[1]);
    const int32_t plane = parseNumber(in.args[2], "PLANE");
    const Session session = openSession(in, openEpisode(in.args[0], episode), episode);
    // The code is turned into a query before the maps are read, so whatever codeQuery() refuses
    // costs no reading. It gets the symbols because CODE may be a name that stands for several
    // codes of the plane.
    const CodeQuery query = codeQuery(session.symbols(), plane, in.args[3]);
    std::vector<MapCellTable> maps;
    // All the maps are read before the first line is printed: an exception from one of them ends
    // the command without a partial list of matches.
    for (const ListItem& map : mapItems(session.episode().maps))
        maps.push_back(readEpisodeMap(session.game().folder, session.episode(), map.data));
    // A cell is numbered row by row, so the remainder gives x and the quotient y. On a map 64
    // cells wide, cell 131 is printed as x 3, y 2, since 131 = 2 * 64 + 3.
    for (const MapCodeMatches& found : findCodes(maps, query))
        for (const int cell : found.cells)
            in.out << found.map << '\t' << cell % kMapSide << '\t' << cell / kMapSide << '\n';
}

void makeDemo(Invocation& in) {
    if (in.options.count("--edited") != 0)
        demo::writeEditedDemoGame(in.args[0]);
    else
        demo::writeDemoGame(in.args[0]);
    // The symbol files go into the game folder as well as into the symbols folder below, so the
    // demo carries its own set with it.
    demo::writeDemoSymbols(in.args[0]);
    // An empty symbolsFolder means that --symbols was not given, and the folder the program may
    // write its data to takes its place.
    const std::string symbols = in.symbolsFolder.empty() ? in.paths.writableDataFolder() : in.symbolsFolder;
    // Comes after the demo and its own symbol files are written, so an exception here leaves
    // FOLDER filled and only the second set missing.
    requireFolder(symbols);
    demo::writeDemoSymbols(symbols);
}

void printWarnings(const ModRunResult& result, std::ostream* err) {
    // Without an error stream the warnings are dropped; the command counts as done either way,
    // since they are printed after the work has finished.
    if (err == nullptr) return;
    for (const std::string& w : result.warnings) *err << kToolName << ": warning: " << w << '\n';
}

void unpackGame(Invocation& in) {
    UnpackOptions options;
    // Asked for the symbol file by episode. With --symbols the path comes from that folder alone;
    // otherwise findSymbolFile() looks through the program's usual folders. The function borrows
    // in, which outlives the call below.
    options.symbolFile = [&in](int32_t episode) {
        return in.symbolsFolder.empty() ? findSymbolFile(in.paths, episode) : symbolFilePath(in.symbolsFolder, episode);
    };
    // Picks the unpackGame() of the modding headers by its three arguments; it is not a call to
    // this function.
    printWarnings(unpackGame(in.args[0], in.args[1], options), in.err);
}

PackOptions packOptions(const Invocation& in) {
    // --keep-rate is stored the other way round: its absence turns resampling on. status shares
    // this function but has no --keep-rate in the option table, so it always judges a folder as a
    // pack with resampling would.
    PackOptions options;
    options.exact = in.options.count("--exact") != 0;
    options.resample = in.options.count("--keep-rate") == 0;
    return options;
}

// As in unpackGame(), the inner call is the modding function, chosen by its arguments.
void packGame(Invocation& in) { printWarnings(packGame(in.args[0], in.args[1], packOptions(in)), in.err); }

// One line per file or part: what pack does with it, a tab, the file, a tab, the item or the reason.
void printPackStatus(Invocation& in) {
    const PackStatus status = packStatus(in.args[0], packOptions(in));
    // These three lists share one line shape and are walked together. The table holds pointers
    // into status, which therefore has to stay a named variable.
    const std::pair<const char*, const std::vector<PackStatusLine>*> lists[] = {
        {"edited", &status.edited}, {"added", &status.added}, {"removed", &status.removed}};
    for (const auto& [kind, lines] : lists)
        for (const PackStatusLine& line : *lines) in.out << kind << '\t' << line.file << '\t' << line.what << '\n';
    // Warnings and unchanged files have two fields where the other kinds have three, so a program
    // reading this output has to look at the first field before it counts the rest.
    for (const std::string& warning : status.warnings) in.out << "warning\t" << warning << '\n';
    for (const PackStatusLine& line : status.ignored) in.out << "ignored\t" << line.file << '\t' << line.what << '\n';
    for (const std::string& name : status.unchanged) in.out << "unchanged\t" << name << '\n';
}

// The value of an option the command cannot go without.
std::string requiredOption(const Invocation& in, const std::string& command, const std::string& name) {
    // An empty name is treated like a missing option. Both are usage mistakes, so they end with
    // exit code 2 and the usage lines even though the command is already running.
    const auto it = in.options.find(name);
    if (it == in.options.end() || it->second.empty()) throw UsageError{command + " needs " + name + " and a name after it"};
    return it->second;
}

void makeMod(Invocation& in) {
    // Filled by position: title, author, description. An option left out and one given an empty
    // word both arrive as an empty text, so the package code cannot tell them apart.
    ModInfo info{optionValue(in, "--title", ""), optionValue(in, "--author", ""), optionValue(in, "--description", "")};
    // requiredOption() is worked out before makeModPackage() is entered, so a missing -o ends the
    // command before any packing begins.
    makeModPackage(in.args[0], in.args[1], requiredOption(in, "make-mod", "-o"), info, in.paths.app().versionText(), in.out,
                   *in.err);
}

void showModInfo(Invocation& in) { printModInfo(in.args[0], in.out); }

void applyMods(Invocation& in) {
    // Asked for first, so that a missing -o is reported before a bad --prefer.
    const std::string output = requiredOption(in, "apply", "-o");
    const std::string preferText = optionValue(in, "--prefer", "");
    // None stays when --prefer is absent or empty, and a conflict between two mods is then not
    // settled here by their order.
    ModPreference prefer = ModPreference::None;
    if (preferText == "later") prefer = ModPreference::Later;
    else if (preferText == "earlier") prefer = ModPreference::Earlier;
    else if (!preferText.empty())
        throw RuntimeError(ErrorKind::BadValue, "--prefer " + preferText + ": the choice must be later or earlier.");
    // The first argument is the game and the rest are the mods, in the order given, which is what
    // later and earlier refer to. takesArguments() has already made sure of two arguments, so the
    // list holds at least one mod.
    applyModPackages(in.args[0], std::vector<std::string>(in.args.begin() + 1, in.args.end()), output, prefer, in.out, *in.err);
}

// One row of the command table. Apart from run and ownWords its fields are text for the user, but
// arguments is also read by the program.
struct Command {
    const char* name;
    // Also the rule for the argument count: takesArguments() counts the words in it, so each
    // argument must be a single word, and "[" may only open the part that can repeat.
    const char* arguments;
    // helpText() indents the first line alone by six spaces, so a text of several lines has to
    // carry that indent after each line break itself.
    const char* help;
    // Written without the tool's name, which helpText() puts in front.
    const char* example;
    std::function<void(Invocation&)> run;
    // The command reads its own words (a list of edits): no options are taken out and the count
    // of its arguments is not checked.
    bool ownWords = false;
};

// The order of the rows is the order of the usage lines and the help. A new command needs its row
// here and, for its options, rows in commandOptions() under the same name. The list is const and
// lives as long as the program, so the pointer from findCommand() stays valid.
const std::vector<Command>& commands() {
    static const std::vector<Command> commands = {
        {"episodes", "GAME", "the episodes the game folder offers: 1, then 2 and 3 when their archives exist",
         "episodes ~/games/gloamfell", listEpisodes},
        {"info", "GAME",
         "the verdict on every item of the game's files, one line each: ITEM, a tab, then \"readable\"\n"
         "      (with what a short file lacks, which reads as 0) or \"error N: DESCRIPTION\", the error the\n"
         "      window, the exports and unpack give that item. Items: GAME.PAL, UIF.DAT, SND.DAT entry n\n"
         "      (every present entry), IMG.e group n (every listed group), MAP.e (its map list), MAP.e map m",
         "info ~/games/gloamfell", printSurvey},
        {"sounds", "GAME", "the sound list of SND.DAT (InstBank n, MIDI n, VOC n; n is the entry number)",
         "sounds ~/games/gloamfell", listSounds},
        {"groups", "GAME EP", "the image groups of episode EP (Group n)", "groups ~/games/gloamfell 1", listGroups},
        {"images", "GAME EP GROUP", "the images of a listed group (0, 1, 2, ...)",
         "images ~/games/gloamfell 1 8", listImages},
        {"codes", "GAME EP GROUP", "the group's 90 code bytes as one line of 0xNN entries",
         "codes ~/games/gloamfell 1 8", printCodes},
        {"maps", "GAME EP", "the maps of episode EP (Map 0, Map 1, ...)", "maps ~/games/gloamfell 2", listMaps},
        {"export-image", "GAME EP GROUP IMAGE FILE",
         "writes image IMAGE (from 0) of group GROUP as an 8-bit bitmap file, as File > Export does;\n"
         "      an indexed PNG with the palette in the game's order when FILE ends in .png",
         "export-image ~/games/gloamfell 1 8 0 \"Picture 1-008-01.bmp\"", exportImage},
        {"export-sound", "GAME ENTRY FILE",
         "writes sound entry ENTRY (its directory number) unchanged; the entry must be listed.\n"
         "      When FILE ends in .wav (any case): the sound as a wave file instead, a voice at its own\n"
         "      rate and sample format, a song as the game played it (FM chip, the game's instrument\n"
         "      bank; 44100 Hz, 16-bit, stereo)",
         "export-sound ~/games/gloamfell 10 \"Sound 010.voc\"", exportSound},
        {"export-all-images", "GAME EP FOLDER",
         "writes every image of every listed group of episode EP into FOLDER, as Export All does;\n"
         "      FOLDER is made when it is missing, with the folders above it, as mkdir -p makes it",
         "export-all-images ~/games/gloamfell 1 out/pictures --format png", exportEveryImage},
        {"export-all-sounds", "GAME FOLDER",
         "writes every listed sound entry into FOLDER (made when missing), as Export All does.\n"
         "      As wave files, an entry that cannot be rendered is left out, the others are written,\n"
         "      and the entries left out are named at the end (exit code 1)",
         "export-all-sounds ~/games/gloamfell out/sounds --wav", exportEverySound},
        {"render-map", "GAME EP MAP FILE",
         "draws map MAP of episode EP, 448 x 448 times the zoom, with Episode<EP>.gfm of the symbols\n"
         "      folder; PNG when FILE ends in .png, else a 24-bit BMP. With --look images, as View >\n"
         "      Game Images draws it: 64 x 64 cells of --cell pixels, each code's image of the episode\n"
         "      (its symbol tile where it has none), 1024, 2048 or 4096 pixels a side",
         "render-map ~/games/gloamfell 1 0 map.png --zoom 3", renderOneMap},
        {"render-view", "GAME EP MAP X Y ANGLE FILE",
         "draws the view from cell (X, Y) (0 to 63) of map MAP as View > Walk From Here shows it:\n"
         "      the eye at the cell's centre, at half a wall's height, looking ANGLE degrees (0 east,\n"
         "      90 north, up the map), 60 degrees across; walls and sprites are the images the\n"
         "      [Plane 0 Images] and [Plane 1 Images] of Episode<EP>.gfm give their codes. PNG when\n"
         "      FILE ends in .png, else a 24-bit BMP",
         "render-view ~/games/gloamfell 1 0 11 10 90 view.png", renderView},
        {"render-all-maps", "GAME EP FOLDER",
         "draws every map of episode EP as render-map does into FOLDER (made when missing), as\n"
         "      Map EP-mm.png (or .bmp), as File > Export All of the Maps panel writes them",
         "render-all-maps ~/games/gloamfell 1 out/maps --zoom 2 --format png", renderAllMaps},
        {"legend", "GAME EP MAP",
         "the codes map MAP uses, sorted by plane then code, one line each: PLANE CODE COUNT NAME,\n"
         "      tab-separated; NAME from Episode<EP>.gfm of the symbols folder (\"Nothing\" for an\n"
         "      undefined code 0, \"Unknown\" for other undefined codes); plane-1 code 0, nothing on\n"
         "      the overlay, has no line",
         "legend ~/games/gloamfell 1 0", printLegend},
        {"find", "GAME EP PLANE CODE",
         "every cell of every map of episode EP holding CODE on PLANE (0 or 1), one line each:\n"
         "      MAP X Y, tab-separated, in map order, then row by row (y, then x); no line when no\n"
         "      map holds it. CODE is a number, 0 to 255 or 0x00 to 0xFF, or a name as\n"
         "      Episode<EP>.gfm of the symbols folder gives it (any case): every code of the plane\n"
         "      with that name is found (\"Unknown\" finds every undefined code; plane-1 code 0, the\n"
         "      empty overlay, only by its number)",
         "find ~/games/gloamfell 1 1 Key", findCells},
        {"unpack", "GAME DIR",
         "writes the whole game into DIR (new or empty) as files to edit: images/ indexed PNGs in\n"
         "      the game's palette, maps/ Tiled maps (Map e-mm.tmx, layers Plane 0 and Plane 1, drawn with\n"
         "      the symbol files' tiles), sounds/ every entry as its own file (Sound nnn.voc, Song\n"
         "      nnn.mid, Bank nnn.ibk, Entry nnn.bin), original/ the game's files and the manifest\n"
         "      gloamfell-mod.txt. Edit them in an image editor or in Tiled, then pack",
         "unpack ~/games/gloamfell my-mod", unpackGame},
        {"status", "DIR",
         "what pack DIR would do, writing nothing, one line each: KIND, a tab, FILE, a tab, WHAT.\n"
         "      KIND is edited (the item it changes), added (a new map, image, group or sound),\n"
         "      removed (the last maps or images whose files are gone), warning (then its text),\n"
         "      ignored (a file or part of a file that changes nothing, and why) or unchanged (a game\n"
         "      file carried over byte for byte, FILE alone). A bad edit is the error pack gives",
         "status my-mod", printPackStatus},
        {"pack", "DIR OUT",
         "builds a new game folder OUT (new or empty, never the game's own) from an unpacked DIR:\n"
         "      unedited files come back byte for byte, edited images (any size to 255 x 255; other\n"
         "      colours to the nearest of the palette, with a warning), maps and sounds (a voice also\n"
         "      as Sound nnn.wav, PCM, resampled to a voice's rate) take their places. New files add:\n"
         "      Map e-mm.tmx after the last map, Picture e-ggg-jj.png after a group's last image or in\n"
         "      an empty group (codes from Group e-ggg codes.txt, else zeros), a sound for an empty\n"
         "      entry; the last maps' or images' files removed remove them. The warnings are those of\n"
         "      status. A bad edit is an error naming the file, and nothing is written",
         "pack my-mod ~/games/gloamfell-mod", packGame},
        {"edit", kEditArguments,
         "writes a new game folder NEWGAME (new or empty, never GAME) holding every file of GAME,\n"
         "      the archives the edits change rewritten, as the window's Save as New Game Folder\n"
         "      writes it. The edits apply in order, each on what the ones before it made; one line\n"
         "      each says what it did. A bad edit is an error naming it, and nothing is written.\n"
         "      PLANE is 0, 1 or both; CODE is as find takes it (on both planes a number of the\n"
         "      whole cell, 0 to 65535 or 0x0000 to 0xFFFF, plane 1 the high byte). Edits:",
         "edit ~/games/gloamfell edited-game --set 1 0 0 3 4 5 --fill 1 0 1 0 0 2 2 0x07", editGame, true},
        {"make-demo", "FOLDER",
         "writes the synthetic demo game (all three episodes) into FOLDER, and its symbol files\n"
         "      Episode1.gfm to Episode3.gfm into FOLDER and into the symbols folder",
         "make-demo demo-edited --edited", makeDemo},
        {"make-mod", "ORIGINAL EDITED",
         "writes a mod package (-o NAME.gfmod) of what EDITED changes of the game folder ORIGINAL:\n"
         "      the maps, images, code bytes and sound entries that differ, and the size and SHA-256\n"
         "      of ORIGINAL's files, never an unchanged item. EDITED is a game folder (written by pack,\n"
         "      or an edited game saved) or an unpacked folder, which is packed first",
         "make-mod ~/games/gloamfell demo-edited -o my-mod.gfmod --title \"A brighter wall\"", makeMod},
        {"mod-info", "NAME.gfmod",
         "what the package says of itself (title, author, description, program), the game files it\n"
         "      was made against (name, size, SHA-256) and every item it changes, one line each",
         "mod-info my-mod.gfmod", showModInfo},
        {"apply", "GAME MOD.gfmod [MOD.gfmod ...]",
         "writes a new game folder (-o NEWGAME, new or empty, never GAME) holding every file of GAME\n"
         "      with the mods' items put in. Each item must be as the mod's game had it (or already as the\n"
         "      mod makes it); two mods that change one item differently are refused unless --prefer\n"
         "      says which wins. A game that has every change already gets nothing written",
         "apply ~/games/gloamfell my-mod.gfmod -o modded-game", applyMods},
    };
    return commands;
}

// The name has to match in full and in case; shortened names are not completed.
const Command* findCommand(const std::string& name) {
    for (const Command& c : commands())
        if (name == c.name) return &c;
    return nullptr;
}

// Counts the places where a word begins, so leading, trailing and doubled spaces add nothing:
// "GAME EP GROUP" and "GAME EP GROUP " both give 3.
size_t countWords(const char* text) {
    size_t words = 0;
    bool inWord = false;
    for (const char* p = text; *p != '\0'; ++p) {
        // Everything but a space counts as part of a word, including dots, brackets and digits.
        const bool letter = *p != ' ';
        if (letter && !inWord) ++words;
        inWord = letter;
    }
    return words;
}

// Whether a command of those arguments takes count of them: the words before a "[" are needed, and
// "[A ...]" after them takes any number more.
bool takesArguments(const std::string& arguments, size_t count) {
    // For apply, "GAME MOD.gfmod [MOD.gfmod ...]" is cut at the bracket and leaves two words, so
    // two or five arguments pass and one does not. Without a bracket the count must match exactly:
    // "GAME EP" takes two, no more and no fewer.
    const size_t optional = arguments.find('[');
    if (optional == std::string::npos) return count == countWords(arguments.c_str());
    return count >= countWords(arguments.substr(0, optional).c_str());
}

// Output that never arrived is a failure, reported like a run-time error: a full disk or a closed
// pipe must not look like a command that printed everything.
int finishOutput(std::ostream& out, std::ostream& err) {
    // Cleared first, because the flush may fail without setting errno, and a value left from some
    // earlier call would then be printed as the reason.
    errno = 0;
    out.flush();
    // A stream keeps its failed state, so a write that went wrong anywhere during the command is
    // caught here too, not just a failing flush.
    if (out) return kExitOk;
    // Kept before anything is written to err, since that writing may change errno. It can be 0,
    // for instance when the failure happened earlier, and the reason is then left out of the
    // message.
    const int reason = errno;
    err << kToolName << ": error " << errorNumber(ErrorKind::Device) << ": standard output cannot be written";
    if (reason != 0) err << " (" << std::strerror(reason) << ")";
    err << ".\n";
    return kExitError;
}

// The short form shown after a usage mistake: names, arguments and options without their
// explanations. It is built from the same two tables as helpText(), so a new row appears in both.
std::string usageLines() {
    std::string text = std::string("usage: ") + kToolName + " [--symbols DIR] COMMAND ARGS...\n       " +
                       kToolName + " --help\n       " + kToolName + " --version\ncommands:\n";
    for (const Command& c : commands())
        text += std::string("  ") + c.name + " " + c.arguments + optionsSynopsis(c.name) + "\n";
    return text;
}

}  // namespace

std::string helpText() {
    std::string text = std::string("usage: ") + kToolName + " [--symbols DIR] COMMAND ARGS...\n\n" +
                       "Lists and exports the data of a Gloamfell game folder GAME with the readers of the\n"
                       "window: the same lists, the same files, the same errors. Output goes to standard\n"
                       "output, one item per line; errors go to standard error as\n"
                       "\"gloamfell-cli: error N: DESCRIPTION\" with exit code 1; a usage mistake exits with 2.\n"
                       "A command's options go anywhere after its name: one that takes a value is followed by\n"
                       "exactly one (--zoom 2), one that takes none stands alone (--wav). A bad value is an\n"
                       "error (exit code 1).\n\n"
                       "options:\n"
                       "  --symbols DIR  the folder of the symbol files Episode<n>.gfm (default: each\n"
                       "                 file from the first of the program's folder, the user's data\n"
                       "                 folder and the installed data folder that holds it, as the\n"
                       "                 window reads them; make-demo writes them into the program's\n"
                       "                 folder when it is writable, else into the user's data folder)\n"
                       "  --help         this text\n"
                       "  --version      the tool's name and version\n\ncommands:\n";
    for (const Command& c : commands()) {
        text += std::string("  ") + c.name + " " + c.arguments + optionsSynopsis(c.name) + "\n      " + c.help + "\n";
        // A command that reads its own words has no rows in commandOptions(), so its edits are
        // described by this text instead.
        if (c.ownWords) text += editHelpText();
        // The name is made a std::string for the comparison: two plain char pointers would be
        // compared by address and not by what they spell.
        for (const CommandOption& o : commandOptions())
            if (std::string(c.name) == o.command)
                text += std::string("      ") + o.name + (o.value ? std::string(" ") + o.value : "") + ": " +
                        o.help + "\n";
        text += std::string("      example: ") + kToolName + " " + c.example + "\n";
    }
    return text;
}

std::string versionText(const AppInfo& app) { return std::string(kToolName) + " " + app.versionText() + "\n"; }

int runCli(const AppInfo& app, const std::vector<std::string>& args, std::ostream& out, std::ostream& err) {
    // The environment of the process is read here and nowhere else in this file; the other
    // overload works on paths already made, so a caller can supply its own.
    return runCli(AppPaths(app, pathEnvironmentFromProcess()), args, out, err);
}

int runCli(const AppPaths& paths, const std::vector<std::string>& args, std::ostream& out, std::ostream& err) {
    try {
        std::string symbols;
        size_t i = 0;
        // Takes the tool's own options, which stand before the command. The first word without two
        // leading dashes ends the loop and is the command; what follows it is left to
        // takeOptions(). --help and --version answer at once, without a look at the words after
        // them.
        for (; i < args.size() && args[i].rfind("--", 0) == 0; ++i) {
            if (args[i] == "--help") {
                out << helpText();
                return finishOutput(out, err);
            }
            if (args[i] == "--version") {
                out << versionText(paths.app());
                return kExitOk;
            }
            if (args[i] != "--symbols") throw UsageError{"unknown option " + args[i]};
            // Moves on to the folder, and the loop's own step then passes it. If --symbols is
            // given more than once, the last folder counts.
            if (++i == args.size()) throw UsageError{"--symbols needs a folder"};
            symbols = args[i];
            // Refused because an empty symbolsFolder means "not given" to the commands, which
            // would then quietly use the default folders.
            if (symbols.empty()) throw UsageError{"--symbols needs a folder, not an empty word"};
        }
        if (i == args.size()) throw UsageError{"no command given"};
        const Command* command = findCommand(args[i]);
        if (command == nullptr) throw UsageError{"unknown command " + args[i]};
        // The arguments are the words after the command. For --symbols s maps g 2 the loop stops
        // at i = 2, the command is maps, and args holds g and 2.
        Invocation in{symbols, paths, std::vector<std::string>(args.begin() + static_cast<long>(i) + 1, args.end()), out, {},
                      &err};
        // Must come before the count below, which would otherwise take options and their values
        // for arguments. A command with its own words skips both steps, so its options stay empty
        // and its args keep every word.
        if (!command->ownWords) in.options = takeOptions(command->name, in.args);
        if (!command->ownWords && !takesArguments(command->arguments, in.args.size()))
            throw UsageError{std::string(command->name) + " takes " + command->arguments};
        command->run(in);
        // A command that ran without an exception still ends with exit code 1 when its output
        // could not be delivered.
        return finishOutput(out, err);
    } catch (const CommandFailed& e) {
        // Flushed first so that the results stand before the message when both streams go to one
        // place. The value returned is not needed, as the exit code is kExitError in either case.
        finishOutput(out, err);
        err << kToolName << ": " << e.message << "\n";
        return kExitError;
    } catch (const UsageError& e) {
        // Usage mistakes get the list of commands and an exit code of their own; run-time errors
        // do not, so that the one line that matters is not buried.
        err << kToolName << ": " << e.message << "\n" << usageLines();
        return kExitUsage;
    } catch (const RuntimeError& e) {
        // This handler has to stand before the one for std::exception, from which RuntimeError
        // derives. It prints description() and not what(), which already begins with the error
        // number.
        err << kToolName << ": error " << errorNumber(e) << ": " << e.description() << "\n";
        return kExitError;
    } catch (const std::exception& e) {
        // The last resort, for exceptions of the standard library such as a failed allocation:
        // they have no error number, so the line is printed without one.
        err << kToolName << ": error: " << e.what() << "\n";
        return kExitError;
    }
}

}  // namespace gf::cli
