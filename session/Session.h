#pragma once

// What the program works on, without a window: the current profile and sequence with the
// profile's settings, the target window, and the recorder, player and hotkeys that act on
// them. The main window and the command line both drive one, and only through these methods,
// which keep its rules: recording and playing exclude each other; nothing is played into a
// target that the system would drop the input to; the sequence is saved to the file it was
// opened from; a sequence or settings file that did not read is never saved over without a copy
// kept; a recording is never dropped unsaved without the caller asking for it.
// Errors of the file system are raised as std::filesystem::filesystem_error, as Storage raises
// them.

#include "capture/Recorder.h"
#include "hotkeys/Hotkeys.h"
#include "model/EditHistory.h"
#include "model/Models.h"
#include "model/Waits.h"
#include "platform/Platform.h"
#include "playback/Player.h"
#include "storage/Storage.h"

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

class Session {
public:
    Session(platform::Services& os, Player::GuiPoster postToGui);
    // Stops the playback and saves a recording still in progress.
    ~Session();
    Session(const Session&) = delete;
    Session& operator=(const Session&) = delete;

    // What is current. The problems say why the sequence, or the profile's settings, did not
    // load as a whole; "" when they did. A sequence that did not read cannot be edited, and a
    // recording replaces it only once asked (StartRecording).
    struct Current {
        std::string profile = Storage::kDefaultProfile;
        ProfileSettings settings;
        ClickSequence sequence{Storage::kFirstSequence, {}, std::nullopt};
        std::string sequenceProblem;
        std::string settingsProblem;
    };
    const std::string& Profile() const { return current.profile; }
    const std::string& SequenceName() const { return current.sequence.name; }
    const ProfileSettings& Settings() const { return current.settings; }
    const ClickSequence& Sequence() const { return current.sequence; }
    const std::string& SequenceProblem() const { return current.sequenceProblem; }
    const std::string& SettingsProblem() const { return current.settingsProblem; }
    platform::WindowHandle Target() const { return target; }
    // Read-only views of the recorder, the player and the hotkeys; only this class drives them.
    const Recorder& GetRecorder() const { return recorder; }
    const Player& GetPlayer() const { return player; }
    const Hotkeys& GetHotkeys() const { return hotkeys; }
    // For a caller whose change failed halfway: what was current before it, put back as it was
    // with the profile's hotkeys. The edit history starts again.
    const Current& Snapshot() const { return current; }
    void Restore(Current before);

    // Makes current what config.json names, creating the default profile where nothing is
    // stored yet.
    void LoadStartup();
    // Make a stored profile current with its first sequence ("Sequence 1" when it has none), or
    // a sequence of the current profile; a sequence without a file opens empty under its name.
    // Both remember the choice in config.json, and are refused (false) while recording or while
    // an unsaved recording is held.
    bool OpenProfile(const std::string& name);
    bool OpenSequence(const std::string& name);
    // For one playback from the command line: the profile's settings and the sequence, without
    // remembering them as the last used.
    Storage::LoadStatus OpenForPlayback(const std::string& profile, const std::string& name);
    // For that playback only: never looping, and the speed, passes and pacing asked for; not
    // saved.
    void OverridePlayback(double speed, std::int32_t repeat, std::int32_t repeatGapMs,
                          std::int32_t jitterPercent);

    void SetTarget(platform::WindowHandle window) { target = window; }
    enum class PickStart {
        Started,
        Busy,    // recording or playing
        Refused, // the system refused the hooks, or another program holds the pointer
    };
    // Waits for the next left click to name a target (Recorder::StartPick): the picked window
    // becomes the target, and then `onPicked` gets it, or 0 when the user cancelled and the
    // target stays. Stop, a recording and a playback end the pick without a call.
    PickStart StartPick(platform::WindowHandle ignore, Recorder::PickCallback onPicked);
    bool IsPicking() const { return recorder.mode == RecorderMode::Picking; }

    bool IsRecording() const;
    enum class RecordStart {
        Started,
        Busy,           // a playback runs
        NoTarget,       // no live target, and none found from what the sequence remembers
        HookRefused,    // the system refused the input hooks
        ConfirmReplace, // the sequence did not read: ask, then start with replaceUnreadable
    };
    // Starts a new recording of the target, which replaces the sequence's actions once it ends.
    // A target that has closed is dropped and looked for again as the sequence remembers it.
    RecordStart StartRecording(bool replaceUnreadable = false);
    enum class RecordEnd {
        Saved,
        Empty,      // nothing was recorded: the sequence stays as it was
        SaveFailed, // the recording is held in the sequence (HoldsUnsavedRecording)
    };
    // Ends the recording and saves it into the current sequence, keeping a copy of a file that
    // did not read first. Once saved, the replacement is a step of the edit history that Undo
    // takes back with the sequence's remembered target, and the status tells how many actions
    // were replaced, until it next changes.
    RecordEnd EndRecording();
    // A recording whose save failed, held until saved or dropped; opening another profile or
    // sequence is refused meanwhile.
    bool HoldsUnsavedRecording() const { return unsavedRecording; }
    bool SaveHeldRecording();
    // Gives the held recording up and reads the sequence from its file again.
    void DropHeldRecording();

