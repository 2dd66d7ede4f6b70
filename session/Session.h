#pragma once

// What the program works on, without a window: the current profile and sequence with the
// profile's settings, the target window, and the recorder, player and hotkeys that act on
// them. The main window and the command line both drive one. Errors of the file system are
// raised as std::filesystem::filesystem_error, as Storage raises them.

#include "capture/Recorder.h"
#include "hotkeys/Hotkeys.h"
#include "model/Models.h"
#include "platform/Platform.h"
#include "playback/Player.h"
#include "storage/Storage.h"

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
    // Both save the profile's settings; false when that failed.
    bool SetLoop(bool loop);
    bool SetHotkey(int command, const HotkeySpec& spec);

    platform::Services& os;
    std::string profile = Storage::kDefaultProfile;
    std::string sequenceName = Storage::kFirstSequence;
    ProfileSettings settings;
    ClickSequence sequence;
    platform::WindowHandle target = 0;
    Recorder recorder;
    Player player;
    Hotkeys hotkeys;
};
