#include "session/Session.h"

#include "capture/TargetWindow.h"
#include "model/Translation.h"
#include "session/StatusText.h"

#include <chrono>
#include <cmath>
#include <random>
#include <utility>
#include <vector>

namespace {

// How long the status tells that the hooks of the recording are back.
constexpr std::chrono::seconds kRecordingNoticeTime{5};

std::string UnreadableSequenceText(const ClickSequence& sequence) {
    if (sequence.actions.empty()) {
        return Fill(Tr("The sequence '{name}' could not be read."), {{"name", sequence.name}});
    }
    const std::size_t count = sequence.actions.size();
    return Fill(TrPlural("Only {count} of the actions in '{name}' could be read.",
                         "Only {count} of the actions in '{name}' could be read.", count),
                {{"count", std::to_string(count)}, {"name", sequence.name}});
}

} // namespace

Session::Session(platform::Services& os, Player::GuiPoster postToGui)
    : os(os), recorder(os), player(os, std::move(postToGui)), hotkeys(os) {
    player.SetOnFinished([this](PlaybackEnd end) { OnPlaybackFinished(end); });
}

Session::~Session() {
    player.Stop();
    WatchUserMotion(false);
    try {
        EndRecording();
    } catch (const std::exception&) {
        // Nothing is left to tell at the very end; the window asks before it gets here.
    }
}

void Session::Restore(Current before) {
    current = std::move(before);
    ForgetHistory();
    hotkeys.Apply(current.settings);
}

void Session::LoadStartup() {
    std::string sequenceName = Storage::kFirstSequence;
    if (!Storage::LoadGlobalConfig(current.profile, sequenceName)) {
        Storage::CreateProfile(Storage::kDefaultProfile);
        current.profile = Storage::kDefaultProfile;
    }
    Storage::EnsureProfileExists(current.profile);
    ApplySettings(current.profile);
    ApplySequence(sequenceName);
}

bool Session::OpenProfile(const std::string& name) {
    if (Busy()) {
        return false;
    }
    Storage::EnsureProfileExists(name);
    ApplySettings(name);
    const std::vector<std::string> sequences = Storage::ListSequences(current.profile);
    ApplySequence(sequences.empty() ? Storage::kFirstSequence : sequences.front());
    hotkeys.Apply(current.settings);
    Storage::SaveGlobalConfig(current.profile, current.sequence.name);
    return true;
}

bool Session::OpenSequence(const std::string& name) {
    if (Busy()) {
        return false;
    }
    ApplySequence(name);
    Storage::SaveGlobalConfig(current.profile, current.sequence.name);
    return true;
}

Storage::LoadStatus Session::OpenForPlayback(const std::string& profileName,
                                             const std::string& name) {
    ApplySettings(profileName);
    return ApplySequence(name);
}

void Session::OverridePlayback(double speed, std::int32_t repeat, std::int32_t repeatGapMs,
                               std::int32_t jitterPercent) {
    current.settings.loop = false;
    current.settings.speed = speed;
    current.settings.repeat = repeat;
    current.settings.repeatGapMs = repeatGapMs;
    current.settings.jitterPercent = jitterPercent;
}

void Session::ApplySettings(const std::string& name) {
    current.profile = name;
    // Never another profile's values: what does not read is the defaults.
    current.settings = ProfileSettings{};
    current.settingsProblem.clear();
    if (!Storage::LoadProfileSettings(current.profile, current.settings)) {
        current.settingsProblem =
            Fill(Tr("The settings of the profile '{name}' could not be read; the defaults apply "
                    "until one is changed."),
                 {{"name", current.profile}});
    }
}

void Session::ForgetHistory() {
    edits.Clear();
    replaced.reset();
    notice.clear();
}

Storage::LoadStatus Session::ApplySequence(const std::string& name) {
    ForgetHistory();
    current.sequenceProblem.clear();
    const Storage::LoadStatus status =
        Storage::LoadSequence(current.profile, name, current.sequence).status;
    if (status == Storage::LoadStatus::Unreadable) {
        current.sequenceProblem = UnreadableSequenceText(current.sequence);
    }
    return status;
}

