#pragma once

// --play: one sequence played into its target by the same session core as the window's, with
// the profile's Stop hotkey, then an exit status. Nothing here needs the window toolkit; the
// caller runs an event loop that carries the poster's calls and the hotkeys.

#include "cli/CommandLine.h"
#include "platform/Platform.h"
#include "session/Session.h"

#include <chrono>
#include <functional>
#include <optional>
#include <string>

class PlayCommand {
public:
    // Gets each error as one line for the standard error.
    using ErrorSink = std::function<void(const std::string&)>;
    // Gets the exit status once the playback is over, on the GUI thread.
    using Finished = std::function<void(int exitCode)>;

    PlayCommand(platform::Services& os, Player::GuiPoster postToGui, ErrorSink error,
                Finished finished);
    ~PlayCommand();
    PlayCommand(const PlayCommand&) = delete;
    PlayCommand& operator=(const PlayCommand&) = delete;

    // Loads the profile's settings and the sequence and finds the target window, waiting for it
    // as long as the request says; needs no event loop. The exit status when the command ends
    // here.
    std::optional<int> Prepare(const PlayRequest& request);
    // On the GUI thread, after a successful Prepare: registers the Stop hotkey and starts the
    // playback. The exit status when it could not start.
    std::optional<int> Start();

private:
    std::optional<int> Fail(int exitCode, const std::string& problem);
    // The exit status when the sequence cannot be played.
    std::optional<int> LoadSequence(const PlayRequest& request);
    void OnFinished(PlaybackEnd end);
    // The window that is wanted, looked for until it appears or `wait` has passed; 0 then.
    platform::WindowHandle WaitForTarget(const RememberedTarget& wanted, bool titleNamed,
                                         std::chrono::seconds wait);

    platform::Services& os;
    ErrorSink error;
    Finished finished;
    Session session;
    // The exit status of an interrupt or termination that stopped the playback.
    std::optional<int> interrupted;
};
