#include "app/MainFrame.h"

namespace {

bool IsColourWait(ActionType type) {
    return type == ActionType::WaitColour;
}

wxString WaitCaption(ActionType type) {
    return IsColourWait(type) ? _("Wait for colour") : _("Wait for image");
}

// Why no wait could be made; empty when one was, or when the refusal was told already.
wxString NewWaitRefusal(Session::NewWait::Result result, ActionType type) {
    switch (result) {
    case Session::NewWait::NoTarget:
        return IsColourWait(type)
                   ? _("Pick the target window first: the wait's colour is read from it.")
                   : _("Pick the target window first: the wait's image is read from it.");
    case Session::NewWait::NoPoint:
        return _("Neither this row nor any before it has a point to wait at.");
    case Session::NewWait::Outside:
        return _("The row's point lies outside the target window.");
    case Session::NewWait::Unreadable:
        return _("The target window's pixels could not be read: it may be minimised or hidden.");
    case Session::NewWait::Made:
    case Session::NewWait::Refused:
        break;
    }
    return wxString();
}

} // namespace

void MainFrame::InsertWaitAsked(ActionType type, std::size_t row) {
    Session::NewWait made = session.CaptureWait(type, row);
    if (made.result != Session::NewWait::Made) {
        const wxString refusal = NewWaitRefusal(made.result, type);
        if (!refusal.empty()) {
            dialogs.ShowMessage(refusal, _("Edit"));
        }
        return;
    }
    const std::optional<WaitSettings> settings =
        dialogs.EditWait(this, made.wait, WaitCaption(type));
    // Hotkeys still work while the dialog is open: a playback may have started.
    if (!settings || !EditingAllowed()) {
        return;
    }
    ApplySettings(made.wait, *settings);
    CommitEdit(InsertAction(session.Sequence().actions, row, made.wait));
}

void MainFrame::EditWaitAsked(std::size_t row) {
    if (!EditingAllowed()) {
        return;
    }
    const MouseAction wait = session.Sequence().actions[row];
    const std::optional<WaitSettings> settings =
        dialogs.EditWait(this, wait, WaitCaption(static_cast<ActionType>(wait.type)));
    if (settings && EditingAllowed()) {
        CommitEdit(SetWait(session.Sequence().actions, row, *settings));
    }
}