Session::PickStart Session::StartPick(platform::WindowHandle ignore,
                                      Recorder::PickCallback onPicked) {
    if (IsRecording() || player.IsPlaying()) {
        return PickStart::Busy;
    }
    const bool started =
        recorder.StartPick(ignore, [this, onPicked](platform::WindowHandle picked) {
            if (picked != 0) {
                target = picked;
            }
            if (onPicked) {
                onPicked(picked);
            }
        });
    return started ? PickStart::Started : PickStart::Refused;
}

// The held pointer would take a playback's clicks, and a pick never waits under anything else.
void Session::EndPick() {
    if (IsPicking()) {
        recorder.Stop();
    }
}

bool Session::IsRecording() const {
    return recorder.mode == RecorderMode::Recording || recorder.mode == RecorderMode::Paused;
}

void Session::DropDeadTarget() {
    if (target != 0 && !os.IsWindow(target)) {
        target = 0;
    }
}

Session::RecordStart Session::StartRecording(bool replaceUnreadable) {
    if (player.IsPlaying() || Busy()) {
        return RecordStart::Busy;
    }
    // Only a window with the remembered title becomes the target here: recording into another
    // one is never asked for.
    FindRememberedTarget();
    if (target == 0) {
        return RecordStart::NoTarget;
    }
    if (!current.sequenceProblem.empty() && !replaceUnreadable) {
        return RecordStart::ConfirmReplace;
    }
    // The title as the user picked the window: the recorded clicks may change it.
    recordedTarget = TargetWindow::Remember(os, target);
    recordingNoticeAt.reset();
    if (!recorder.StartRecord(target, KeyRecordingOf(current.settings))) {
        recorder.Stop();
        return RecordStart::HookRefused;
    }
    notice.clear();
    return RecordStart::Started;
}

Session::RecordEnd Session::EndRecording() {
    if (!IsRecording()) {
        return RecordEnd::Empty;
    }
    recorder.Stop();
    if (recorder.actions.empty()) {
        return RecordEnd::Empty;
    }
    // The actions of a sequence that did not read are kept in the file set aside, not in the
    // history: they are not all there.
    if (current.sequenceProblem.empty()) {
        replaced = Replaced{std::move(current.sequence.actions), current.sequence.target};
    } else {
        edits.Clear();
    }
    current.sequence.actions = std::exchange(recorder.actions, {});
    current.sequence.target = recordedTarget;
    unsavedRecording = true;
    return SaveHeldRecording() ? RecordEnd::Saved : RecordEnd::SaveFailed;
}

bool Session::SaveHeldRecording() {
    if (unsavedRecording && SaveSequence()) {
        unsavedRecording = false;
        KeepReplaced();
    }
    return !unsavedRecording;
}

void Session::KeepReplaced() {
    if (!replaced) {
        return;
    }
    const std::size_t count = replaced->actions.size();
    edits.KeepReplacement(current.sequence, std::move(replaced->actions),
                          std::move(replaced->target));
    replaced.reset();
    notice = count == 0 ? std::string() : ReplacedText(count);
}

void Session::DropHeldRecording() {
    if (unsavedRecording) {
        unsavedRecording = false;
        ApplySequence(current.sequence.name);
    }
}

bool Session::CanPlay() const {
    return target != 0 && !current.sequence.actions.empty();
}

Session::TargetLookup Session::FindRememberedTarget() {
    DropDeadTarget();
    if (target != 0 || !current.sequence.target || current.sequence.actions.empty()) {
        return {};
    }
    const platform::WindowHandle found = TargetWindow::FindRemembered(os, *current.sequence.target);
    if (found == 0) {
        return {TargetLookup::NotFound};
    }
    if (TargetWindow::GetTitle(os, found) != current.sequence.target->title) {
        return {TargetLookup::OtherTitle, found};
    }
    target = found;
    return {TargetLookup::Found, found};
}

