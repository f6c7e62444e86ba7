// The history of a game's edits: steps that can be undone and redone without limit, each kept as
// the difference it made rather than as copies of what it changed.
#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "edit/GameEdits.h"

namespace gf {

// The cells of a map as the game has it, before any edit (empty cells for a map past its count).
using OriginalMap = std::function<MapCellTable(int32_t episode, int32_t map)>;

// One user action: a whole pencil stroke, a fill, a paste, a replace-all, a replaced image.
// Applying it one way or the other swaps the values it holds, so one record serves both.
struct EditStep {
    struct CellChange {
        uint16_t cell;  // y * 64 + x
        uint16_t before;
        uint16_t after;
    };
    struct MapChange {
        EpisodeItem map;
        bool editedBefore = false;  // false: the map was as the game has it
        bool editedAfter = false;
        std::vector<CellChange> cells;
    };
    template <typename Value>
    struct Swap {
        Value before;  // null: as the game has it
        Value after;
    };
    std::string text;  // what the Edit menu says: "Fill 37 cells"
    std::vector<MapChange> maps;
    std::map<int32_t, Swap<std::optional<int32_t>>> mapCounts;
    std::map<EpisodeItem, Swap<std::shared_ptr<const GroupContent>>> groups;
    std::map<int32_t, Swap<std::shared_ptr<const Bytes>>> sounds;

    bool empty() const { return maps.empty() && mapCounts.empty() && groups.empty() && sounds.empty(); }
    // The memory the step keeps of its own (the items it points at are shared with the edits).
    size_t byteCount() const;
};

class EditHistory {
public:
    // original: the game's own maps, which a step's differences start from.
    explicit EditHistory(OriginalMap original);

    // The edits as the history stands: the game as read plus every step done and not undone.
    const GameEdits& edits() const { return edits_; }

    // Takes the edits to `after` as one step called text, and drops the steps undone before. A map
    // whose cells come back to the game's own stops being an edit. A step that changes nothing is
    // not kept; returns whether one was.
    bool record(std::string text, GameEdits after);

    bool canUndo() const { return done_ > 0; }
    bool canRedo() const { return done_ < steps_.size(); }
    const std::string& undoText() const;  // of the step undo would undo; "" when none
    const std::string& redoText() const;
    void undo();
    void redo();

    // Whether the edits differ from the ones last marked saved (at first: none).
    bool modified() const { return savedAt_ != done_; }
    void markSaved() { savedAt_ = done_; }
    // Forgets every step and edit: the game as read, nothing to undo.
    void clear();

    size_t stepCount() const { return steps_.size(); }
    size_t byteCount() const;

private:
    void apply(const EditStep& step, bool forward);

    OriginalMap original_;
    GameEdits edits_;
    std::vector<EditStep> steps_;
    size_t done_ = 0;
    // The place in steps_ that was saved; none (past every place) once the saved steps are dropped.
    size_t savedAt_ = 0;
};

}  // namespace gf
