#include "model/EditHistory.h"

#include <utility>

namespace {

// Applies the change and saves; a failed save takes the change back.
bool Commit(std::vector<MouseAction>& actions, const ActionChange& change,
            const EditHistory::Save& save) {
    ApplyChange(actions, change);
    bool saved = false;
    try {
        saved = save();
    } catch (...) {
        ApplyChange(actions, change.Inverse());
        throw;
    }
    if (!saved) {
        ApplyChange(actions, change.Inverse());
    }
    return saved;
}

// As Commit, with the remembered target set to `*target` too unless it is null.
bool Commit(ClickSequence& sequence, const ActionChange& change,
            const std::optional<RememberedTarget>* target, const EditHistory::Save& save) {
    if (target == nullptr) {
        return Commit(sequence.actions, change, save);
    }
    std::optional<RememberedTarget> previous = std::exchange(sequence.target, *target);
    bool saved = false;
    try {
        saved = Commit(sequence.actions, change, save);
    } catch (...) {
        sequence.target = std::move(previous);
        throw;
    }
    if (!saved) {
        sequence.target = std::move(previous);
    }
    return saved;
}

} // namespace

std::optional<EditHistory::Step> EditHistory::Perform(ClickSequence& sequence, SequenceEdit edit,
                                                      RowSet selected, const Save& save) {
    if (!Commit(sequence.actions, edit.change, save)) {
        return std::nullopt;
    }
    undone.clear();
    done.push_back({edit.change, std::move(selected), edit.selection, std::nullopt});
    return Step{std::move(edit.change), std::move(edit.selection)};
}

void EditHistory::KeepReplacement(const ClickSequence& sequence, std::vector<MouseAction> before,
                                  std::optional<RememberedTarget> targetBefore) {
    ActionChange change;
    change.removed.reserve(before.size());
    for (std::size_t row = 0; row < before.size(); ++row) {
        change.removed.push_back({row, std::move(before[row])});
    }
    change.inserted.reserve(sequence.actions.size());
    for (std::size_t row = 0; row < sequence.actions.size(); ++row) {
        change.inserted.push_back({row, sequence.actions[row]});
    }
    undone.clear();
    done.push_back(
        {std::move(change), {}, {}, TargetChange{std::move(targetBefore), sequence.target}});
}

std::optional<EditHistory::Step> EditHistory::Undo(ClickSequence& sequence, const Save& save) {
    if (done.empty()) {
        return std::nullopt;
    }
    const Entry& last = done.back();
    ActionChange inverse = last.change.Inverse();
    if (!Commit(sequence, inverse, last.target ? &last.target->before : nullptr, save)) {
        return std::nullopt;
    }
    undone.push_back(std::move(done.back()));
    done.pop_back();
    return Step{std::move(inverse), undone.back().selectedBefore};
}

std::optional<EditHistory::Step> EditHistory::Redo(ClickSequence& sequence, const Save& save) {
    if (undone.empty()) {
        return std::nullopt;
    }
    const Entry& last = undone.back();
    if (!Commit(sequence, last.change, last.target ? &last.target->after : nullptr, save)) {
        return std::nullopt;
    }
    done.push_back(std::move(undone.back()));
    undone.pop_back();
    return Step{done.back().change, done.back().selectedAfter};
}

void EditHistory::Clear() {
    done.clear();
    undone.clear();
}
