#pragma once

// The main window: the controls that show and drive a session.

#include "app/ModalDialogs.h"
#include "app/PointsOverlay.h"
#include "platform/Platform.h"
#include "session/Session.h"

#include <wx/frame.h>
#include <wx/timer.h>

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

class ActionTableModel;
class TrayIcon;
class wxBoxSizer;
class wxButton;
class wxCheckBox;
class wxChoice;
class wxDataViewEvent;
class wxDataViewCtrl;
class wxScrolledWindow;
class wxSpinCtrl;
class wxSpinEvent;
class wxStaticText;
class wxTextCtrl;
class wxToggleButton;

// The usable area (without task bars and docks) of the display that shows a window, in that
// window's pixels.
using WorkArea = std::function<wxRect(const wxWindow&)>;
wxRect DisplayWorkArea(const wxWindow& window);

class MainFrame : public wxFrame {
public:
    MainFrame(platform::Services& os, Dialogs& dialogs, WorkArea workArea = DisplayWorkArea);
    ~MainFrame() override;

    // Turns a system-wide hotkey into the button command of the same identifier, with the frame
    // as its event object, and handles it before returning. While a dialog of the window is open
    // Record does nothing: a recording started under a name dialog or a confirmation would be
    // saved into whatever the dialog then makes current.
    void RouteHotkey(int id);

#ifdef __WXMSW__
    WXLRESULT MSWWindowProc(WXUINT message, WXWPARAM wParam, WXLPARAM lParam) override;
#endif

private:
    friend struct MainFrameProbe;
    struct Snapshot;

    void InitUI();
    // Gives the frame its size in device-independent pixels, no taller than the work area.
    void FitToDisplay();
    // A hotkey row is its field over Set and Clear, or all three on one line where the frame is
    // too short for the taller form.
    void LayOutHotkeyRows(bool oneLine);
    void BindEvents();
    void LoadStartupState();

    // Transport commands and picking.
    void OnRecord(wxCommandEvent& event);
    void OnPlay(wxCommandEvent& event);
    void OnPause(wxCommandEvent& event);
    void OnStop(wxCommandEvent& event);
    void OnRestart(wxCommandEvent& event);
    // Tells why a playback did not start where the user can do something about it.
    void TellPlayStart(Session::PlayStart start);
    void OnLoopToggle(wxCommandEvent& event);
    void OnCheckpoint(wxCommandEvent& event);
    void OnPick(wxCommandEvent& event);
    // A pick chose the target, or was cancelled.
    void OnPickEnded();
    // The target label names the session's target.
    void ShowTarget();
    void OnPlaybackEnded(PlaybackEnd end);
    // Tells of the end of a playback while the window is out of sight, with the reason it
    // stopped where there is one.
    void NotifyPlaybackEnd(PlaybackEnd end, const wxString& reason);
    // Why a playback stopped before its end, for the user; empty where it needs no word.
    wxString PlaybackStopReason(PlaybackEnd end);
    // Ends the recording in progress and tells when it could not be saved.
    void EndRecording();
    // Ends a recording in progress before a change of what is current, so that it is kept in
    // the sequence it was made for; a recording that could not be saved is then saved again or
    // dropped, as the user answers.
    void EndRecordingBeforeChange();
    void ResolveHeldRecording();
    // Closing the window ends a recording as Stop does.
    void OnClose(wxCloseEvent& event);

    // Action table.
    void RefreshTable();

