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

} // namespace

std::optional<EditHistory::Step> EditHistory::Perform(std::vector<MouseAction>& actions,
                                                      SequenceEdit edit, RowSet selected,
                                                      const Save& save) {
    if (!Commit(actions, edit.change, save)) {
        return std::nullopt;
    }
    undone.clear();
    done.push_back({edit.change, std::move(selected), edit.selection});
    return Step{std::move(edit.change), std::move(edit.selection)};
}

std::optional<EditHistory::Step> EditHistory::Undo(std::vector<MouseAction>& actions,
                                                   const Save& save) {
    if (done.empty()) {
        return std::nullopt;
    }
    ActionChange inverse = done.back().change.Inverse();
    if (!Commit(actions, inverse, save)) {
        return std::nullopt;
    }
    undone.push_back(std::move(done.back()));
    done.pop_back();
    return Step{std::move(inverse), undone.back().selectedBefore};
}

std::optional<EditHistory::Step> EditHistory::Redo(std::vector<MouseAction>& actions,
                                                   const Save& save) {
    if (undone.empty()) {
        return std::nullopt;
    }
    if (!Commit(actions, undone.back().change, save)) {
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
