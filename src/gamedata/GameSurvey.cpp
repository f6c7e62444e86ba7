// Every item of a game folder judged by the format owners, file by file.
#include "gamedata/GameSurvey.h"

#include <functional>
#include <memory>

#include "gamedata/ImageArchive.h"
#include "gamedata/MapArchive.h"
#include "gamedata/PaletteFiles.h"
#include "gamedata/SoundArchive.h"

namespace gf {

namespace {

// Opens a game file and adds the reports of survey on it; a file that cannot be opened is one
// damaged item of the file's name.
void surveyFile(const GameFolder& folder, const std::string& name, std::vector<ItemReport>& reports,
                const std::function<void(const ByteSource&)>& survey) {
    // Declared outside the try so that survey runs after it: only a failure to open becomes an
    // item here, while a RuntimeError thrown by survey itself leaves surveyGame.
    std::unique_ptr<ByteSource> file;
    try {
        file = openGameFile(folder, name);
    } catch (const RuntimeError& error) {
        reports.push_back({name, ItemVerdict::damaged(error)});
        return;
    }
    survey(*file);
}

}  // namespace

std::vector<ItemReport> surveyGame(const GameFolder& folder) {
    std::vector<ItemReport> reports;
    surveyFile(folder, kPaletteFile, reports,
               [&](const ByteSource& file) { reports.push_back({kPaletteFile, paletteVerdict(file)}); });
    surveyFile(folder, kInterfaceFile, reports,
               [&](const ByteSource& file) { reports.push_back({kInterfaceFile, interfaceIndexVerdict(file)}); });
    surveyFile(folder, kSoundFile, reports, [&](const ByteSource& file) {
        const SoundDirectory sounds = readSoundDirectory(file);
        // Absent entries are skipped but keep their numbers: with only 0 and 2 present, the items
        // are entry 0 and entry 2.
        for (int32_t i = 0; i < kSoundEntryCount; ++i)
            if (soundEntryPresent(sounds[static_cast<size_t>(i)]))
                reports.push_back({std::string(kSoundFile) + " entry " + std::to_string(i),
                                   soundEntryVerdict(sounds, file, i)});
    });
    for (int32_t e = 1; e <= 3; ++e) {
        // Episode 1 passes even without its archives, so a missing IMG.1 is reported as damaged;
        // an episode 2 lacking either archive adds no items.
        if (!episodeAvailable(folder, e)) continue;
        // The number is already filled in (IMG.2), so surveyFile can open the name without being
        // given an episode.
        const std::string images = imageArchiveName(e);
        surveyFile(folder, images, reports, [&](const ByteSource& file) {
            // Aliases get no item of their own: if group 6 repeats the offset of group 5, only
            // group 5 appears. The layouts hold copies of the verdicts, so they do not depend on
            // the scan.
            for (const GroupLayout& group : listedGroupLayouts(scanImageArchive(file)))
                reports.push_back({images + " group " + std::to_string(group.number), group.verdict});
        });
        const std::string maps = mapArchiveName(e);
        surveyFile(folder, maps, reports, [&](const ByteSource& file) {
            const MapArchiveScan scan = scanMapArchive(file);
            // The list's verdict comes first and does not stop the loop: the maps the scan did
            // list are still judged one by one.
            reports.push_back({maps, scan.verdict});
            for (size_t m = 0; m < scan.maps.size(); ++m)
                reports.push_back({maps + " map " + std::to_string(m), mapVerdict(scan.maps, file, static_cast<int>(m))});
        });
    }
    return reports;
}

}  // namespace gf