    // Editing the table: a double-click on a cell of X, Y or Delay, or on a wait's other cells,
    // the context menu's commands on the selected rows, Delete, Ctrl+Z and Ctrl+Y.
    void BindTableEditing();
    // Whether the key was one of the editing keys, and handled.
    bool OnEditKey(const wxKeyEvent& event);
    void OnRowCommand(wxCommandEvent& event);
    bool NothingToPlay();
    // Leaves a hotkey field's wait for a key, and gives the hotkeys back.
    void EndHotkeyCapture();
    // Asks for the interval, then thins the moves of the whole sequence.
    void ThinMovesAsked();
    void OnTableContextMenu(wxDataViewEvent& event);
    void OnCellActivated(wxDataViewEvent& event);
    void EditSelectedRows(int command);
    // A wait read from the target at the row's point, set in its dialog, goes before the row.
    void InsertWaitAsked(ActionType type, std::size_t row);
    // The wait at the row, set again in its dialog.
    void EditWaitAsked(std::size_t row);
    // A value typed for a field; nothing when cancelled or refused, which is told.
    std::optional<std::int32_t> AskFieldValue(ActionField field, const wxString& prompt,
                                              const wxString& initialText);
    // Tells why not when the sequence cannot be edited now.
    bool EditingAllowed();
    void CommitEdit(std::optional<SequenceEdit> edit);
    void StepHistory(bool undo);
    // Shows a step that was made and saved, or tells why none was.
    void ShowStep(const std::function<std::optional<EditHistory::Step>()>& step);
    RowSet SelectedRows() const;
    void SelectRows(const RowSet& rows);
    // After a step: the row that was first shown stays first, else the selection is shown.
    void KeepView(std::optional<unsigned> topRow, const RowSet& selected);
    // The row under the pointer names its button or key in its tooltip.
    void OnTablePointer(wxMouseEvent& event);
    // The first steps, told while the sequence has no actions.
    void ShowTableHint();
    // The row under the table: recording of keys, speed, repeat count and the status line,
    // bound as they are made.
    void AddPlaybackRow(wxWindow* parent, wxSizer* column);
    void OnRecordKeys(wxCommandEvent& event);
    void OnSpeed(wxCommandEvent& event);
    void OnRepeat(wxSpinEvent& event);
    void OnClicksOnly(wxCommandEvent& event);
    void OnStopOnUserInput(wxCommandEvent& event);
    void OnHideWhilePlaying(wxCommandEvent& event);
    void OnRepeatGap(wxSpinEvent& event);
    void OnJitter(wxSpinEvent& event);
    // "Show points" in the row, and the marks it shows over the target.
    void AddShowPointsBox(wxWindow* parent, wxSizer* row);
    // The marks follow the selection, the sequence, the target and what runs.
    void ShowPoints();
    void UpdatePlaybackControls();
    // Shows what runs now, and polls for it while anything does. While a pick waits, the cursor
    // is a crosshair over the window too, where the system gives the pick no cursor of its own.
    void ShowStatus();
    // Record and Pause pressed while on, Loop while looping, the controls that cannot act now
    // disabled, and the row being played highlighted.
    void ShowRunningState();
    void FollowPlayedRow();
    // The loop toggle pressed and darker, and its label, as the profile's loop flag is.
    void ShowLoop();
    // Each poll also lets the session bring back the hooks of a recording.
    void OnStatusPoll();

    // The notification area's icon, and the window's hiding there and during a playback.
    void CreateTray();
    // The icon shows what runs; the window hides for a playback, and comes back after it, as
    // the profile asks.
    void ShowTray();
    // Whether an icon in the tray can bring a hidden window back.
    bool TrayHosted() const;
    wxString TrayHotkeyText(int command);
    // Shows the window in front, restored, or hides it.
    void ShowWindow(bool show);
    void SetMinimiseToTray(bool on);

    // Hotkey editor.
    void OnSetHotkey(wxCommandEvent& event);
    void OnClearHotkey(wxCommandEvent& event);
    void OnCharHook(wxKeyEvent& event);
    void UpdateHotkeyDisplay();
    wxString HotkeyText(int slot, const HotkeySpec& spec);
    wxTextCtrl& HotkeyField(int slot) const;
    // How to add a checkpoint while recording: its hotkey, or that it has none.
    wxString CheckpointHint();
    void ApplyHotkeyChange();

    // Profiles and sequences.
    void RefreshProfiles();
    void RefreshSequences();
    void OnProfileChange(wxCommandEvent& event);
    void OnProfileNew(wxCommandEvent& event);
    void OnProfileRename(wxCommandEvent& event);
    void OnProfileDelete(wxCommandEvent& event);
    void OnSeqChange(wxCommandEvent& event);
    void OnSeqNew(wxCommandEvent& event);
    void OnSeqRename(wxCommandEvent& event);
    void OnSeqDelete(wxCommandEvent& event);
    void MakeProfileCurrent(const std::string& name);
    void MakeSequenceCurrent(const std::string& name);
    // The current profile's sequences, table, hotkeys and playback row.
    void ShowCurrentProfile();
    // A name that passes `check`, asked for until one does or the person cancels.
    std::optional<std::string> AskName(const wxString& prompt, const wxString& caption,
                                       const std::string& initialName, const NameCheck& check);