Session::PlayStart Session::Play() {
    if (IsRecording() || !CanPlay()) {
        return PlayStart::Refused;
    }
    if (os.RunsAtHigherIntegrity(target)) {
        return PlayStart::TargetElevated;
    }
    EndPick();
    stoppedByUser = false;
    if (!player.Start(target, current.sequence, PlaybackOptionsOfSettings())) {
        return PlayStart::Refused;
    }
    notice.clear();
    WatchUserMotion(current.settings.stopOnUserInput);
    return PlayStart::Started;
}

void Session::WatchUserMotion(bool watch) {
    userMovedX = 0;
    userMovedY = 0;
    if (watch == watchingUserMotion) {
        return;
    }
    // A system that cannot tell the user's movements from synthetic ones plays without the
    // watch: stopping on the playback's own moves would end every playback at once.
    watchingUserMotion =
        os.WatchUserMotion(watch ? platform::UserMotionReceiver(
                                       [this](double dx, double dy) { OnUserMotion(dx, dy); })
                                 : platform::UserMotionReceiver()) &&
        watch;
}

// Paused, the user has the mouse: only what moves while the playback goes on counts.
void Session::OnUserMotion(double dx, double dy) {
    if (!player.IsPlaying() || player.IsPaused() || stoppedByUser) {
        return;
    }
    userMovedX += dx;
    userMovedY += dy;
    if (std::hypot(userMovedX, userMovedY) > kUserMotionLimit) {
        stoppedByUser = true;
        player.Stop();
    }
}

void Session::OnPlaybackFinished(PlaybackEnd end) {
    // The end of a playback that Restart replaced comes while the new one runs.
    if (!player.IsPlaying()) {
        WatchUserMotion(false);
    }
    if (std::exchange(stoppedByUser, false) && end == PlaybackEnd::Stopped) {
        end = PlaybackEnd::UserMoved;
        notice = StoppedByUserText();
    }
    if (onPlaybackFinished) {
        onPlaybackFinished(end);
    }
}

bool Session::SetStopOnUserInput(bool stop) {
    current.settings.stopOnUserInput = stop;
    if (player.IsPlaying()) {
        WatchUserMotion(stop);
    }
    return SaveSettings();
}

PlaybackOptions Session::PlaybackOptionsOfSettings() const {
    const ProfileSettings& settings = current.settings;
    PlaybackOptions options;
    options.loop = settings.loop;
    options.speed = settings.speed;
    options.repeat = settings.repeat;
    options.clicksOnly = settings.clicksOnly;
    options.repeatGapMs = settings.repeatGapMs;
    options.jitterPercent = settings.jitterPercent;
    options.seed = std::random_device()();
    return options;
}

void Session::SetOnPlaybackFinished(Player::FinishCallback onFinished) {
    onPlaybackFinished = std::move(onFinished);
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
        userMovedX = 0;
        userMovedY = 0;
    }
}

void Session::Stop() {
    player.Stop();
    EndPick();
}

Session::PlayStart Session::Restart() {
    if (IsRecording()) {
        return PlayStart::Refused;
    }
    player.Stop();
    return Play();
}

bool Session::ShowsRecordingCount() const {
    return recorder.mode == RecorderMode::Recording &&
           !(recordingNoticeAt && os.Now() - *recordingNoticeAt < kRecordingNoticeTime);
}

Checkpoint Session::AddCheckpoint() {
    const Checkpoint result = recorder.AddCheckpoint();
    if (result == Checkpoint::NotRecording) {
        notice = CheckpointText(result, {});
    } else {
        recordingNotice = CheckpointText(
            result, result == Checkpoint::Recorded ? recorder.actions.back() : MouseAction{});
        recordingNoticeAt = os.Now();
    }
    return result;
}

void Session::WatchHooks() {
    if (recorder.RestoreDroppedHooks()) {
        recordingNotice = HooksRestoredText();
        recordingNoticeAt = os.Now();
    }
}

