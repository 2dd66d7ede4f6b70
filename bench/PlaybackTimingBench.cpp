// Playback timing on X11 against xdotool in the same run: both click COUNT times GAP ms apart
// into a fixture window that logs the time it receives each press, and the program prints the
// interval errors, the first interval (a late first press shortens it), and the drift from the
// second press to the last. Times are the fixture's receive times on CLOCK_MONOTONIC.
//
// Usage: playback_timing_bench [FIXTURE [COUNT [GAP_MS]]] on $DISPLAY, ideally with a window
// manager running (the first press is the one activation can delay).

#include "platform/Platform.h"
#include "playback/Player.h"

#include <spawn.h>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <condition_variable>
#include <cstdio>
#include <cstdlib>
#include <mutex>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

extern char** environ;

namespace {

using namespace std::chrono_literals;

// The fixture as a child process whose log lines a reader thread collects.
class Fixture {
public:
    explicit Fixture(const std::string& path) {
        int fds[2];
        if (pipe(fds) != 0) {
            std::perror("pipe");
            std::exit(1);
        }
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        posix_spawn_file_actions_adddup2(&actions, fds[1], 1);
        posix_spawn_file_actions_addclose(&actions, fds[0]);
        std::string title = "Timing target";
        std::vector<char*> argv = {const_cast<char*>(path.c_str()),
                                   title.data(),
                                   const_cast<char*>("400"),
                                   const_cast<char*>("300"),
                                   const_cast<char*>("100"),
                                   const_cast<char*>("100"),
                                   nullptr};
        if (posix_spawn(&pid, path.c_str(), &actions, nullptr, argv.data(), environ) != 0) {
            std::fprintf(stderr, "cannot start %s\n", path.c_str());
            std::exit(1);
        }
        posix_spawn_file_actions_destroy(&actions);
        close(fds[1]);
        output = fdopen(fds[0], "r");
        reader = std::thread([this] { Read(); });
    }

    ~Fixture() {
        kill(pid, SIGTERM);
        waitpid(pid, nullptr, 0);
        reader.join();
        fclose(output);
    }

    platform::WindowHandle WaitReady() {
        std::unique_lock<std::mutex> lock(mutex);
        changed.wait_for(lock, 10s, [this] { return window != 0; });
        return window;
    }

    // Receive times (ms) of every press logged so far.
    std::vector<double> Presses() {
        std::lock_guard<std::mutex> lock(mutex);
        return presses;
    }

    bool WaitPresses(std::size_t count, std::chrono::milliseconds timeout) {
        std::unique_lock<std::mutex> lock(mutex);
        return changed.wait_for(lock, timeout, [&] { return presses.size() >= count; });
    }

private:
    void Read() {
        char line[256];
        while (fgets(line, sizeof line, output)) {
            std::istringstream fields(line);
            std::string what;
            fields >> what;
            std::lock_guard<std::mutex> lock(mutex);
            if (what == "ready") {
                fields >> window;
            } else if (what == "press") {
                unsigned button;
                int x, y;
                double ms;
                fields >> button >> x >> y >> ms;
                presses.push_back(ms);
            }
            changed.notify_all();
        }
    }

    pid_t pid = 0;
    FILE* output = nullptr;
    std::thread reader;
    std::mutex mutex;
    std::condition_variable changed;
    platform::WindowHandle window = 0;
    std::vector<double> presses;
};

double Percentile(std::vector<double> values, double fraction) {
    std::sort(values.begin(), values.end());
    const std::size_t index = static_cast<std::size_t>(fraction * (values.size() - 1) + 0.5);
    return values[index];
}

double NowMs() {
    timespec now;
    clock_gettime(CLOCK_MONOTONIC, &now);
    return now.tv_sec * 1000.0 + now.tv_nsec / 1e6;
}

// `startedAt`: when the sender was started, on the fixture's clock.
void Report(const char* sender, const std::vector<double>& presses, double startedAt, int gapMs) {
    std::vector<double> errors;
    for (std::size_t i = 1; i < presses.size(); ++i) {
        errors.push_back(std::abs(presses[i] - presses[i - 1] - gapMs));
    }
    // From the second press, so that a late first press does not read as drift.
    const double drift =
        presses.back() - presses[1] - static_cast<double>(presses.size() - 2) * gapMs;
    std::printf("%-10s interval error median %.3f ms, p95 %.3f ms, worst %.3f ms; "
                "first interval %.3f ms (first press %.3f ms after the start); "
                "drift %+.3f ms over %zu presses\n",
                sender, Percentile(errors, 0.5), Percentile(errors, 0.95),
                *std::max_element(errors.begin(), errors.end()), presses[1] - presses[0],
                presses[0] - startedAt, drift, presses.size() - 1);
}

} // namespace

int main(int argc, char** argv) {
    const std::string fixturePath = argc > 1 ? argv[1] : X11_TARGET_PATH;
    const int count = argc > 2 ? std::atoi(argv[2]) : 200;
    const int gapMs = argc > 3 ? std::atoi(argv[3]) : 20;
    const std::chrono::milliseconds timeout((count * gapMs) * 3 + 5000);

    Fixture fixture(fixturePath);
    const platform::WindowHandle window = fixture.WaitReady();
    if (window == 0) {
        std::fprintf(stderr, "the fixture did not map its window\n");
        return 1;
    }
    std::this_thread::sleep_for(300ms); // let a window manager settle the new window

    const std::string xdotool = "xdotool mousemove --window " + std::to_string(window) +
                                " 50 50 click --repeat " + std::to_string(count) + " --delay " +
                                std::to_string(gapMs) + " 1";
    const double xdotoolStart = NowMs();
    if (std::system(xdotool.c_str()) != 0 || !fixture.WaitPresses(count, timeout)) {
        std::fprintf(stderr, "xdotool did not click %d times\n", count);
        return 1;
    }
    const std::size_t before = fixture.Presses().size();

    ClickSequence sequence{"Timing", {}};
    for (int i = 0; i < count; ++i) {
        sequence.actions.push_back({static_cast<int>(ActionType::Click), 60, 60, gapMs, 0, true});
        sequence.actions.push_back({static_cast<int>(ActionType::Click), 60, 60, 0, 0, false});
    }
    Player player(platform::System());
    const double playerStart = NowMs();
    if (!player.Start(window, sequence, {})) {
        std::fprintf(stderr, "the playback did not start\n");
        return 1;
    }
    const bool played = fixture.WaitPresses(before + count, timeout);
    player.Stop();
    if (!played) {
        std::fprintf(stderr, "the playback did not click %d times\n", count);
        return 1;
    }

    const std::vector<double> all = fixture.Presses();
    const auto split = all.begin() + static_cast<std::ptrdiff_t>(before);
    Report("xdotool", std::vector<double>(all.begin(), split), xdotoolStart, gapMs);
    Report("Tapwright", std::vector<double>(split, all.end()), playerStart, gapMs);
    return 0;
}
