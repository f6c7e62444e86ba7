// Recording steps as differences, and undoing and redoing them by swapping their values in.
#include "edit/EditHistory.h"

#include <limits>
#include <set>

namespace gf {

namespace {

// Keeps steps_ as one line of differences with done_ as the cursor: the steps before it are
// contained in edits_, those from it on were undone and can be redone. record compares edits_ with
// the new edits key by key, stores both sides of every difference and then takes the new edits
// over. undo and redo move the cursor and let apply write one side back. A map step holds only the
// changed cells, so steps fit only the edits they were recorded against and have to be played in
// order.
constexpr size_t kNoPlace = std::numeric_limits<size_t>::max();

// Gives the union of the keys, so additions and removals are both visited, and as a copy, so
// record may erase from a map while it loops.
template <typename Key, typename Value>
std::set<Key> keysOf(const std::map<Key, Value>& a, const std::map<Key, Value>& b) {
    std::set<Key> keys;
    for (const auto& item : a) keys.insert(item.first);
    for (const auto& item : b) keys.insert(item.first);
    return keys;
}

template <typename Key, typename Value>
Value valueAt(const std::map<Key, Value>& items, const Key& key) {
    const auto it = items.find(key);
    return it == items.end() ? Value{} : it->second;
}

// A null value erases the key, so the map holds entries only for items that are edited.
template <typename Key, typename Value>
void setValue(std::map<Key, Value>& items, const Key& key, const Value& value) {
    if (value) items[key] = value;
    else items.erase(key);
}

// Pointers to items equal in content are the same edit.
template <typename Item>
bool sameItem(const std::shared_ptr<const Item>& a, const std::shared_ptr<const Item>& b) {
    return a == b || (a && b && *a == *b);
}

// The swaps of one kind of item that step makes between the two maps of pointers.
template <typename Key, typename Item>
void recordSwaps(const std::map<Key, std::shared_ptr<const Item>>& before,
                 const std::map<Key, std::shared_ptr<const Item>>& after,
                 std::map<Key, EditStep::Swap<std::shared_ptr<const Item>>>& swaps) {
    for (const Key& key : keysOf(before, after)) {
        const auto b = valueAt(before, key);
        const auto a = valueAt(after, key);
        if (!sameItem(b, a)) swaps[key] = {b, a};
    }
}

}  // namespace

size_t EditStep::byteCount() const {
    size_t bytes = sizeof(EditStep) + text.capacity();
    for (const MapChange& map : maps) bytes += sizeof(MapChange) + map.cells.capacity() * sizeof(CellChange);
    // A node of a std::map: the value and about four pointers.
    bytes += mapCounts.size() * (sizeof(*mapCounts.begin()) + 4 * sizeof(void*));
    // sizeof does not evaluate its operand, so an empty map's begin() is not dereferenced here.
    bytes += groups.size() * (sizeof(*groups.begin()) + 4 * sizeof(void*));
    bytes += sounds.size() * (sizeof(*sounds.begin()) + 4 * sizeof(void*));
    return bytes;
}

EditHistory::EditHistory(OriginalMap original) : original_(std::move(original)) {}

bool EditHistory::record(std::string text, GameEdits after) {
    EditStep step;
    step.text = std::move(text);
    for (const EpisodeItem& key : keysOf(edits_.maps, after.maps)) {
        const auto before = valueAt(edits_.maps, key);
        const auto now = valueAt(after.maps, key);
        // Only the pointers are compared; equal cells behind two pointers give no change further
        // down.
        if (before == now) continue;
        const MapCellTable original = original_(key.first, key.second);
        const MapCellTable& from = before ? *before : original;
        const MapCellTable& to = now ? *now : original;
        EditStep::MapChange change{key, before != nullptr, now != nullptr && to != original, {}};
        // Cell 5 is 10 in the game and 20 in the edits: setting it back to 10 records {5, 20, 10}
        // with editedAfter false and drops the map here, and undo builds it again from the
        // original cells.
        if (!change.editedAfter) after.maps.erase(key);
        for (size_t i = 0; i < from.size(); ++i)
            if (from[i] != to[i]) change.cells.push_back({static_cast<uint16_t>(i), from[i], to[i]});
        if (!change.cells.empty() || change.editedBefore != change.editedAfter) step.maps.push_back(std::move(change));
    }
    for (const int32_t episode : keysOf(edits_.mapCounts, after.mapCounts)) {
        const auto b = edits_.mapCounts.find(episode);
        const auto a = after.mapCounts.find(episode);
        const std::optional<int32_t> before = b == edits_.mapCounts.end() ? std::nullopt : std::optional<int32_t>(b->second);
        const std::optional<int32_t> now = a == after.mapCounts.end() ? std::nullopt : std::optional<int32_t>(a->second);
        if (before != now) step.mapCounts[episode] = {before, now};
    }
    recordSwaps(edits_.groups, after.groups, step.groups);
    recordSwaps(edits_.sounds, after.sounds, step.sounds);
    // Returns before the redo steps are touched, so an action without effect leaves them usable.
    if (step.empty()) return false;
    steps_.resize(done_);
    // With 5 steps saved and 3 done, two new steps would bring done_ to 5 again and modified()
    // would deny the difference; kNoPlace matches no count.
    if (savedAt_ > done_) savedAt_ = kNoPlace;
    steps_.push_back(std::move(step));
    ++done_;
    edits_ = std::move(after);
    return true;
}

const std::string& EditHistory::undoText() const {
    static const std::string none;
    return canUndo() ? steps_[done_ - 1].text : none;
}

const std::string& EditHistory::redoText() const {
    static const std::string none;
    return canRedo() ? steps_[done_].text : none;
}

void EditHistory::undo() {
    if (!canUndo()) return;
    --done_;
    apply(steps_[done_], false);
}

void EditHistory::redo() {
    if (!canRedo()) return;
    apply(steps_[done_], true);
    ++done_;
}

void EditHistory::clear() {
    edits_ = {};
    steps_.clear();
    done_ = 0;
    savedAt_ = 0;
}

size_t EditHistory::byteCount() const {
    // Spare capacity is counted here because a step's own count includes its sizeof.
    size_t bytes = sizeof(*this) + (steps_.capacity() - steps_.size()) * sizeof(EditStep);
    for (const EditStep& step : steps_) bytes += step.byteCount();
    return bytes;
}

void EditHistory::apply(const EditStep& step, bool forward) {
    for (const EditStep::MapChange& change : step.maps) {
        if (!(forward ? change.editedAfter : change.editedBefore)) {
            edits_.maps.erase(change.map);
            continue;
        }
        const auto now = valueAt(edits_.maps, change.map);
        // Tables are shared and const, so the change goes into a copy, which starts from the
        // original when the map has no edit.
        MapCellTable cells = now ? *now : original_(change.map.first, change.map.second);
        for (const EditStep::CellChange& cell : change.cells) cells[cell.cell] = forward ? cell.after : cell.before;
        edits_.maps[change.map] = std::make_shared<const MapCellTable>(cells);
    }
    for (const auto& [episode, swap] : step.mapCounts) {
        const std::optional<int32_t>& value = forward ? swap.after : swap.before;
        if (value) edits_.mapCounts[episode] = *value;
        else edits_.mapCounts.erase(episode);
    }
    for (const auto& [key, swap] : step.groups) setValue(edits_.groups, key, forward ? swap.after : swap.before);
    for (const auto& [key, swap] : step.sounds) setValue(edits_.sounds, key, forward ? swap.after : swap.before);
}

}  // namespace gf
