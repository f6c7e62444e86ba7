// Opening a game folder and switching its episode, each built whole before it is handed out.
#include "session/Session.h"

#include <string>
#include <utility>

#include "base/FileSystem.h"
#include "base/TextExcerpt.h"
#include "edit/ArchiveEdits.h"
#include "gamedata/GameFolder.h"
#include "gamedata/ImageArchive.h"
#include "gamedata/ListItem.h"
#include "gamedata/MapArchive.h"
#include "mapview/SymbolFiles.h"

namespace gf {

namespace {

// The name of a game file as the folder holds it ("IMG.2", or "img.2" in a folder of lower-case names).
std::string gameFileName(const GameFolder& folder, const char* name, int32_t episode) {
    // Only the last path component is kept, so messages show the file's name without the folder's
    // path.
    return toFsPath(gamePath(folder, name, episode)).filename().u8string();
}

void requireEpisodeNumber(int32_t number) {
    if (number < kFirstEpisode || number > kLastEpisode)
        throw RuntimeError(ErrorKind::BadValue, "episode " + std::to_string(number) + ": the episodes are 1, 2 and 3.");
}

}  // namespace

// The accessors dereference folder_ and shown_ without a null check, so even an empty session has
// to point at real parts.
Session::Session() {
    // Every empty value shares one pair of empty parts.
    static const auto noFolder = std::make_shared<const Folder>();
    static const auto noEpisode = std::make_shared<const Shown>();
    folder_ = noFolder;
    shown_ = noEpisode;
}

bool Session::offers(int32_t number) const {
    // The range test runs first, so 0 or 4 gives false instead of indexing outside the array;
    // episode 2 sits at index 1.
    return number >= kFirstEpisode && number <= kLastEpisode && offered_[static_cast<size_t>(number - 1)];
}

Session Session::open(GameFolder folder, SymbolFileFinder symbolFile, int32_t episode) {
    requireEpisodeNumber(episode);
    auto parts = std::make_shared<Folder>();
    try {
        parts->game = openGame(std::move(folder));
    } catch (const RuntimeError& error) {
        throw SessionError(error, {});
    }
    parts->symbolFile = std::move(symbolFile);
    // Must be set before withEpisode below, which refuses a session whose folder is not open.
    parts->open = true;
    Session game;
    game.folder_ = std::move(parts);
    // The episode opened first is offered before it is read, so that its own stop withdraws it.
    game.offered_[static_cast<size_t>(episode - 1)] = true;
    Session opened = game.withEpisode(episode);
    // The opened episode is skipped because withEpisode has already settled its flag: if episode 2
    // stopped, it stays withdrawn even when both its archives exist. The folder is read through
    // opened, since the parameter was moved from.
    for (int32_t number = kFirstEpisode; number <= kLastEpisode; ++number)
        if (number != episode)
            opened.offered_[static_cast<size_t>(number - 1)] = episodeAvailable(opened.game().folder, number);
    return opened;
}

Session Session::withEpisode(int32_t number) const {
    requireEpisodeNumber(number);
    if (!isOpen())
        throw RuntimeError(ErrorKind::Internal, "no game folder is open to show episode " + std::to_string(number));
    const GameFolder& folder = game().folder;
    // Everything is read into a fresh part that no session points at yet, so an error simply drops
    // it.
    auto shown = std::make_shared<Shown>();
    shown->episode.number = number;
    // Declared outside the try so that the handler can pass it on. A map count below 1 only fills
    // it in and raises nothing itself; the note is seen only if one of the map reads after it
    // fails.
    std::string note;
    try {
        const std::string symbolPath = folder_->symbolFile ? folder_->symbolFile(number) : std::string();
        shown->symbols = readSymbolFile(symbolPath);
        shown->symbolFile = symbolPath;
        const std::unique_ptr<ByteSource> imageArchive = openGameFile(folder, kImageFileTemplate, number);
        const ByteSource& images = *imageArchive;
        shown->episode.groups = readImageDirectory(images);
        const ListItems groups = groupItems(shown->episode.groups);
        if (groups.empty()) {
            // This is no error: the maps stay empty, the code images go unchecked, and the value
            // is still built below with its stop text.
            shown->stopText = gameFileName(folder, kImageFileTemplate, number) + " lists no image group.";
        } else {
            // The first image is read as the panel will show it, so that an episode that cannot be
            // shown is never handed out.
            (void)readImage(shown->episode.groups, images, groups.front().data, 0);
            shown->checkCodeImages();
            const std::unique_ptr<ByteSource> mapArchive = openGameFile(folder, kMapFileTemplate, number);
            const ByteSource& maps = *mapArchive;
            if (readMapCount(maps) < 1) note = gameFileName(folder, kMapFileTemplate, number) + " holds no map.";
            shown->episode.maps = readMapDirectory(maps);
            (void)readMap(shown->episode.maps, maps, 0);
        }
    } catch (const RuntimeError& error) {
        throw SessionError(error, note);
    }
    // The copy shares the folder part and takes over the offered flags; only the shown part is
    // replaced.
    Session next = *this;
    next.shown_ = std::move(shown);
    // Asks next, not this session, so it has to follow the assignment of shown_. The flag is only
    // ever cleared here; a switch that succeeds does not set it.
    if (next.stopped()) next.offered_[static_cast<size_t>(number - 1)] = false;
    return next;
}

// Needs symbols, symbolFile and episode.groups filled in beforehand. The rereading callers run it
// on a copy of an earlier part, so codeImages and warnings are replaced rather than added to.
void Session::Shown::checkCodeImages() {
    std::vector<CodeImageProblem> problems = symbols.codeImageProblems();
    codeImages = keepImagesOfEpisode(symbols.codeImages(), episode.groups, problems);
    warnings.clear();
    for (const CodeImageProblem& problem : problems)
        warnings.push_back(codeImageProblemText(pathExcerpt(symbolFile), problem));
}

Session Session::withSymbolsReread() const {
    if (!isOpen() || shown_->episode.number == 0)
        throw RuntimeError(ErrorKind::Internal, "no episode is open to read its symbols again.");
    // Starts from a copy, so the directories and the stop text carry over without the archives
    // being read again.
    auto shown = std::make_shared<Shown>(*shown_);
    const int32_t number = shown->episode.number;
    shown->symbolFile = folder_->symbolFile ? folder_->symbolFile(number) : std::string();
    shown->symbols = readSymbolFile(shown->symbolFile);
    if (shown->stopText.empty()) shown->checkCodeImages();
    Session next = *this;
    next.shown_ = std::move(shown);
    return next;
}

Session Session::withEdits(GameEdits edits) const {
    if (!isOpen()) throw RuntimeError(ErrorKind::Internal, "no game folder is open to edit.");
    auto folder = std::make_shared<Folder>(*folder_);
    const GameFolder& before = folder_->game.folder;
    folder->game.folder = before.withContents(editedContents(before, edits, folder_->edits, before.contents()));
    // The sounds copied with the folder part stay valid unless the edits of the sound file differ
    // from those before.
    if (!edits.sameEditsOf(folder_->edits, kSoundFile)) folder->game.sounds = loadSoundDirectory(folder->game.folder);
    // The comparisons below use folder->edits because edits is empty-handed after this move;
    // folder_ still holds the earlier edits to compare with.
    folder->edits = std::move(edits);
    Session next = *this;
    const int32_t number = shown_->episode.number;
    if (number != 0 && !folder->edits.sameEditsOf(folder_->edits, imageArchiveName(number)) ) {
        auto shown = std::make_shared<Shown>(*shown_);
        shown->episode.groups = loadImageDirectory(folder->game.folder, number);
        // A group edited away takes its codes' images with it.
        if (shown->stopText.empty()) shown->checkCodeImages();
        next.shown_ = std::move(shown);
    }
    if (number != 0 && !stopped() && !folder->edits.sameEditsOf(folder_->edits, mapArchiveName(number))) {
        // Copies from next, not from this session: when both archives changed, the image groups
        // reloaded above would otherwise be lost.
        auto shown = std::make_shared<Shown>(*next.shown_);
        shown->episode.maps = loadMapDirectory(folder->game.folder, number);
        next.shown_ = std::move(shown);
    }
    next.folder_ = std::move(folder);
    return next;
}

MapCellTable Session::originalMap(int32_t episode, int32_t map) const {
    // The session's folder may serve edited archives from memory, so the map is read through a
    // view of the files on disk.
    const GameFolder onDisk = game().folder.asOnDisk();
    const std::unique_ptr<ByteSource> archive = openGameFile(onDisk, kMapFileTemplate, episode);
    const MapDirectory maps = scanMapArchive(*archive).maps;
    // Map numbers count from 0: with 5 maps, 0 to 4 are read, while -1 and 5 give an empty table.
    if (map < 0 || static_cast<size_t>(map) >= maps.size()) return MapCellTable{};
    return readMap(maps, *archive, map);
}

}  // namespace gf
