#pragma once

// A player on the fake system, run to its end, for the player's tests.

#include "playback/Player.h"

#include "tests/core/Actions.h"
#include "tests/fake/FakeServices.h"

#include <gtest/gtest.h>

#include <future>
#include <optional>

namespace playback_test {

using fake::Ms;
using namespace platform;

constexpr WindowHandle kTarget = 10;
constexpr WindowHandle kOther = 20;
constexpr std::uint32_t kMoveFlags =
    MOUSEEVENTF_MOVE | MOUSEEVENTF_ABSOLUTE | MOUSEEVENTF_VIRTUALDESK;
constexpr int kNever = -1;

// A player on a fake with one target window whose client area starts at (100, 200).
struct Playback {
    Playback() {
        os.SetWindow(kTarget, fake::TopLevelWindow({100, 200}, 300, 150));
        player.SetOnFinished([this](PlaybackEnd end) {
            endedAt = os.Elapsed();
            endedBy = end;
            ended.set_value();
        });
    }

    // Plays the actions to their end; the virtual time at which the playback thread finished.
    Ms Run(std::vector<MouseAction> actions, PlaybackOptions options = {}) {
        ended = std::promise<void>();
        std::future<void> done = ended.get_future();
        if (!player.Start(kTarget, ClickSequence{"Sequence 1", std::move(actions)}, options)) {
            ADD_FAILURE() << "the playback did not start";
            return Ms(kNever);
        }
        done.wait();
        player.Stop();
        return endedAt;
    }

    // Makes a request of the player at a virtual time, unless that time is kNever.
    void At(int ms, std::function<void(Player&)> request) {
        if (ms != kNever) {
            os.At(Ms(ms), [this, request] { request(player); });
        }
    }

    std::vector<Ms> InputTimes() const {
        std::vector<Ms> times;
        for (const fake::Input& input : os.Inputs()) {
            times.push_back(input.at);
        }
        return times;
    }
    std::vector<std::uint32_t> InputFlags() const {
        std::vector<std::uint32_t> flags;
        for (const fake::Input& input : os.Inputs()) {
            flags.push_back(input.flags);
        }
        return flags;
    }

    fake::FakeServices os;
    Player player{os};
    std::promise<void> ended;
    Ms endedAt{kNever};
    std::optional<PlaybackEnd> endedBy;
};

const auto Pause = [](Player& player) { player.Pause(); };
const auto Resume = [](Player& player) { player.Resume(); };
const auto RequestStop = [](Player& player) { player.RequestStop(); };
const auto LoopOff = [](Player& player) { player.SetLoop(false); };

inline std::vector<Ms> Times(std::initializer_list<int> ms) {
    std::vector<Ms> times;
    for (int t : ms) {
        times.push_back(Ms(t));
    }
    return times;
}

} // namespace playback_test
