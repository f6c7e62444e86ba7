// Checking mods against a game and combining their items into edits.
#include "modpack/ApplyMods.h"

#include <algorithm>
#include <map>
#include <memory>
#include <optional>

#include "base/RuntimeError.h"
#include "modpack/ModItems.h"
#include "modpack/Sha256.h"

namespace gf {

namespace {

// The game's items, each archive read once when an item of it is asked for.
class GameItems {
public:
    // The folder is held by reference, so it must outlive this object.
    explicit GameItems(const GameFolder& game) : game_(game) {}

    // An archive the game lacks is remembered too, as an empty optional, so its absence is looked
    // up once. The pointer stays good while other archives are added, since a std::map does not
    // move its elements.
    const Bytes* archive(const std::string& name) {
        auto it = archives_.find(name);
        if (it == archives_.end()) {
            std::optional<Bytes> bytes;
            // Contents the folder holds count as the archive being there even with no file on
            // disk. Without this test a lacking archive would go on to gameArchiveBytes, which
            // requires the file, instead of coming back as null.
            if (game_.contentsOf(name) != nullptr || fileExists(gamePath(game_, name))) bytes = gameArchiveBytes(game_, name);
            it = archives_.emplace(name, std::move(bytes)).first;
        }
        return it->second ? &*it->second : nullptr;
    }

    // The episode's image archive must be in the game: the result of archive() is used here
    // without a null test. state() returns before this for a lacking archive, and planModApply
    // asks only for groups of items that passed state().
    const ArchiveGroups& groups(int32_t episode) {
        auto it = groups_.find(episode);
        if (it == groups_.end())
            it = groups_.emplace(episode, std::make_unique<ArchiveGroups>(*archive(imageArchiveName(episode)), imageArchiveName(episode))).first;
        return *it->second;
    }

    // A group is decoded once, then serves both the check of its items and, later, as the base
    // that planModApply edits.
    const ArchiveGroup& group(int32_t episode, int32_t number) {
        auto it = groupContents_.find({episode, number});
        if (it == groupContents_.end()) it = groupContents_.emplace(EpisodeItem{episode, number}, groups(episode).group(number)).first;
        return it->second;
    }

