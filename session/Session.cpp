#include "session/Session.h"

#include "capture/TargetWindow.h"
#include "session/StatusText.h"

#include <utility>
#include <vector>

Session::Session(platform::Services& os, Player::GuiPoster postToGui)
    : os(os), recorder(os), player(os, std::move(postToGui)), hotkeys(os) {}

void Session::LoadStartup() {
    if (!Storage::LoadGlobalConfig(profile, sequenceName)) {
        Storage::CreateProfile(Storage::kDefaultProfile);
        profile = Storage::kDefaultProfile;
    }
    Storage::EnsureProfileExists(profile);
    Storage::LoadProfileSettings(profile, settings);
    edits.Clear();
    Storage::LoadSequence(profile, sequenceName, sequence);
}

void Session::OpenProfile(const std::string& name) {
    profile = name;
    Storage::EnsureProfileExists(profile);
    Storage::LoadProfileSettings(profile, settings);
    const std::vector<std::string> sequences = Storage::ListSequences(profile);
    sequenceName = sequences.empty() ? Storage::kFirstSequence : sequences.front();
    edits.Clear();
    Storage::LoadSequence(profile, sequenceName, sequence);
    hotkeys.Apply(settings);
    Storage::SaveGlobalConfig(profile, sequenceName);
}

void Session::OpenSequence(const std::string& name) {
    sequenceName = name;
    edits.Clear();
    Storage::LoadSequence(profile, sequenceName, sequence);
    Storage::SaveGlobalConfig(profile, sequenceName);
}

bool Session::IsRecording() const {
    return recorder.mode == RecorderMode::Recording || recorder.mode == RecorderMode::Paused;
}

void Session::StartRecording() {
    sequence.Clear();
    edits.Clear();
    // The title as the user picked the window: the recorded clicks may change it.
    sequence.target = TargetWindow::Remember(os, target);
    recorder.StartRecord(target, KeyRecordingOf(settings));
}

bool Session::EndRecording() {
    recorder.Stop();
    sequence.actions = std::exchange(recorder.actions, {});
    return Storage::SaveSequence(profile, sequence);
}

bool Session::CanPlay() const {
    return target != 0 && !sequence.actions.empty();
}

Session::TargetLookup Session::FindRememberedTarget() {
    if (target != 0 || !sequence.target || sequence.actions.empty()) {
        return TargetLookup::NotNeeded;
    }
    target = TargetWindow::FindRemembered(os, *sequence.target);
    return target != 0 ? TargetLookup::Found : TargetLookup::NotFound;
}

bool Session::Play() {
    return CanPlay() &&
           player.Start(target, sequence, {settings.loop, settings.speed, settings.repeat});
}

void Session::TogglePause() {
    if (recorder.mode == RecorderMode::Recording) {
        recorder.Pause();
    } else if (recorder.mode == RecorderMode::Paused) {
        recorder.Resume();
    } else if (player.IsPlaying()) {
        if (player.IsPaused()) {
            player.Resume();
        } else {
            player.Pause();
        }
    }
}

void Session::Stop() {
    player.Stop();
}

void Session::Restart() {
    if (recorder.mode == RecorderMode::Recording) {
        return;
    }
    player.Stop();
    Play();
}

bool Session::SetLoop(bool loop) {
    settings.loop = loop;
    const bool saved = Storage::SaveProfileSettings(profile, settings);
    if (player.IsPlaying()) {
        player.SetLoop(loop);
    }
    return saved;
}

bool Session::SetHotkey(int command, const HotkeySpec& spec) {
    settings.Hotkey(command) = spec;
    const bool saved = Storage::SaveProfileSettings(profile, settings);
    hotkeys.Apply(settings);
    return saved;
}

bool Session::CanEdit() const {
    return !IsRecording() && !player.IsPlaying();
}

std::optional<EditHistory::Step> Session::Edit(SequenceEdit edit, RowSet selected) {
    return edits.Perform(sequence.actions, std::move(edit), std::move(selected), SaveSequence());
}

std::optional<EditHistory::Step> Session::Undo() {
    return edits.Undo(sequence.actions, SaveSequence());
}

std::optional<EditHistory::Step> Session::Redo() {
    return edits.Redo(sequence.actions, SaveSequence());
}

EditHistory::Save Session::SaveSequence() {
    return [this] { return Storage::SaveSequence(profile, sequence); };
}

bool Session::SetRecordKeys(bool recordKeys) {
    settings.recordKeys = recordKeys;
    return Storage::SaveProfileSettings(profile, settings);
}

bool Session::SetSpeed(double speed) {
    settings.speed = speed;
    return Storage::SaveProfileSettings(profile, settings);
}

bool Session::SetRepeat(std::int32_t repeat) {
    settings.repeat = repeat;
    return Storage::SaveProfileSettings(profile, settings);
}

std::string Session::StatusText() const {
    if (recorder.mode == RecorderMode::Paused || (player.IsPlaying() && player.IsPaused())) {
        return "Paused";
    }
    if (recorder.mode == RecorderMode::Recording) {
        return RecordingText(recorder.ActionCount());
    }
    if (player.IsPlaying()) {
        return PlayingText(player.Position(), player.IsLooping(), player.Repeat());
    }
    return {};
}
