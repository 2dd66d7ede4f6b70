#pragma once

// What the program works on, without a window: the current profile and sequence with the
// profile's settings, the target window, and the recorder, player and hotkeys that act on
// them. The main window and the command line both drive one. Errors of the file system are
// raised as std::filesystem::filesystem_error, as Storage raises them.

#include "capture/Recorder.h"
#include "hotkeys/Hotkeys.h"
#include "model/EditHistory.h"
#include "model/Models.h"
#include "platform/Platform.h"
#include "playback/Player.h"
#include "storage/Storage.h"

#include <cstdint>
#include <optional>
#include <string>

class Session {
public:
    Session(platform::Services& os, Player::GuiPoster postToGui);

    // Makes current what config.json names, creating the default profile where nothing is
    // stored yet.
    void LoadStartup();
    // Makes a stored profile current with its first sequence, or "Sequence 1" when it has none.
    void OpenProfile(const std::string& name);
    void OpenSequence(const std::string& name);

    bool IsRecording() const;
    // Starts a new recording of the target, which replaces the sequence's actions and remembers
    // the target's executable and title in the sequence.
    void StartRecording();
    // Ends the recording and saves it into the current sequence; false when the save failed,
    // and the recording then stays in `sequence` only.
    bool EndRecording();

    // How a Play without a picked target went looking for the sequence's remembered one.
    enum class TargetLookup {
        NotNeeded, // a target is picked, or the sequence has no actions or remembers none
        Found,     // `target` is now the remembered window
        NotFound,  // no window, or several, fit what the sequence remembers
    };
    // Before Play: without a picked target, takes the window that the sequence's remembered
    // target names now (TargetWindow::FindRemembered).
    TargetLookup FindRememberedTarget();

    bool CanPlay() const;
    // Plays with the profile's loop flag, speed and repeat count.
    bool Play();
    // Pauses or resumes whatever runs: the recording, else the playback.
    void TogglePause();
    void Stop();
    // Plays from the start again; nothing while recording.
    void Restart();
    // These save the profile's settings; false when that failed. The speed and the repeat
    // count apply from the next playback on.
    bool SetLoop(bool loop);
    bool SetHotkey(int command, const HotkeySpec& spec);
    bool SetRecordKeys(bool recordKeys);
    bool SetSpeed(double speed);
    bool SetRepeat(std::int32_t repeat);

    // What runs now: "Recording: N actions", "Playing pass P of R, action A of T" ("pass P"
    // alone while looping), "Paused" for a paused recording or playback, or nothing.
    std::string StatusText() const;

    // Edits of the current sequence's actions are refused while recording or playing.
    bool CanEdit() const;
    // Makes the edit, or the step back or forward in the history, and saves the sequence;
    // nothing when the save failed, and the sequence is then as before (Undo and Redo also give
    // nothing when there is no step to make). An exception of the save passes on, the sequence
    // as before too. `selected` is the selection to give back on undo.
    std::optional<EditHistory::Step> Edit(SequenceEdit edit, RowSet selected);
    std::optional<EditHistory::Step> Undo();
    std::optional<EditHistory::Step> Redo();

    platform::Services& os;
    std::string profile = Storage::kDefaultProfile;
    std::string sequenceName = Storage::kFirstSequence;
    ProfileSettings settings;
    ClickSequence sequence;
    platform::WindowHandle target = 0;
    Recorder recorder;
    Player player;
    Hotkeys hotkeys;
    // The edits of `sequence`; cleared whenever another sequence, or a new recording, takes its
    // place.
    EditHistory edits;

private:
    EditHistory::Save SaveSequence();
};
