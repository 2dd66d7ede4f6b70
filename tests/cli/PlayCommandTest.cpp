#include "cli/PlayCommand.h"

#include "storage/Storage.h"
#include "tests/core/Actions.h"
#include "tests/fake/FakeServices.h"
#include "tests/storage/RoamingFolder.h"

#include <gtest/gtest.h>

#include <condition_variable>
#include <deque>
#include <fstream>
#include <mutex>
#include <thread>

namespace {

using namespace platform;

constexpr WindowHandle kEditor = 10;
constexpr WindowHandle kOtherEditor = 11;
constexpr WindowHandle kViewer = 12;

// --play on the fake system, with a stored profile "Default" whose "Sequence 1" remembers the
// editor's window, and a stand-in for the toolkit's event loop.
class PlayCommandTest : public ::testing::Test {
protected:
    PlayCommandTest() {
        Window(kEditor, "editor.exe", "notes.txt - Editor");
        Window(kViewer, "viewer.exe", "Viewer");
        EXPECT_TRUE(Storage::CreateProfile("Default"));
        EXPECT_TRUE(Storage::SaveSequence("Default", {"Sequence 1", Clicks(), Remembered()}));
    }

    static RememberedTarget Remembered() { return {"editor.exe", "notes.txt - Editor"}; }
    static std::vector<MouseAction> Clicks() {
        return {ClickAction(5, 5, 10, 0, true), ClickAction(5, 5, 10, 0, false)};
    }

    void Window(WindowHandle handle, const char* exe, const char* title, bool elevated = false) {
        fake::Window window = fake::TopLevelWindow({100, 100}, 200, 100);
        window.processName = exe;
        window.title = title;
        window.elevated = elevated;
        os.SetWindow(handle, window);
    }

    // Prepare and Start as the program calls them; then runs the posted calls until the command
    // reports its end. The exit status.
    int Run(const PlayRequest& request, const std::function<void()>& whilePlaying = {}) {
        if (const std::optional<int> failed = command.Prepare(request)) {
            return *failed;
        }
        if (const std::optional<int> failed = command.Start()) {
            return *failed;
        }
        if (whilePlaying) {
            whilePlaying();
        }
        std::unique_lock<std::mutex> lock(mutex);
        while (!exitCode) {
            posted.wait(lock, [&] { return !calls.empty(); });
            std::function<void()> call = std::move(calls.front());
            calls.pop_front();
            lock.unlock();
            call();
            lock.lock();
        }
        return *exitCode;
    }

    std::size_t Clicked() const { return os.Inputs().size(); }

    // A profile's sequences folder, for files put there by hand.
    std::filesystem::path SequencesFolder(const std::string& profile) const {
        return roaming.Path() / "TapwrightWx" / "Profiles" / std::filesystem::u8path(profile) /
               "sequences";
    }

