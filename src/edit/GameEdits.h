// The edits of a game as one value laid over the game as read: for every item changed, its new
// contents whole. The items are an episode's maps and map count, an episode's image groups (their
// images and code bytes) and the entries of the sound archive.
#pragma once

#include <array>
#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "base/ByteRange.h"
#include "gamedata/ImageArchive.h"
#include "gamedata/MapArchive.h"

namespace gf {

// An item of an episode: (episode, map) or (episode, group).
using EpisodeItem = std::pair<int32_t, int32_t>;

// A group as an edit gives it: its images in order, with the values the archive keeps beside
// each, and its 90 code bytes. Code byte 2 is the image count: placing the group sets it.
struct GroupContent {
    std::vector<ImageRecordContent> images;
    std::array<uint8_t, kCodeBytes> codes{};
};
bool operator==(const GroupContent& a, const GroupContent& b);
inline bool operator!=(const GroupContent& a, const GroupContent& b) { return !(a == b); }

// Copies of the value share the items: each sits behind a pointer to immutable data, so an edit
// of one map copies that map and a few pointers, never the rest.
struct GameEdits {
    std::map<EpisodeItem, std::shared_ptr<const MapCellTable>> maps;
    // The map count of an episode whose maps were added or removed; a map at or past the count is
    // not placed.
    std::map<int32_t, int32_t> mapCounts;
    // A group that had no images before is added in its empty slot; one given no images is removed.
    std::map<EpisodeItem, std::shared_ptr<const GroupContent>> groups;
    // The bytes of a sound entry as the archive stores them: a voice, a song or the bank.
    std::map<int32_t, std::shared_ptr<const Bytes>> sounds;

    bool empty() const { return maps.empty() && mapCounts.empty() && groups.empty() && sounds.empty(); }
    // The game files the edits change, by the game's names, in the order of gameFileNames().
    std::vector<std::string> changedFiles() const;
    // Whether the edits of the game file name are the same items, pointer for pointer, in both.
    bool sameEditsOf(const GameEdits& other, const std::string& name) const;
};

}  // namespace gf