    // How a Play without a live target went looking for the sequence's remembered one.
    struct TargetLookup {
        enum Result {
            NotNeeded,  // a live target is picked, or the sequence has no actions or remembers none
            Found,      // `Target()` is now the remembered window
            OtherTitle, // only `window`, of the remembered program, is titled otherwise: ask first
            NotFound,   // no window, or several, fit what the sequence remembers
        } result = NotNeeded;
        platform::WindowHandle window = 0;
    };
    // Before Play: without a live target, takes the window that the sequence's remembered
    // target names now (TargetWindow::FindRemembered), when it has the remembered title.
    TargetLookup FindRememberedTarget();

    bool CanPlay() const;
    bool IsPlaying() const { return player.IsPlaying(); }
    // A recording or a playback waits for Pause to be pressed again.
    bool IsPaused() const;
    enum class PlayStart {
        Started,
        Refused, // recording, or no target or no actions
        // The target runs at a higher integrity level (as administrator): Windows would drop
        // every input sent to it, without an error.
        TargetElevated,
    };
    // Plays with the profile's loop flag, speed and repeat count. With stopOnUserInput on, a
    // movement of the mouse by hand of more than kUserMotionLimit pixels from where it was
    // when the playback started or last resumed stops it, which then ends as UserMoved; the
    // playback's own input never counts.
    PlayStart Play();
    static constexpr double kUserMotionLimit = 8;
    // Gets why each playback ended, on the thread the player's poster hands it to.
    void SetOnPlaybackFinished(Player::FinishCallback onFinished);
    // Pauses or resumes whatever runs: the recording, else the playback.
    void TogglePause();
    void Stop();
    // Plays from the start again, as Play does; refused while recording.
    PlayStart Restart();

    // The hotkeys, bound to this window: all of the profile's, or its Stop hotkey alone.
    void InstallHotkeys(platform::WindowHandle window, bool stopOnly = false);
    void UninstallHotkeys();
    // Gives the hotkeys' keys back to the window while one of its fields waits for a key.
    void SuspendHotkeys(bool suspend) { hotkeys.Suspend(suspend); }

    // These save the profile's settings, keeping a copy of a settings file that did not read
    // first; false when that failed, and the setting then applies in memory only. The speed,
    // the repeat count and the pacing apply from the next playback on.
    bool SetLoop(bool loop);
    bool SetHotkey(int command, const HotkeySpec& spec);
    bool SetRecordKeys(bool recordKeys) { return Set(&ProfileSettings::recordKeys, recordKeys); }
    bool SetSpeed(double speed) { return Set(&ProfileSettings::speed, speed); }
    bool SetRepeat(std::int32_t repeat) { return Set(&ProfileSettings::repeat, repeat); }
    bool SetClicksOnly(bool clicksOnly) { return Set(&ProfileSettings::clicksOnly, clicksOnly); }
    bool SetRepeatGap(std::int32_t ms) { return Set(&ProfileSettings::repeatGapMs, ms); }
    bool SetJitter(std::int32_t percent) { return Set(&ProfileSettings::jitterPercent, percent); }
    // Applies to a playback under way too.
    bool SetStopOnUserInput(bool stop);
    bool SetHideWhilePlaying(bool hide) { return Set(&ProfileSettings::hideWhilePlaying, hide); }
    // The checkpoint hotkey: while recording, a wait for what the target shows around the
    // pointer (Recorder::AddCheckpoint); the status tells how it went.
    Checkpoint AddCheckpoint();
    // Whether the status is the count of a recording under way, with no notice instead.
    bool ShowsRecordingCount() const;
    // A playback asked to stop on the user's mouse where the system cannot tell the user's
    // movements from the playback's: it plays on without that stop.
    bool MissesUserMotion() const {
        return player.IsPlaying() && current.settings.stopOnUserInput && !watchingUserMotion;
    }

