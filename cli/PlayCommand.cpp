#include "cli/PlayCommand.h"

#include "capture/TargetWindow.h"
#include "cli/SequenceList.h"
#include "storage/Storage.h"

#include <algorithm>
#include <chrono>
#include <exception>
#include <utility>

namespace {

// How often --wait-target looks for the target window.
constexpr std::chrono::milliseconds kTargetPoll{200};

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
    : os(os), error(std::move(error)), finished(std::move(finished)),
      session(os, std::move(postToGui)) {
    session.SetOnPlaybackFinished([this](PlaybackEnd end) { OnFinished(end); });
}

PlayCommand::~PlayCommand() {
    session.Stop();
    session.UninstallHotkeys();
    os.SetHotkeyReceiver({});
    os.SetInterruptHandler({});
}

std::optional<int> PlayCommand::Prepare(const PlayRequest& request) {
    try {
        if (const std::optional<int> failed = LoadSequence(request)) {
            return failed;
        }
    } catch (const std::exception& failure) {
        return Fail(ExitCode::kFailed, failure.what());
    }
    // A command always ends: the profile's loop flag is for the window.
    const ProfileSettings& settings = session.Settings();
    session.OverridePlayback(request.speed.value_or(settings.speed),
                             request.repeat.value_or(settings.repeat),
                             request.repeatGapMs.value_or(settings.repeatGapMs),
                             request.jitterPercent.value_or(settings.jitterPercent));

    const std::optional<RememberedTarget>& remembered = session.Sequence().target;
    if (!remembered && !request.targetExe && !request.targetTitle) {
        return Fail(ExitCode::kNoTarget,
                    "the sequence " + Quoted(request.sequence) +
                        " remembers no target window; name one with --target-exe or "
                        "--target-title");
    }
    const RememberedTarget wanted = Wanted(remembered, request);
    const platform::WindowHandle window =
        WaitForTarget(wanted, request.targetTitle.has_value(),
                      std::chrono::seconds(request.waitTargetSeconds.value_or(0)));
    if (window == 0) {
        return Fail(ExitCode::kNoTarget, "no single window" + Described(wanted) + " was found");
    }
    session.SetTarget(window);
    return std::nullopt;
}

platform::WindowHandle PlayCommand::WaitForTarget(const RememberedTarget& wanted, bool titleNamed,
                                                  std::chrono::seconds wait) {
    const platform::Clock::time_point deadline = os.Now() + wait;
    for (;;) {
        platform::WindowHandle window = TargetWindow::FindRemembered(os, wanted);
        // A title asked for by name is that title: never another window of the same program.
        if (titleNamed && TargetWindow::GetTitle(os, window) != wanted.title) {
            window = 0;
        }
        const platform::Clock::time_point now = os.Now();
        if (window != 0 || now >= deadline) {
            return window;
        }
        os.SleepUntil(std::min(now + kTargetPoll, deadline));
    }
}

std::optional<int> PlayCommand::LoadSequence(const PlayRequest& request) {
    std::string profile = request.profile;
    if (profile.empty()) {
        std::string sequence;
        if (!Storage::LoadGlobalConfig(profile, sequence)) {
            profile = Storage::kDefaultProfile;
        }
    }
    if (!IsStoredProfile(profile)) {
        return Fail(ExitCode::kUsage, "unknown profile " + Quoted(profile));
    }
    // A profile whose settings do not read plays with the defaults, as the window does.
    const std::string sequence = Quoted(request.sequence) + " in profile " + Quoted(profile);
    switch (session.OpenForPlayback(profile, request.sequence)) {
    case Storage::LoadStatus::Missing:
        return Fail(ExitCode::kUsage, "unknown sequence " + sequence);
    case Storage::LoadStatus::Unreadable:
        return Fail(ExitCode::kFailed, "the sequence " + sequence + " cannot be read");
    case Storage::LoadStatus::Loaded:
        break;
    }
    if (session.Sequence().actions.empty()) {
        return Fail(ExitCode::kUsage,
                    "the sequence " + Quoted(request.sequence) + " has no actions");
    }
    return std::nullopt;
}

std::optional<int> PlayCommand::Start() {
    os.SetHotkeyReceiver([this](platform::WindowHandle, int id) {
        if (id == CMD_STOP) {
            session.Stop();
        }
    });
    // Only Stop: the other commands belong to the window.
    session.InstallHotkeys(os.HotkeyWindow(), true);
    // Ctrl+C or a termination stops the playback, which releases whatever it holds.
    os.SetInterruptHandler([this](int exitCode) {
        interrupted = exitCode;
        session.Stop();
    });
    switch (session.Play()) {
    case Session::PlayStart::Started:
        if (session.MissesUserMotion()) {
            error(CommandError("moving the mouse cannot stop the playback on this system"));
        }
        return std::nullopt;
    case Session::PlayStart::TargetElevated:
        return Fail(ExitCode::kInputBlocked,
                    "the target window runs as administrator, so Windows would drop the input "
                    "sent to it; run Tapwright++ as administrator too, or start the target "
                    "without");
    case Session::PlayStart::Refused:
        break;
    }
    return Fail(ExitCode::kNoTarget, "the target window closed before the playback started");
}

void PlayCommand::OnFinished(PlaybackEnd end) {
    session.UninstallHotkeys();
    os.SetHotkeyReceiver({});
    os.SetInterruptHandler({});
    int exitCode = ExitCode::kDone;
    switch (end) {
    case PlaybackEnd::Completed:
        break;
    case PlaybackEnd::Stopped:
        exitCode = interrupted.value_or(ExitCode::kStopped);
        break;
    case PlaybackEnd::UserMoved:
        exitCode = *Fail(ExitCode::kStopped, "the playback stopped because you moved the mouse");
        break;
    case PlaybackEnd::TargetClosed:
        exitCode = *Fail(ExitCode::kNoTarget, "the target window closed during the playback");
        break;
    case PlaybackEnd::NotInFront:
        exitCode = *Fail(ExitCode::kNotInFront, "the target could not be brought to the front");
        break;
    case PlaybackEnd::Covered:
        exitCode = *Fail(ExitCode::kNotInFront, "another window covers the point");
        break;
    case PlaybackEnd::InputBlocked:
        exitCode = *Fail(ExitCode::kInputBlocked,
                         "the input to the target window was blocked; if the target runs as "
                         "administrator, run Tapwright++ as administrator too");
        break;
    case PlaybackEnd::WaitTimedOut:
        exitCode = *Fail(ExitCode::kWaitTimedOut, session.MissedWaitText());
        break;
    }
    finished(exitCode);
}

std::optional<int> PlayCommand::Fail(int exitCode, const std::string& problem) {
    error(CommandError(problem));
    return exitCode;
}
