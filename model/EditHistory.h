#pragma once

// The undo and redo history of the edits of one sequence. Every step is saved at once; a step
// whose save fails is taken back, and the history stays as it was. A recording that replaced the
// actions is a step too, with the target it was recorded over.

#include "model/SequenceEdits.h"

#include <functional>
#include <optional>
#include <vector>

class EditHistory {
public:
    // Stores the actions as they are now: false, or an exception such as
    // std::filesystem::filesystem_error, when they are not stored.
    using Save = std::function<bool()>;

    // A step as made on the actions, and the rows to select after it.
    struct Step {
        ActionChange change;
        RowSet selection;
    };

    // Makes the edit and keeps it for undo; nothing when the save failed. `selected` is what was
    // selected before, to select again on undo. An exception from the save passes on once the
    // edit is taken back.
    std::optional<Step> Perform(ClickSequence& sequence, SequenceEdit edit, RowSet selected,
                                const Save& save);
    // Keeps for undo a replacement of the whole sequence that is already made and saved: the
    // actions and the remembered target it had before.
    void KeepReplacement(const ClickSequence& sequence, std::vector<MouseAction> before,
                         std::optional<RememberedTarget> targetBefore);
    // Take back the last step, or make again the last one taken back; nothing when there is none
    // or the save failed.
    std::optional<Step> Undo(ClickSequence& sequence, const Save& save);
    std::optional<Step> Redo(ClickSequence& sequence, const Save& save);

    bool CanUndo() const { return !done.empty(); }
    bool CanRedo() const { return !undone.empty(); }
    void Clear();

private:
    struct TargetChange {
        std::optional<RememberedTarget> before;
        std::optional<RememberedTarget> after;
    };
    struct Entry {
        ActionChange change;
        RowSet selectedBefore;
        RowSet selectedAfter;
        // A replacement by a recording also changes the remembered target.
        std::optional<TargetChange> target;
    };

    std::vector<Entry> done;
    std::vector<Entry> undone;
};
