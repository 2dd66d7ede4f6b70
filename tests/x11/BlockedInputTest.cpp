// An X server without the XTEST extension inserts no synthetic input: the backend says so, and a
// playback into one of its windows ends as blocked.

// gtest before the X headers: Xlib defines None as a macro.
#include <gtest/gtest.h>

#include "X11TestSupport.h"
#include "platform/x11/X11Services.h"
#include "playback/Player.h"

#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <future>
#include <string>

extern char** environ;

namespace {

using namespace platform;
using namespace std::chrono_literals;

// A private Xvfb started with XTEST disabled; Name() is "" when it did not start.
class ServerWithoutXTest {
public:
    ServerWithoutXTest() {
        int fds[2];
        if (pipe(fds) != 0) {
            return;
        }
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        posix_spawn_file_actions_addclose(&actions, fds[0]);
        std::string fd = std::to_string(fds[1]);
        const char* argv[] = {"Xvfb", "-displayfd", fd.c_str(), "-extension", "XTEST", "-nolisten",
                              "tcp",  "-screen",    "0",        "640x480x24", nullptr};
        const bool started =
            posix_spawnp(&pid, "Xvfb", &actions, nullptr, const_cast<char**>(argv), environ) == 0;
        posix_spawn_file_actions_destroy(&actions);
        close(fds[1]);
        FILE* announced = fdopen(fds[0], "r");
        char number[32] = {};
        if (started && std::fgets(number, sizeof number, announced) && number[0] != '\n') {
            name = ":" + std::string(number, std::strcspn(number, "\n"));
        }
        std::fclose(announced);
    }

    ~ServerWithoutXTest() {
        if (pid > 0) {
            kill(pid, SIGTERM);
            waitpid(pid, nullptr, 0);
        }
    }

    ServerWithoutXTest(const ServerWithoutXTest&) = delete;
    ServerWithoutXTest& operator=(const ServerWithoutXTest&) = delete;

    const std::string& Name() const { return name; }

private:
    pid_t pid = 0;
    std::string name;
};

TEST(BlockedInput, WithoutXTestInputFailsAndAPlaybackEndsAsBlocked) {
    // The tests' own connection sets the process's X error handler, which the backend's then
    // wraps. Opened after the backend's, it would replace the backend's handler for the tests
    // that run after this one in the same process.
    x11test::TestDisplay();
    ServerWithoutXTest server;
    ASSERT_FALSE(server.Name().empty()) << "Xvfb did not start";
    Display* display = XOpenDisplay(server.Name().c_str());
    ASSERT_NE(display, nullptr);
    const Window window =
        XCreateSimpleWindow(display, DefaultRootWindow(display), 10, 10, 200, 100, 0, 0, 0);
    XMapWindow(display, window);
    XSync(display, False);

    // The backend connects to $DISPLAY when first used.
    const std::string testDisplay = std::getenv("DISPLAY") ? std::getenv("DISPLAY") : "";
    setenv("DISPLAY", server.Name().c_str(), 1);
    x11::X11Services services;
    const bool found = services.IsWindow(window);
    setenv("DISPLAY", testDisplay.c_str(), 1);
    ASSERT_TRUE(found);
    EXPECT_FALSE(services.SendMouseInput(0, 0, MOUSEEVENTF_LEFTDOWN));

    Player player(services);
    std::promise<PlaybackEnd> ended;
    player.SetOnFinished([&ended](PlaybackEnd end) { ended.set_value(end); });
    const MouseAction press{static_cast<int>(ActionType::Click), 5, 5, 10, 0, true};
    const MouseAction release{static_cast<int>(ActionType::Click), 5, 5, 10, 0, false};
    ASSERT_TRUE(player.Start(window, ClickSequence{"blocked", {press, release}}, {true}));
    std::future<PlaybackEnd> end = ended.get_future();
    ASSERT_EQ(end.wait_for(10s), std::future_status::ready);
    EXPECT_EQ(end.get(), PlaybackEnd::InputBlocked);
    player.Stop();
    XCloseDisplay(display);
}

} // namespace