void Session::InstallHotkeys(platform::WindowHandle window, bool stopOnly) {
    hotkeys.Install(window);
    if (stopOnly) {
        hotkeys.RegisterOne(CMD_STOP, current.settings.hotkeyStop);
    } else {
        hotkeys.Apply(current.settings);
    }
}

void Session::UninstallHotkeys() {
    hotkeys.Uninstall();
}

bool Session::SaveSettings() {
    if (!current.settingsProblem.empty() && !Storage::KeepUnreadableSettings(current.profile)) {
        return false;
    }
    if (!Storage::SaveProfileSettings(current.profile, current.settings)) {
        return false;
    }
    current.settingsProblem.clear();
    return true;
}

bool Session::SetLoop(bool loop) {
    current.settings.loop = loop;
    if (player.IsPlaying()) {
        player.SetLoop(loop);
    }
    return SaveSettings();
}

bool Session::SetHotkey(int command, const HotkeySpec& spec) {
    current.settings.Hotkey(command) = spec;
    hotkeys.Apply(current.settings);
    return SaveSettings();
}

bool Session::CanEdit() const {
    return !IsRecording() && !player.IsPlaying() && current.sequenceProblem.empty();
}

std::optional<EditHistory::Step> Session::Edit(SequenceEdit edit, RowSet selected) {
    if (!CanEdit()) {
        return std::nullopt;
    }
    notice.clear();
    return edits.Perform(current.sequence, std::move(edit), std::move(selected), SequenceSaver());
}

std::optional<EditHistory::Step> Session::Undo() {
    if (!CanEdit()) {
        return std::nullopt;
    }
    notice.clear();
    return edits.Undo(current.sequence, SequenceSaver());
}

std::optional<EditHistory::Step> Session::Redo() {
    if (!CanEdit()) {
        return std::nullopt;
    }
    notice.clear();
    return edits.Redo(current.sequence, SequenceSaver());
}

bool Session::TakeSaveWarning() {
    return std::exchange(saveWarning, false);
}

EditHistory::Save Session::SequenceSaver() {
    return [this] { return SaveSequence(); };
}

bool Session::SaveSequence() {
    if (!current.sequenceProblem.empty() &&
        !Storage::KeepUnreadableSequence(current.profile, current.sequence.name)) {
        return false;
    }
    const Storage::Saved saved = Storage::SaveSequence(current.profile, current.sequence);
    // A file that was replaced holds the new content, which memory must then match too.
    if (!saved.replaced) {
        return false;
    }
    saveWarning = !saved.durable;
    current.sequenceProblem.clear();
    return true;
}

bool Session::IsPaused() const {
    return recorder.mode == RecorderMode::Paused || (player.IsPlaying() && player.IsPaused());
}

std::string Session::StatusText() const {
    if (IsPicking()) {
        return PickingText();
    }
    if (IsPaused()) {
        return Tr("Paused");
    }
    if (recorder.mode == RecorderMode::Recording) {
        if (!ShowsRecordingCount()) {
            return recordingNotice;
        }
        return RecordingText(recorder.ActionCount());
    }
    if (player.IsPlaying()) {
        const std::optional<std::int32_t> waited = player.WaitedMs();
        const MouseAction* action = PlayedAction();
        if (waited && action && action->IsWait()) {
            return WaitingText(*action, *waited);
        }
        const std::string playing =
            PlayingText(player.Position(), player.IsLooping(), player.Repeat());
        return MissesUserMotion() ? UserMotionUnseenText(playing) : playing;
    }
    return notice;
}

const MouseAction* Session::PlayedAction() const {
    const std::int32_t row = player.Position().action;
    const std::vector<MouseAction>& actions = current.sequence.actions;
    return row >= 1 && static_cast<std::size_t>(row) <= actions.size() ? &actions[row - 1]
                                                                       : nullptr;
}

std::string Session::MissedWaitText() const {
    const MouseAction* action = PlayedAction();
    return action ? WaitMissedText(*action, player.Position().action) : std::string();
}