    storage_test::RoamingFolder roaming;
    fake::FakeServices os;
    std::vector<std::string> errors;
    std::mutex mutex;
    std::condition_variable posted;
    std::deque<std::function<void()>> calls;
    std::optional<int> exitCode;
    PlayCommand command{os,
                        [this](std::function<void()> call) {
                            std::lock_guard<std::mutex> lock(mutex);
                            calls.push_back(std::move(call));
                            posted.notify_all();
                        },
                        [this](const std::string& line) { errors.push_back(line); },
                        [this](int code) { exitCode = code; }};
};

TEST_F(PlayCommandTest, PlaysTheRepeatedPassesIntoTheRememberedWindowAndExitsZero) {
    PlayRequest request{"Sequence 1"};
    request.repeat = 3;
    request.speed = 2.0;
    EXPECT_EQ(Run(request), 0);
    EXPECT_EQ(Clicked(), 6u);
    EXPECT_EQ(os.Elapsed(), fake::Ms(30));
    EXPECT_EQ(os.Calls({"SetForegroundWindow"}),
              std::vector<std::string>{"SetForegroundWindow 10"});
    EXPECT_TRUE(errors.empty());
    // The Stop hotkey was registered while playing, for the hotkey window, and is gone again.
    EXPECT_EQ(os.Calls({"RegisterHotKey"}),
              std::vector<std::string>{"RegisterHotKey 16503 4 0x4000 0x79"});
    EXPECT_TRUE(os.HotKeys().empty());
}

// The pause between passes comes from the profile unless the command line names one; the
// variation of delays likewise.
TEST_F(PlayCommandTest, PacesThePassesAsTheProfileOrTheCommandLineAsks) {
    ProfileSettings settings;
    settings.repeatGapMs = 500;
    settings.repeat = 2;
    ASSERT_TRUE(Storage::SaveProfileSettings("Default", settings));
    const struct {
        std::optional<int> gap;
        std::optional<int> jitter;
        int minElapsed;
        int maxElapsed;
    } cases[] = {
        {{}, {}, 540, 540},
        {100, {}, 140, 140},
        {0, 50, 20, 60},
    };
    for (const auto& c : cases) {
        os.ClearJournal();
        exitCode.reset();
        const fake::Ms start = os.Elapsed();
        PlayRequest request{"Sequence 1"};
        request.repeatGapMs = c.gap;
        request.jitterPercent = c.jitter;
        EXPECT_EQ(Run(request), 0);
        const auto took = (os.Elapsed() - start).count();
        EXPECT_GE(took, c.minElapsed);
        EXPECT_LE(took, c.maxElapsed);
    }
}

TEST_F(PlayCommandTest, TheCommandLineNamesAnotherTargetMemberByMember) {
    ASSERT_TRUE(Storage::SaveSequence("Default", {"Unbound", Clicks()}));
    const struct {
        const char* sequence;
        std::optional<std::string> exe;
        std::optional<std::string> title;
        int exitCode;
        WindowHandle target;
    } cases[] = {
        {"Sequence 1", "viewer.exe", {}, 0, kViewer},
        {"Sequence 1", "VIEWER.EXE", "Viewer", 0, kViewer},
        // A title given is that title: never the editor's only window, titled otherwise.
        {"Sequence 1", {}, "Viewer", 3, 0},
        {"Sequence 1", "calc.exe", {}, 3, 0},
        // A title alone names the one window with exactly that title.
        {"Unbound", {}, "Viewer", 0, kViewer},
        {"Unbound", {}, "Viewe", 3, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.exe.value_or("-") + " " + c.title.value_or("-"));
        os.ClearJournal();
        exitCode.reset();
        PlayRequest request{c.sequence};
        request.targetExe = c.exe;
        request.targetTitle = c.title;
        EXPECT_EQ(Run(request), c.exitCode);
        const std::vector<std::string> activated = os.Calls({"SetForegroundWindow"});
        EXPECT_EQ(activated, c.target == 0 ? std::vector<std::string>{}
                                           : std::vector<std::string>{"SetForegroundWindow " +
                                                                      std::to_string(c.target)});
    }
}

TEST_F(PlayCommandTest, EndsEarlyWithTheStatusOfWhatIsMissing) {
    ASSERT_TRUE(Storage::SaveSequence("Default", {"Empty", {}, Remembered()}));
    ASSERT_TRUE(Storage::SaveSequence("Default", {"Unbound", Clicks()}));
    ASSERT_TRUE(Storage::SaveSequence("Default", {"Broken", {}}));
    std::ofstream(Storage::GetProfilesRootDir() + "/Default/sequences/Broken.json") << "{\"act";
    const struct {
        PlayRequest request;
        int exitCode;
        const char* error;
    } cases[] = {
        {{"Sequence 2"}, 2, "Tapwright++: unknown sequence 'Sequence 2' in profile 'Default'\n"},
        {{"Broken"}, 1, "Tapwright++: the sequence 'Broken' in profile 'Default' cannot be read\n"},
        {{"Sequence 1", "Work"}, 2, "Tapwright++: unknown profile 'Work'\n"},
        {{"Empty"}, 2, "Tapwright++: the sequence 'Empty' has no actions\n"},
        {{"Unbound"},
         3,
         "Tapwright++: the sequence 'Unbound' remembers no target window; name one with "
         "--target-exe or --target-title\n"},
    };
    for (const auto& c : cases) {
        errors.clear();
        EXPECT_EQ(command.Prepare(c.request), c.exitCode) << c.error;
        EXPECT_EQ(errors, std::vector<std::string>{c.error});
    }
    EXPECT_EQ(Clicked(), 0u);
}

TEST_F(PlayCommandTest, NoTargetWhenNoWindowOrSeveralFit) {
    os.CloseWindow(kEditor);
    EXPECT_EQ(Run({"Sequence 1"}), 3);
    exitCode.reset();
    Window(kEditor, "editor.exe", "other.txt - Editor");
    Window(kOtherEditor, "editor.exe", "todo.txt - Editor");
    EXPECT_EQ(Run({"Sequence 1"}), 3);
    EXPECT_EQ(errors.back(),
              "Tapwright++: no single window of 'editor.exe' titled 'notes.txt - Editor' was "
              "found\n");
    EXPECT_EQ(Clicked(), 0u);
}

TEST_F(PlayCommandTest, TheCurrentProfileOfTheWindowIsTheDefault) {
    ASSERT_TRUE(Storage::CreateProfile("Work"));
    ASSERT_TRUE(Storage::SaveSequence("Work", {"Only in Work", Clicks(), Remembered()}));
    ASSERT_TRUE(Storage::SaveGlobalConfig("Work", "Sequence 1"));
    EXPECT_EQ(Run({"Only in Work"}), 0);
    EXPECT_EQ(Clicked(), 2u);
}

// Older versions stored "Login/Logout" of "Work/Home" as "WorkHome/sequences/LoginLogout.json":
// the command line still finds it by the names typed then.
TEST_F(PlayCommandTest, NamesStoredShortenedByOlderVersionsAreFoundByTheNamesTyped) {
    const std::filesystem::path sequences = SequencesFolder("WorkHome");
    std::filesystem::create_directories(sequences);
    std::ofstream(sequences / "LoginLogout.json")
        << R"({"actions": [{"t": 1, "x": 5, "y": 5, "d": 10, "b": 0, "dn": true}], )"
        << R"("name": "Login/Logout", "target": {"exe": "editor.exe", "title": "notes.txt - Editor"}})";
    EXPECT_EQ(Run({"Login/Logout", "Work/Home"}), 0);
    EXPECT_EQ(Clicked(), 2u);
    EXPECT_TRUE(errors.empty());
}

// A folder or file named by hand with characters that Windows cannot hold is found as itself,
// not as the names those characters dropped would give.
TEST_F(PlayCommandTest, NamesMadeByHandAreFoundAsThemselves) {
    const std::filesystem::path sequences = SequencesFolder("a:b?");
    std::error_code error;
    std::filesystem::create_directories(sequences, error);
    if (error) {
        GTEST_SKIP() << "this file system cannot hold 'a:b?'";
    }
    ASSERT_TRUE(Storage::CreateProfile("ab"));
    ASSERT_TRUE(Storage::SaveSequence("ab", {"xy", {}, Remembered()}));
    std::ofstream(sequences / "x|y.json")
        << R"({"actions": [{"t": 1, "x": 5, "y": 5, "d": 10, "b": 0, "dn": true}], )"
        << R"("name": "x|y", "target": {"exe": "editor.exe", "title": "notes.txt - Editor"}})";
    EXPECT_EQ(Run({"x|y", "a:b?"}), 0);
    EXPECT_EQ(Clicked(), 2u);
    EXPECT_TRUE(errors.empty());
}

TEST_F(PlayCommandTest, TheStopHotkeyEndsThePlaybackWithFive) {
    ASSERT_TRUE(Storage::SaveSequence(
        "Default",
        {"Long", {ClickAction(5, 5, 0, 0, true), MoveAction(6, 6, 60000)}, Remembered()}));
    // Time stands still after the press, until F10 stops the playback.
    os.FreezeClock(true);
    const auto pressF10AfterTheClick = [&] {
        const auto giveUp = std::chrono::steady_clock::now() + std::chrono::seconds(30);
        while (os.Inputs().empty() && std::chrono::steady_clock::now() < giveUp) {
            std::this_thread::yield();
        }
        EXPECT_TRUE(os.PressHotKey(0, VK_F1 + 9));
    };
    EXPECT_EQ(Run({"Long"}, pressF10AfterTheClick), 5);
    // The press was released again, and nothing else was sent.
    ASSERT_EQ(os.Inputs().size(), 2u);
    EXPECT_EQ(os.Inputs().back().flags, MOUSEEVENTF_LEFTUP);
    EXPECT_TRUE(errors.empty());
}

TEST_F(PlayCommandTest, BlockedInputAndAClosedTargetHaveTheirOwnStatus) {
    os.RefuseInput(true);
    EXPECT_EQ(Run({"Sequence 1"}), 4);
    EXPECT_NE(errors.back().find("blocked"), std::string::npos);

    exitCode.reset();
    os.RefuseInput(false);
    os.At(fake::Ms(5), [this] { os.CloseWindow(kEditor); });
    EXPECT_EQ(Run({"Sequence 1"}), 3);
    EXPECT_EQ(errors.back(), "Tapwright++: the target window closed during the playback\n");
}

// A wait whose colour never shows ends the playback with six, the row and the point told; the
// button pressed before it is let go.
TEST_F(PlayCommandTest, AWaitThatSeesNothingExitsSixAndSaysWhere) {
    MouseAction wait = ClickAction(30, 40, 10, 0, true);
    wait.type = static_cast<std::int32_t>(ActionType::WaitColour);
    wait.colour = 0x20C040;
    wait.timeoutMs = 1500;
    ASSERT_TRUE(Storage::SaveSequence(
        "Default", {"Sequence 1", {ClickAction(5, 5, 10, 0, true), wait}, Remembered()}));
    EXPECT_EQ(Run({"Sequence 1"}), 6);
    EXPECT_EQ(errors.back(), "Tapwright++: Row 2: the target did not show the expected colour at "
                             "(30, 40) within 1.5 s.\n");
    EXPECT_EQ(Clicked(), 2u) << "the press and its release";
}

// Windows would drop every input to a target running as administrator, without an error.
TEST_F(PlayCommandTest, ATargetRunningAsAdministratorExitsFourBeforeAnyInput) {
    Window(kEditor, "editor.exe", "notes.txt - Editor", true);
    EXPECT_EQ(Run({"Sequence 1"}), 4);
    EXPECT_EQ(errors, std::vector<std::string>{
                          "Tapwright++: the target window runs as administrator, so Windows would "
                          "drop the input sent to it; run Tapwright++ as administrator too, or "
                          "start the target without\n"});
    EXPECT_TRUE(os.Calls({"SetForegroundWindow", "SetCursorPos", "SendMouseInput"}).empty());
}

// --wait-target looks for the window until it appears, then plays; a window that never comes
// ends the command as a missing one does, once the time is up.
TEST_F(PlayCommandTest, WaitTargetPlaysOnceTheWindowAppearsOrExitsThreeAfterTheTime) {
    os.CloseWindow(kEditor);
    os.At(fake::Ms(2500), [this] { Window(kEditor, "editor.exe", "notes.txt - Editor"); });
    PlayRequest request{"Sequence 1"};
    request.waitTargetSeconds = 10;
    EXPECT_EQ(Run(request), 0);
    EXPECT_EQ(Clicked(), 2u);
    // Found within one look of its appearing.
    EXPECT_GE(os.Elapsed(), fake::Ms(2500));
    EXPECT_LE(os.Elapsed(), fake::Ms(2500 + 200 + 20));
    EXPECT_TRUE(errors.empty());

    os.CloseWindow(kEditor);
    const fake::Ms start = os.Elapsed();
    request.waitTargetSeconds = 3;
    EXPECT_EQ(Run(request), 3);
    EXPECT_EQ(os.Elapsed() - start, fake::Ms(3000));
    EXPECT_EQ(errors,
              std::vector<std::string>{"Tapwright++: no single window of 'editor.exe' titled "
                                       "'notes.txt - Editor' was found\n"});
    EXPECT_EQ(Clicked(), 2u);
}

// The profile's rule holds on the command line too: a hand on the mouse ends the playback with
// the status of a stop, and says why.
TEST_F(PlayCommandTest, MovingTheMouseByHandStopsThePlaybackWithFive) {
    ASSERT_TRUE(Storage::SaveSequence(
        "Default", {"Held",
                    {ClickAction(5, 5, 0, 0, true), ClickAction(5, 5, 60000, 0, false)},
                    Remembered()}));
    os.FreezeClock(true);
    const auto moveAfterThePress = [&] {
        while (os.Inputs().empty()) {
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        // Delivered on the loop's thread, as the system's events are.
        std::lock_guard<std::mutex> lock(mutex);
        calls.push_back([this] { os.MoveByHand(0, 20); });
        posted.notify_all();
    };
    EXPECT_EQ(Run({"Held"}, moveAfterThePress), 5);
    EXPECT_EQ(Clicked(), 2u);
    EXPECT_EQ(errors, std::vector<std::string>{
                          "Tapwright++: the playback stopped because you moved the mouse\n"});
    EXPECT_FALSE(os.WatchingUserMotion());
}

// Ctrl+C and SIGTERM stop the playback with the shell's statuses, and what it held is let go.
TEST_F(PlayCommandTest, AnInterruptStopsThePlaybackReleasesItsButtonsAndExitsAsTheShellExpects) {
    ASSERT_TRUE(Storage::SaveSequence(
        "Default", {"Held",
                    {ClickAction(5, 5, 0, 0, true), ClickAction(5, 5, 5000, 0, false)},
                    Remembered()}));
    // The release stays due until the interrupt.
    os.FreezeClock(true);
    for (const int status : {130, 143}) {
        os.ClearJournal();
        exitCode.reset();
        EXPECT_EQ(Run({"Held"},
                      [&] {
                          while (os.Inputs().empty()) {
                              std::this_thread::sleep_for(std::chrono::milliseconds(1));
                          }
                          ASSERT_TRUE(os.Interrupt(status));
                      }),
                  status);
        EXPECT_EQ(Clicked(), 2u);
    }
}

} // namespace