    // Now and then while recording: brings back the input hooks of a recording that the
    // system dropped (Recorder::RestoreDroppedHooks). The status then says so for a while.
    void WatchHooks();

    // What runs now: "Recording: N actions" (for a few seconds after WatchHooks brought the
    // hooks back, that they are back instead), "Playing pass P of R, action A of T" ("pass P"
    // alone while looping), "Paused" for a paused recording or playback, the request to click
    // the window while picking; else how many actions the last recording replaced, until a
    // recording, a playback or an edit starts or another sequence opens; else nothing.
    std::string StatusText() const;
    // After a playback that ended with PlaybackEnd::WaitTimedOut: which wait saw nothing, where.
    std::string MissedWaitText() const;

    // Edits of the current sequence's actions are refused while recording or playing, and for a
    // sequence that did not read.
    bool CanEdit() const;
    bool CanUndo() const { return CanEdit() && edits.CanUndo(); }
    bool CanRedo() const { return CanEdit() && edits.CanRedo(); }
    // Makes the edit, or the step back or forward in the history, and saves the sequence;
    // nothing when it cannot be edited or the save failed, and the sequence is then as before
    // (Undo and Redo also give nothing when there is no step to make). An exception of the save
    // passes on, the sequence as before too. `selected` is the selection to give back on undo.
    // A save that replaced the file but could not flush its folder keeps the step, as the file
    // has it, and TakeSaveWarning tells of it.
    std::optional<EditHistory::Step> Edit(SequenceEdit edit, RowSet selected);
    std::optional<EditHistory::Step> Undo();
    std::optional<EditHistory::Step> Redo();
    // A new wait of `type` (WaitColour or WaitImage) to put before `row`, read from what the
    // target shows now at the row's point (NewWaitPoint): the pixel there, or the patch around
    // it that fits the client area. Nothing is edited yet.
    struct NewWait {
        enum Result {
            Made,
            Refused,    // the sequence cannot be edited now (CanEdit), or no such row
            NoTarget,   // no live target to read from
            NoPoint,    // neither the row nor any before it has a point
            Outside,    // the point lies outside the target's client area
            Unreadable, // the system did not give the target's pixels
        } result = Refused;
        MouseAction wait;
    };
    NewWait CaptureWait(ActionType type, std::size_t row);
    // Whether the last save replaced its file without knowing it durable; cleared by asking.
    bool TakeSaveWarning();

private:
    // The action of the current sequence at the player's position, if any.
    const MouseAction* PlayedAction() const;
    bool Busy() const { return IsRecording() || unsavedRecording; }
    Storage::LoadStatus ApplySequence(const std::string& name);
    void ForgetHistory();
    // Makes the saved recording's replacement a step of the history.
    void KeepReplaced();
    void ApplySettings(const std::string& name);
    void DropDeadTarget();
    void EndPick();
    // Saves the sequence as it is now; a file that did not read is kept aside first.
    bool SaveSequence();
    bool SaveSettings();
    template <typename Value> bool Set(Value ProfileSettings::*setting, Value value) {
        current.settings.*setting = value;
        return SaveSettings();
    }
    PlaybackOptions PlaybackOptionsOfSettings() const;
    // Watches the user's own mouse movements while a playback runs that stops on them.
    void WatchUserMotion(bool watch);
    void OnUserMotion(double dx, double dy);
    void OnPlaybackFinished(PlaybackEnd end);
    EditHistory::Save SequenceSaver();

    platform::Services& os;
    Current current;
    platform::WindowHandle target = 0;
    // The target as the recording in progress remembers it, taken when it started.
    std::optional<RememberedTarget> recordedTarget;
    bool unsavedRecording = false;
    bool saveWarning = false;
    // What the status says for a while during a recording, and since when: the hooks brought
    // back, a checkpoint.
    std::string recordingNotice;
    std::optional<platform::Clock::time_point> recordingNoticeAt;
    Recorder recorder;
    Player player;
    Hotkeys hotkeys;
    // The edits of `sequence`, recordings over it included; cleared whenever another sequence
    // takes its place.
    EditHistory edits;
    // What the held recording replaced, until it is saved.
    struct Replaced {
        std::vector<MouseAction> actions;
        std::optional<RememberedTarget> target;
    };
    std::optional<Replaced> replaced;
    // The status line once nothing runs.
    std::string notice;
    Player::FinishCallback onPlaybackFinished;
    bool watchingUserMotion = false;
    // How far the user moved the mouse by hand since the playback started or last resumed, and
    // whether that stopped it.
    double userMovedX = 0;
    double userMovedY = 0;
    bool stoppedByUser = false;
};