    // Errors of the file system: a handler either completes or leaves the state as it was.
    template <typename Event>
    std::function<void(Event&)> Guarded(void (MainFrame::*handler)(Event&)) {
        return [this, handler](Event& event) { Attempt([&] { (this->*handler)(event); }); };
    }
    // A change that asks nothing first ends a recording in progress; those behind a dialog do
    // so once the dialog has confirmed them.
    std::function<void(wxCommandEvent&)>
    AfterRecording(void (MainFrame::*handler)(wxCommandEvent&));
    bool Attempt(const std::function<void()>& step);
    Snapshot TakeSnapshot() const;
    void Restore(const Snapshot& snapshot);
    void ReportError(const std::exception& error);
    // Tells of a settings save that failed, or of a sequence save not known to be durable.
    void TellSettingsSave(bool saved);
    void WarnIfNotDurable();
    // Tells why the profile's settings or the sequence did not load as a whole.
    void ShowLoadProblems();

    platform::Services& os;
    ModalDialogs dialogs;
    WorkArea workArea;
    int fittedHeight = 0;

    Session session;
    int capturingSlot = 0;

    wxScrolledWindow* leftPane = nullptr;
    std::vector<wxBoxSizer*> hotkeyRows;
    wxChoice* profileChoice = nullptr;
    wxButton* profileNewButton = nullptr;
    wxButton* profileRenameButton = nullptr;
    wxButton* profileDeleteButton = nullptr;
    wxChoice* sequenceChoice = nullptr;
    wxButton* sequenceNewButton = nullptr;
    wxButton* sequenceRenameButton = nullptr;
    wxButton* sequenceDeleteButton = nullptr;
    wxDataViewCtrl* actionTable = nullptr;
    wxStaticText* tableHint = nullptr;
    wxStaticText* targetLabel = nullptr;
    wxStaticText* loopStatusLabel = nullptr;
    wxToggleButton* recordToggle = nullptr;
    wxButton* playButton = nullptr;
    wxToggleButton* pauseToggle = nullptr;
    wxButton* restartButton = nullptr;
    wxToggleButton* loopToggle = nullptr;
    wxButton* pickButton = nullptr;
    wxTextCtrl* playHotkeyField = nullptr;
    wxTextCtrl* stopHotkeyField = nullptr;
    wxTextCtrl* recordHotkeyField = nullptr;
    wxTextCtrl* pauseHotkeyField = nullptr;
    wxTextCtrl* restartHotkeyField = nullptr;
    wxTextCtrl* loopHotkeyField = nullptr;
    wxTextCtrl* checkpointHotkeyField = nullptr;
    wxCheckBox* recordKeysBox = nullptr;
    wxChoice* speedChoice = nullptr;
    wxSpinCtrl* repeatSpin = nullptr;
    wxCheckBox* clicksOnlyBox = nullptr;
    wxCheckBox* stopOnUserInputBox = nullptr;
    wxCheckBox* hideWhilePlayingBox = nullptr;
    wxSpinCtrl* repeatGapSpin = nullptr;
    wxSpinCtrl* jitterSpin = nullptr;
    wxCheckBox* showPointsBox = nullptr;
    PointsOverlay points{os};
    wxStaticText* statusLabel = nullptr;
    wxTimer statusTimer;
    bool crosshairShown = false;
    std::unique_ptr<TrayIcon> tray;
    bool minimiseToTray = false;
    // Hidden by the tray's menu, by minimising to the tray or for a playback.
    bool outOfSight = false;
    // The playback under way hid the window.
    bool hiddenForPlayback = false;

    // Owned by actionTable once associated.
    ActionTableModel* actionModel = nullptr;
};
