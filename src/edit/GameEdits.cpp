// Which files a set of edits changes, and whether two sets change one file alike.
#include "edit/GameEdits.h"

#include <algorithm>

#include "gamedata/GameFolder.h"

namespace gf {

// Compares by content, down to the pixels, unlike sameEditsOf, which compares pointers. Given both
// ends of both lists, std::equal returns false when the image counts differ.
bool operator==(const GroupContent& a, const GroupContent& b) {
    return a.codes == b.codes &&
           std::equal(a.images.begin(), a.images.end(), b.images.begin(), b.images.end(),
                      [](const ImageRecordContent& x, const ImageRecordContent& y) {
                          return x.image.width == y.image.width && x.image.height == y.image.height &&
                                 x.image.pixels == y.image.pixels && x.extra1 == y.extra1 && x.extra2 == y.extra2;
                      });
}

namespace {

template <typename Map>
bool anyOfEpisode(const Map& items, int32_t episode) {
    return std::any_of(items.begin(), items.end(), [&](const auto& item) { return item.first.first == episode; });
}

// The items of one episode in a map keyed by (episode, number), as (number, pointer) pairs.
template <typename Map>
auto episodeItems(const Map& items, int32_t episode) {
    // The untyped pointers let one function serve maps and groups alike. They own nothing and are
    // only compared as addresses. The source map is sorted by key, so the same items always come
    // out in the same order.
    std::vector<std::pair<int32_t, const void*>> out;
    for (const auto& [key, value] : items)
        if (key.first == episode) out.emplace_back(key.second, value.get());
    return out;
}

}  // namespace

std::vector<std::string> GameEdits::changedFiles() const {
    std::vector<std::string> names;
    if (!sounds.empty()) names.push_back(kSoundFile);
    for (int32_t e = 1; e <= 3; ++e)
        if (anyOfEpisode(groups, e)) names.push_back(imageArchiveName(e));
    // An edited count changes the map archive even when no map's cells were edited.
    for (int32_t e = 1; e <= 3; ++e)
        if (anyOfEpisode(maps, e) || mapCounts.count(e) != 0) names.push_back(mapArchiveName(e));
    return names;
}

// Comparing pointers avoids walking cells, pixels and sound bytes. Two items of equal content that
// were built separately therefore count as different.
bool GameEdits::sameEditsOf(const GameEdits& other, const std::string& name) const {
    if (name == kSoundFile)
        return std::equal(sounds.begin(), sounds.end(), other.sounds.begin(), other.sounds.end(),
                          [](const auto& a, const auto& b) { return a.first == b.first && a.second == b.second; });
    for (int32_t e = 1; e <= 3; ++e) {
        if (name == imageArchiveName(e)) return episodeItems(groups, e) == episodeItems(other.groups, e);
        if (name == mapArchiveName(e)) {
            const auto count = mapCounts.find(e);
            const auto otherCount = other.mapCounts.find(e);
            // The counts agree when both are absent, or both present and equal. The first half
            // must come first: it ensures otherCount points at an entry before it is read. A count
            // of 3 against none stops there with false.
            const bool sameCount = (count == mapCounts.end()) == (otherCount == other.mapCounts.end()) &&
                                   (count == mapCounts.end() || count->second == otherCount->second);
            return sameCount && episodeItems(maps, e) == episodeItems(other.maps, e);
        }
    }
    // A name that is none of these archives has no edits in either set, so the two agree on it.
    return true;
}

}  // namespace gf
