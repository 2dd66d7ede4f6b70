#include "app/ActionTable.h"
#include "app/CommandColours.h"
#include "app/MainFrame.h"

#include <wx/button.h>
#include <wx/checkbox.h>
#include <wx/choice.h>
#include <wx/dataview.h>
#include <wx/stattext.h>
#include <wx/tglbtn.h>

namespace {

// Pressed and darker while its command is on.
void ShowPressed(wxToggleButton& button, bool on) {
    const wxColour colour =
        on ? ActiveCommandColour(button.GetId()) : CommandColour(button.GetId());
    if (button.GetValue() != on) {
        button.SetValue(on);
    }
    if (button.GetBackgroundColour() != colour) {
        button.SetBackgroundColour(colour);
        button.Refresh();
    }
}

void EnableIf(wxWindow& window, bool enable) {
    if (window.IsThisEnabled() != enable) {
        window.Enable(enable);
    }
}

} // namespace

void MainFrame::ShowRunningState() {
    const bool recording = session.IsRecording();
    const bool playing = session.IsPlaying();
    const bool idle = !recording && !playing;
    ShowPressed(*recordToggle, recording);
    ShowPressed(*pauseToggle, session.IsPaused());

    // Record and play exclude each other; what changes the profile, the sequence, the target or
    // the hotkeys waits until neither runs. The table stays scrollable during a playback, to
    // follow the action being played.
    EnableIf(*recordToggle, !playing);
    EnableIf(*playButton, !recording);
    EnableIf(*restartButton, !recording);
    wxWindow* const changers[] = {profileChoice,        profileNewButton,     profileRenameButton,
                                  profileDeleteButton,  sequenceChoice,       sequenceNewButton,
                                  sequenceRenameButton, sequenceDeleteButton, pickButton,
                                  recordKeysBox};
    for (wxWindow* control : changers) {
        EnableIf(*control, idle);
    }
    for (int command = CMD_RECORD; command <= CMD_CHECKPOINT; ++command) {
        for (const int base : {HOTKEY_SET_ID_BASE, HOTKEY_CLEAR_ID_BASE}) {
            EnableIf(*FindWindow(base + command), idle);
        }
    }
    EnableIf(*actionTable, !recording);
    FollowPlayedRow();
    ShowPoints();
}

void MainFrame::ShowLoop() {
    const bool loop = session.Settings().loop;
    ShowPressed(*loopToggle, loop);
    loopStatusLabel->SetLabel(loop ? _("Loop: Active") : _("Loop: Inactive"));
}

void MainFrame::FollowPlayedRow() {
    const int row = session.IsPlaying() ? session.GetPlayer().Position().action - 1 : -1;
    const int before = actionModel->CurrentRow();
    if (row == before) {
        return;
    }
    // The view follows the played row only while the user leaves it where the last one showed;
    // a table that cannot tell what it shows yet is followed.
    const wxDataViewItem topItem = actionTable->GetTopItem();
    const int top = topItem.IsOk() ? static_cast<int>(actionModel->GetRow(topItem)) : 0;
    const int count = actionTable->GetCountPerPage();
    const bool followed = before < 0 || count <= 0 || (before >= top && before < top + count);
    actionModel->SetCurrentRow(row);
    if (row >= 0 && followed) {
        actionTable->EnsureVisible(actionModel->GetItem(static_cast<unsigned>(row)));
    }
}