    // The state of the item in this game as a mod line gives it: a hash (kNoItem when absent) or a
    // count in decimal; empty with why set when the item cannot be read.
    std::string state(const ModItem& item, std::string& why) {
        const Bytes* bytes = archive(modItemFile(item));
        if (bytes == nullptr) {
            why = modItemFile(item) + " is not in this game";
            return {};
        }
        switch (item.kind) {
            case ModItemKind::MapCount: return std::to_string(mapCountOf(*bytes));
            case ModItemKind::Map:
                // Maps count from 0: with 10 maps, number 9 is hashed and number 10 gives kNoItem.
                // That is what lets a map a mod adds match a before state of kNoItem.
                return item.number < mapCountOf(*bytes) ? sha256Text(mapItemBytes(mapCellsAt(*bytes, item.number))) : kNoItem;
            case ModItemKind::Sound: {
                for (const SoundEntrySpan& s : readSoundLayout(*bytes)) {
                    if (s.entry != item.number) continue;
                    if (!s.whole) {
                        why = "it runs past the end of " + std::string(kSoundFile);
                        return {};
                    }
                    // The hash runs over the entry where it lies in the archive, so the test of
                    // whole has to come first: a span past the end would be read beyond the
                    // buffer.
                    return sha256Text(bytes->data() + s.offset, static_cast<size_t>(s.length));
                }
                return kNoItem;
            }
            case ModItemKind::Image:
            case ModItemKind::ImageCount:
            case ModItemKind::Codes: {
                const ArchiveGroup& g = group(item.episode, item.number);
                // A group the archive does not list is no error. It comes back without images, so
                // its image count is 0 and each image is kNoItem, which fits a mod that adds the
                // group.
                if (g.listed && !g.readable) {
                    why = "the group cannot be read (" + g.damage + ")";
                    return {};
                }
                if (item.kind == ModItemKind::ImageCount) return std::to_string(g.content.images.size());
                // codesItemBytes clears the image count byte before hashing, so a different number
                // of images shows up in the ImageCount item and not here.
                if (item.kind == ModItemKind::Codes) return sha256Text(codesItemBytes(g.content.codes));
                if (static_cast<size_t>(item.image) >= g.content.images.size()) return kNoItem;
                return sha256Text(imageItemBytes(g.content.images[static_cast<size_t>(item.image)]));
            }
        }
        return {};
    }

private:
    const GameFolder& game_;
    std::map<std::string, std::optional<Bytes>> archives_;
    std::map<int32_t, std::unique_ptr<ArchiveGroups>> groups_;
    std::map<EpisodeItem, ArchiveGroup> groupContents_;
};

// Counts are compared as decimal text and other items as hashes. before() and after() give the
// same form as GameItems::state, so the three strings can be compared directly.
bool isCount(const ModItem& item) { return item.kind == ModItemKind::MapCount || item.kind == ModItemKind::ImageCount; }
std::string before(const ModItem& item) { return isCount(item) ? std::to_string(item.countBefore) : item.before; }
std::string after(const ModItem& item) { return isCount(item) ? std::to_string(item.countAfter) : item.after; }

// Points into the caller's list of mods, which must stay unchanged while the plan is made.
struct Chosen {
    const ModPackage* mod;
    size_t index;  // of the item in the mod
};

}  // namespace

// Works in two passes. The first compares each item with the untouched game, not with the result
// of earlier mods, and keeps one pick per item key; the second turns the picks into edits. All
// errors are thrown before the plan is returned, so a caller gets a whole plan or none.
ModApplyPlan planModApply(const GameFolder& game, const std::vector<ModPackage>& mods, ModPreference prefer) {
    ModApplyPlan plan;
    GameItems items(game);
    std::map<std::tuple<int, int32_t, int32_t, int32_t>, Chosen> chosen;
    std::vector<std::string> conflicts;
    for (const ModPackage& mod : mods) {
        for (const ModGameFile& file : mod.manifest.files) {
            const Bytes* bytes = items.archive(file.name);
            if (bytes == nullptr) {
                // Only a note here: if the mod changes an item of the lacking file, state()
                // reports that item and the mod is refused below.
                plan.notes.push_back(mod.name + ": made against a game with " + file.name + ", which this game lacks.");
                continue;
            }
            if (bytes->size() != file.size || sha256Text(*bytes) != file.sha256)
                plan.notes.push_back(mod.name + ": " + file.name + " of this game differs from the one the mod was made against; "
                                                     "its items are checked one by one.");
        }
        std::vector<std::string> differing;
        size_t present = 0;
        for (size_t k = 0; k < mod.manifest.items.size(); ++k) {
            const ModItem& item = mod.manifest.items[k];
            std::string why;
            const std::string now = items.state(item, why);
            if (!why.empty()) {
                differing.push_back(modItemName(item) + " (" + why + ")");
                continue;
            }
            // Tested ahead of the before state, so a change that is already in the game is not
            // reported as a difference. Such an item is not entered in chosen and cannot conflict.
            if (now == after(item)) {
                ++present;
                continue;
            }
            if (now != before(item)) {
                differing.push_back(modItemName(item) + (isCount(item) ? " (" + now + " here, " + before(item) + " in the mod's game)"
                                                                       : " (it differs from the one the mod was made against)"));
                continue;
            }
            // emplace leaves an existing pick alone, so the first mod to change an item keeps it.
            // This is why ModPreference::Earlier needs no branch of its own below.
            const auto [it, fresh] = chosen.emplace(item.key(), Chosen{&mod, k});
            if (fresh) continue;
            const ModItem& other = it->second.mod->manifest.items[it->second.index];
            if (after(other) == after(item)) continue;
            // The comparison is with the current pick. If mods A, B and C all differ on one item,
            // Later moves the pick to B and then to C, while None keeps A and reports A with B and
            // A with C.
            if (prefer == ModPreference::Later)
                it->second = Chosen{&mod, k};
            else if (prefer == ModPreference::None)
                conflicts.push_back(it->second.mod->name + " and " + mod.name + " both change " + modItemName(item) + ", differently");
        }
        // Thrown after all items of this mod were looked at, so the message is complete for it;
        // mods further down the list are not checked.
        if (!differing.empty()) {
            std::string text = mod.name + ": " + std::to_string(differing.size()) +
                               (differing.size() == 1 ? " item it changes is" : " items it changes are") +
                               " not as in the game it was made against: ";
            for (size_t i = 0; i < differing.size(); ++i) text += (i ? "; " : "") + differing[i];
            throw RuntimeError(ErrorKind::BadValue, text + ". Nothing was written.");
        }
        if (present == mod.manifest.items.size())
            plan.notes.push_back(mod.name + ": this game has every change of the mod already.");
    }
    // Raised after the last mod, so one message holds all conflicts, and a mod that does not fit
    // the game is reported in preference to them.
    if (!conflicts.empty()) {
        std::string text;
        for (size_t i = 0; i < conflicts.size(); ++i) text += (i ? "; " : "") + conflicts[i];
        throw RuntimeError(ErrorKind::BadValue, text + " (--prefer later or --prefer earlier chooses). Nothing was written.");
    }

    // The edits: maps and counts as they are, groups built on the game's own.
    std::map<EpisodeItem, GroupContent> groups;
    // The first call for a group copies the game's content and later calls return that same copy.
    // Changes from several mods to one group therefore add up, and images no mod touches are kept.
    auto groupOf = [&](int32_t episode, int32_t number) -> GroupContent& {
        auto it = groups.find({episode, number});
        if (it == groups.end()) it = groups.emplace(EpisodeItem{episode, number}, items.group(episode, number).content).first;
        return it->second;
    };
    // Image counts wait until all images are placed. Applied at once, a smaller count could be
    // undone by an image item that enlarges the list again.
    std::map<EpisodeItem, int32_t> imageCounts;
    for (const auto& [key, pick] : chosen) {
        const ModItem& item = pick.mod->manifest.items[pick.index];
        const ModItemContent& content = pick.mod->contents[pick.index];
        switch (item.kind) {
            case ModItemKind::Map: plan.edits.maps[{item.episode, item.number}] = content.map; break;
            case ModItemKind::MapCount: plan.edits.mapCounts[item.episode] = item.countAfter; break;
            case ModItemKind::Sound: plan.edits.sounds[item.number] = content.sound; break;
            // groupOf is called for its effect: it enters the group in groups, so a mod that
            // changes nothing but the count is still handled by the loop below.
            case ModItemKind::ImageCount: imageCounts[{item.episode, item.number}] = item.countAfter; groupOf(item.episode, item.number); break;
            case ModItemKind::Codes: {
                GroupContent& g = groupOf(item.episode, item.number);
                // The count byte is left out of the codes hash and so was never compared. The
                // group's own byte is put back over whatever the mod's codes hold there.
                const uint8_t count = g.codes[kImageCountCode];
                g.codes = content.codes;
                g.codes[kImageCountCode] = count;
                break;
            }
            case ModItemKind::Image: {
                GroupContent& g = groupOf(item.episode, item.number);
                // Images can leave a gap for a while: in a group of 3, image 5 makes the list 6
                // long, with 3 and 4 blank until their own items fill them.
                if (g.images.size() <= static_cast<size_t>(item.image)) g.images.resize(static_cast<size_t>(item.image) + 1);
                g.images[static_cast<size_t>(item.image)] = content.image;
                break;
            }
        }
    }
    for (auto& [key, content] : groups) {
        const auto count = imageCounts.find(key);
        // Cuts or extends the list: with 6 images, a count of 4 drops images 4 and 5, and a count
        // of 8 adds two blank ones, which the width test below refuses.
        if (count != imageCounts.end()) content.images.resize(static_cast<size_t>(count->second));
        for (size_t j = 0; j < content.images.size(); ++j)
            if (content.images[j].image.width == 0)
                throw RuntimeError(ErrorKind::BadValue, "image " + std::to_string(j) + " of group " + std::to_string(key.second) + " of " +
                                                            imageArchiveName(key.first) + " is given by no mod. Nothing was written.");
        // The content is moved out, so groups must not be read after this loop.
        plan.edits.groups[key] = std::make_shared<const GroupContent>(std::move(content));
    }
    plan.nothingToDo = plan.edits.empty();
    return plan;
}

std::vector<std::string> modInfoLines(const ModPackage& mod) {
    const PackageManifest& m = mod.manifest;
    // One line per field: a line end or tab inside a text is shown as \n or \t.
    auto oneLine = [](const std::string& text) {
        std::string out;
        for (char c : text) out += c == '\n' ? std::string("\\n") : c == '\t' ? std::string("\\t") : std::string(1, c);
        return out;
    };
    std::vector<std::string> lines = {"title\t" + oneLine(m.title), "author\t" + oneLine(m.author),
                                      "description\t" + oneLine(m.description), "program\t" + oneLine(m.program)};
    for (const ModGameFile& f : m.files) lines.push_back("made against\t" + f.name + "\t" + std::to_string(f.size) + "\t" + f.sha256);
    for (const ModItem& i : m.items) {
        std::string line = "changes\t" + modItemName(i);
        // A count is shown with both values, such as 8 -> 10. For other items the states are
        // hashes, so only the absence of an earlier one is told.
        if (isCount(i)) line += "\t" + before(i) + " -> " + after(i);
        else if (i.before == kNoItem) line += "\tnew";
        lines.push_back(line);
    }
    return lines;
}

}  // namespace gf
