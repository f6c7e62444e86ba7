// Opening a game folder and switching its episode, each built whole before it is handed out.
#include "session/Session.h"

#include <string>
#include <utility>

#include "base/FileSource.h"
#include "base/FileSystem.h"
#include "base/TextExcerpt.h"
#include "gamedata/GameFolder.h"
#include "gamedata/ImageArchive.h"
#include "gamedata/ListItem.h"
#include "gamedata/MapArchive.h"
#include "mapview/SymbolFiles.h"

namespace gf {

namespace {

// The name of a game file as the folder holds it ("IMG.2", or "img.2" in a folder of lower-case names).
std::string gameFileName(const GameFolder& folder, const char* name, int32_t episode) {
    return toFsPath(gamePath(folder, name, episode)).filename().u8string();
}

void requireEpisodeNumber(int32_t number) {
    if (number < kFirstEpisode || number > kLastEpisode)
        throw RuntimeError(ErrorKind::BadValue, "episode " + std::to_string(number) + ": the episodes are 1, 2 and 3.");
}

}  // namespace

Session::Session() {
    // Every empty value shares one pair of empty parts.
    static const auto noFolder = std::make_shared<const Folder>();
    static const auto noEpisode = std::make_shared<const Shown>();
    folder_ = noFolder;
    shown_ = noEpisode;
}

bool Session::offers(int32_t number) const {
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
    parts->open = true;
    Session game;
    game.folder_ = std::move(parts);
    // The episode opened first is offered before it is read, so that its own stop withdraws it.
    game.offered_[static_cast<size_t>(episode - 1)] = true;
    Session opened = game.withEpisode(episode);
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
    auto shown = std::make_shared<Shown>();
    shown->episode.number = number;
    std::string note;
    try {
        const std::string symbolPath = folder_->symbolFile ? folder_->symbolFile(number) : std::string();
        shown->symbols = readSymbolFile(symbolPath);
        const FileSource images(requireGameFile(folder, kImageFileTemplate, number));
        shown->episode.groups = readImageDirectory(images);
        const ListItems groups = groupItems(shown->episode.groups);
        if (groups.empty()) {
            shown->stopText = gameFileName(folder, kImageFileTemplate, number) + " lists no image group.";
        } else {
            // The first image is read as the panel will show it, so that an episode that cannot be
            // shown is never handed out.
            (void)readImage(shown->episode.groups, images, groups.front().data, 0);
            std::vector<CodeImageProblem> problems = shown->symbols.codeImageProblems();
            shown->codeImages = keepImagesOfEpisode(shown->symbols.codeImages(), shown->episode.groups, problems);
            for (const CodeImageProblem& problem : problems)
                shown->warnings.push_back(codeImageProblemText(pathExcerpt(symbolPath), problem));
            const FileSource maps(requireGameFile(folder, kMapFileTemplate, number));
            if (readMapCount(maps) < 1) note = gameFileName(folder, kMapFileTemplate, number) + " holds no map.";
            shown->episode.maps = readMapDirectory(maps);
            (void)readMap(shown->episode.maps, maps, 0);
        }
    } catch (const RuntimeError& error) {
        throw SessionError(error, note);
    }
    Session next = *this;
    next.shown_ = std::move(shown);
    if (next.stopped()) next.offered_[static_cast<size_t>(number - 1)] = false;
    return next;
}

}  // namespace gf
