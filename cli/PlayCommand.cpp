#include "cli/PlayCommand.h"

#include "capture/TargetWindow.h"
#include "cli/SequenceList.h"
#include "storage/Storage.h"

#include <algorithm>
#include <exception>
#include <utility>

namespace {

bool IsStoredProfile(const std::string& profile) {
    const std::vector<std::string> profiles = StoredProfiles();
    const auto stored = [&](const std::string& name) {
        return std::find(profiles.begin(), profiles.end(), name) != profiles.end();
    };
    return Storage::IsUsableName(profile) &&
           (stored(profile) || stored(Storage::Sanitize(profile)));
}

// The remembered target with what the command line names instead, member by member.
RememberedTarget Wanted(const std::optional<RememberedTarget>& remembered,
                        const PlayRequest& request) {
    RememberedTarget wanted = remembered.value_or(RememberedTarget{});
    wanted.exe = request.targetExe.value_or(wanted.exe);
    wanted.title = request.targetTitle.value_or(wanted.title);
    return wanted;
}

std::string Quoted(const std::string& text) {
    return "'" + text + "'";
}

std::string Described(const RememberedTarget& target) {
    const std::string titled = target.title.empty() ? "" : " titled " + Quoted(target.title);
    return target.exe.empty() ? titled : " of " + Quoted(target.exe) + titled;
}

} // namespace

PlayCommand::PlayCommand(platform::Services& os, Player::GuiPoster postToGui, ErrorSink error,
                         Finished finished)
    : error(std::move(error)), finished(std::move(finished)), session(os, std::move(postToGui)) {
    session.player.SetOnFinished([this](PlaybackEnd end) { OnFinished(end); });
}

PlayCommand::~PlayCommand() {
    session.player.Stop();
    session.hotkeys.Uninstall();
    session.os.SetHotkeyReceiver({});
}

std::optional<int> PlayCommand::Prepare(const PlayRequest& request) {
    try {
        if (!LoadSequence(request)) {
            return ExitCode::kUsage;
        }
    } catch (const std::exception& failure) {
        return Fail(ExitCode::kFailed, failure.what());
    }
    // A command always ends: the profile's loop flag is for the window.
    session.settings.loop = false;
    session.settings.repeat = request.repeat.value_or(session.settings.repeat);
    session.settings.speed = request.speed.value_or(session.settings.speed);

    const bool named = session.sequence.target || request.targetExe || request.targetTitle;
    if (!named) {
        return Fail(ExitCode::kNoTarget,
                    "the sequence " + Quoted(request.sequence) +
                        " remembers no target window; name one with --target-exe or "
                        "--target-title");
    }
    const RememberedTarget wanted = Wanted(session.sequence.target, request);
    session.target = TargetWindow::FindRemembered(session.os, wanted);
    if (session.target == 0) {
        return Fail(ExitCode::kNoTarget, "no single window" + Described(wanted) + " was found");
    }
    return std::nullopt;
}

bool PlayCommand::LoadSequence(const PlayRequest& request) {
    std::string profile = request.profile;
    if (profile.empty()) {
        std::string sequence;
        if (!Storage::LoadGlobalConfig(profile, sequence)) {
            profile = Storage::kDefaultProfile;
        }
    }
    if (!IsStoredProfile(profile)) {
        Fail(ExitCode::kUsage, "unknown profile " + Quoted(profile));
        return false;
    }
    if (!Storage::LoadSequence(profile, request.sequence, session.sequence)) {
        Fail(ExitCode::kUsage,
             "unknown sequence " + Quoted(request.sequence) + " in profile " + Quoted(profile));
        return false;
    }
    if (session.sequence.actions.empty()) {
        Fail(ExitCode::kUsage, "the sequence " + Quoted(request.sequence) + " has no actions");
        return false;
    }
    // A profile whose settings do not read plays with the defaults, as the window does.
    Storage::LoadProfileSettings(profile, session.settings);
    session.profile = profile;
    session.sequenceName = request.sequence;
    return true;
}

std::optional<int> PlayCommand::Start() {
    session.hotkeys.Install(session.os.HotkeyWindow());
    session.os.SetHotkeyReceiver([this](platform::WindowHandle, int id) {
        if (id == CMD_STOP) {
            session.Stop();
        }
    });
    // Only Stop: the other commands belong to the window.
    session.hotkeys.RegisterOne(CMD_STOP, session.settings.hotkeyStop);
    if (!session.Play()) {
        return Fail(ExitCode::kNoTarget, "the target window closed before the playback started");
    }
    return std::nullopt;
}

void PlayCommand::OnFinished(PlaybackEnd end) {
    session.hotkeys.Uninstall();
    session.os.SetHotkeyReceiver({});
    int exitCode = ExitCode::kDone;
    switch (end) {
    case PlaybackEnd::Completed:
        break;
    case PlaybackEnd::Stopped:
        exitCode = ExitCode::kStopped;
        break;
    case PlaybackEnd::TargetClosed:
        exitCode = *Fail(ExitCode::kNoTarget, "the target window closed during the playback");
        break;
    case PlaybackEnd::InputBlocked:
        exitCode = *Fail(ExitCode::kInputBlocked,
                         "the input to the target window was blocked; if the target runs as "
                         "administrator, run Tapwright++ as administrator too");
        break;
    }
    finished(exitCode);
}

std::optional<int> PlayCommand::Fail(int exitCode, const std::string& problem) {
    error(CommandError(problem));
    return exitCode;
}
