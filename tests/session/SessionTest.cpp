// The session's rules on the scripted system and the real file system: what is saved where,
// what happens to files that do not read, and when recording and playing may start.

#include "session/Session.h"

#include "tests/core/Actions.h"
#include "tests/fake/FakeServices.h"
#include "tests/storage/RoamingFolder.h"

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <optional>
#include <string>
#include <thread>
#include <vector>

namespace {

namespace fs = std::filesystem;
using fake::Ms;
using platform::WM_LBUTTONDOWN;
using platform::WM_LBUTTONUP;
using storage_test::ReadBytes;
using storage_test::WriteBytes;

constexpr platform::WindowHandle kTarget = 10;
constexpr platform::Point kOrigin{100, 200};

fake::Window TargetWindow() {
    fake::Window window = fake::TopLevelWindow(kOrigin, 300, 200);
    window.processName = "notes.exe";
    window.title = "Notes";
    return window;
}

class SessionTest : public storage_test::StorageTest {
protected:
    SessionTest() {
        os.SetWindow(kTarget, TargetWindow());
        session.LoadStartup();
        session.SetTarget(kTarget);
    }

    // A left click at a point of the target's client area.
    void ClickInTarget(std::int32_t x, std::int32_t y) {
        os.Advance(Ms(20));
        ASSERT_TRUE(os.SendMouseEvent(WM_LBUTTONDOWN, {kOrigin.x + x, kOrigin.y + y}));
        os.Advance(Ms(20));
        ASSERT_TRUE(os.SendMouseEvent(WM_LBUTTONUP, {kOrigin.x + x, kOrigin.y + y}));
    }

    // Records one click into the current sequence and saves it.
    Session::RecordEnd RecordClick(bool replaceUnreadable = false) {
        EXPECT_EQ(session.StartRecording(replaceUnreadable), Session::RecordStart::Started);
        ClickInTarget(5, 6);
        return session.EndRecording();
    }

    ClickSequence Stored(const std::string& name) {
        ClickSequence stored;
        EXPECT_TRUE(Storage::LoadSequence("Default", name, stored)) << name;
        return stored;
    }

    fake::FakeServices os;
    Session session{os, [](std::function<void()> call) { call(); }};
};

// A copy made in a file manager keeps its original's stored name; its recording must still go
// into the copy.
TEST_F(SessionTest, TheSequenceIsSavedToTheFileItWasOpenedFrom) {
    ASSERT_TRUE(Storage::SaveSequence("Default", {"Login", {MoveAction(1, 2, 3)}}));
    fs::copy_file(SequenceFile("Default", "Login"), SequenceFile("Default", "Login - Copy"));
    const std::string original = ReadBytes(SequenceFile("Default", "Login"));

    ASSERT_TRUE(session.OpenSequence("Login - Copy"));
    EXPECT_EQ(RecordClick(), Session::RecordEnd::Saved);

    EXPECT_EQ(ReadBytes(SequenceFile("Default", "Login")), original);
    EXPECT_EQ(Stored("Login - Copy").actions.size(), 2u);
    EXPECT_NE(ReadBytes(SequenceFile("Default", "Login - Copy")).find("\"name\": \"Login - Copy\""),
              std::string::npos);
}

// Whatever did not read is shown as far as it reads, with its problem, and kept from edits; a
// recording replaces it only when asked to, with the original kept beside it.
TEST_F(SessionTest, ASequenceThatDidNotReadIsNeverSavedOverUnasked) {
    const struct {
        const char* name;
        const char* file; // nullptr: no file
        const char* problem;
        std::size_t actions;
    } cases[] = {
        {"Missing", nullptr, "", 0},
        {"Broken", "not json", "The sequence 'Broken' could not be read.", 0},
        {"Partial",
         R"({"actions": [{"x": 1, "y": 2, "d": 3}, {"x": 4, "y": 5, "d": 6}, {"y": 1, "d": 1},
             {"x": 7, "y": 8, "d": 9}], "name": "Partial"})",
         "Only 2 of the actions in 'Partial' could be read.", 2},
    };
    ASSERT_TRUE(Storage::SaveSequence("Default", {"Other", {MoveAction(9, 9, 9)}}));
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        if (c.file) {
            WriteBytes(SequenceFile("Default", c.name), c.file);
        }
        ASSERT_TRUE(session.OpenSequence("Other"));
        ASSERT_TRUE(session.OpenSequence(c.name));
        EXPECT_EQ(session.SequenceName(), c.name);
        EXPECT_EQ(session.Sequence().actions.size(), c.actions);
        EXPECT_EQ(session.SequenceProblem(), c.problem);
        EXPECT_EQ(session.CanEdit(), !c.file);
        if (c.actions > 0) {
            EXPECT_FALSE(session.Edit(*DeleteRows(session.Sequence().actions, {0}), {0}));
        }
        if (c.file) {
            EXPECT_EQ(session.StartRecording(), Session::RecordStart::ConfirmReplace);
            EXPECT_FALSE(session.IsRecording());
            EXPECT_EQ(ReadBytes(SequenceFile("Default", c.name)), c.file);
        }
        EXPECT_EQ(RecordClick(c.file != nullptr), Session::RecordEnd::Saved);
        EXPECT_EQ(Stored(c.name).actions.size(), 2u);
        EXPECT_EQ(session.SequenceProblem(), "");
        const fs::path kept = SequenceFile("Default", c.name).string() + ".unreadable";
        EXPECT_EQ(fs::exists(kept), c.file != nullptr);
        if (c.file) {
            EXPECT_EQ(ReadBytes(kept), c.file);
        }
    }
    EXPECT_EQ(Storage::ListSequences("Default"),
              (std::vector<std::string>{"Broken", "Missing", "Other", "Partial", "Sequence 1"}));
}

// A profile never takes another's values: what its file does not give is the default, and a
// file that does not read is kept before a change replaces it.
TEST_F(SessionTest, ProfilesNeverShareSettings) {
    ProfileSettings first;
    first.loop = true;
    first.hotkeyPlay = {0, 0x74};
    for (const char* profile : {"First", "Broken", "Sparse"}) {
        ASSERT_TRUE(Storage::CreateProfile(profile));
    }
    ASSERT_TRUE(Storage::SaveProfileSettings("First", first));
    const std::string broken = R"({"hotkeys": {"play": {"vk": 116}, "stop": 5}, "loop": true})";
    WriteBytes(SettingsFile("Broken"), broken);
    WriteBytes(SettingsFile("Sparse"), R"({"hotkeys": {"stop": {"vk": 117}}})");

    ASSERT_TRUE(session.OpenProfile("First"));
    EXPECT_EQ(session.Settings().hotkeyPlay.vk, 0x74u);
    for (const char* profile : {"Broken", "Sparse"}) {
        SCOPED_TRACE(profile);
        ASSERT_TRUE(session.OpenProfile(profile));
        EXPECT_FALSE(session.Settings().loop);
        EXPECT_EQ(session.Settings().hotkeyPlay.vk, 0x78u);
    }
    EXPECT_EQ(session.Settings().hotkeyStop.vk, 0x75u);
    EXPECT_EQ(session.SettingsProblem(), "");

    ASSERT_TRUE(session.OpenProfile("Broken"));
    EXPECT_EQ(session.SettingsProblem(), "The settings of the profile 'Broken' could not be read; "
                                         "the defaults apply until one is changed.");
    EXPECT_EQ(session.Settings().hotkeyStop.vk, 0x79u);
    ASSERT_TRUE(session.SetRepeat(3));
    EXPECT_EQ(ReadBytes(SettingsFile("Broken").string() + ".unreadable"), broken);
    ProfileSettings saved;
    ASSERT_TRUE(Storage::LoadProfileSettings("Broken", saved));
    EXPECT_EQ(saved.repeat, 3);
    EXPECT_EQ(session.SettingsProblem(), "");
}

// A recording that cannot record anything never replaces the stored sequence.
TEST_F(SessionTest, RecordingNeedsALiveTargetAHookAndSomethingRecorded) {
    ASSERT_TRUE(RecordClick() == Session::RecordEnd::Saved);
    const std::string stored = ReadBytes(SequenceFile("Default", "Sequence 1"));

    // The recording saves nothing when nothing was recorded.
    ASSERT_EQ(session.StartRecording(), Session::RecordStart::Started);
    EXPECT_EQ(session.EndRecording(), Session::RecordEnd::Empty);

    // The hook is refused: nothing is left running.
    os.RefuseHook(true);
    EXPECT_EQ(session.StartRecording(), Session::RecordStart::HookRefused);
    EXPECT_FALSE(session.IsRecording());
    EXPECT_FALSE(os.HookInstalled());
    os.RefuseHook(false);

    // The target closed: the window the sequence remembers, reopened, is taken instead.
    os.CloseWindow(kTarget);
    os.SetWindow(kTarget + 1, TargetWindow());
    ASSERT_EQ(session.StartRecording(), Session::RecordStart::Started);
    EXPECT_EQ(session.Target(), kTarget + 1);
    EXPECT_EQ(session.EndRecording(), Session::RecordEnd::Empty);

    // Without it there is no target at all.
    os.CloseWindow(kTarget + 1);
    EXPECT_EQ(session.StartRecording(), Session::RecordStart::NoTarget);
    EXPECT_EQ(session.Target(), 0u);
    EXPECT_FALSE(os.HookInstalled());

    EXPECT_EQ(ReadBytes(SequenceFile("Default", "Sequence 1")), stored);
}

TEST_F(SessionTest, RecordingAndPlayingExcludeEachOther) {
    ASSERT_EQ(RecordClick(), Session::RecordEnd::Saved);
    // The playback stays at its first action until the clock is thawed.
    os.FreezeClock(true);
    ASSERT_EQ(session.Play(), Session::PlayStart::Started);
    EXPECT_EQ(session.StartRecording(), Session::RecordStart::Busy);
    EXPECT_FALSE(session.IsRecording());
    EXPECT_EQ(session.StartPick(0, [](platform::WindowHandle) {}), Session::PickStart::Busy);
    session.Stop();
    os.FreezeClock(false);

    ASSERT_EQ(session.StartRecording(), Session::RecordStart::Started);
    EXPECT_EQ(session.Play(), Session::PlayStart::Refused);
    EXPECT_EQ(session.Restart(), Session::PlayStart::Refused);
    EXPECT_FALSE(session.IsPlaying());
    EXPECT_EQ(session.EndRecording(), Session::RecordEnd::Empty);
}

// A pick says what it waits for; the picked window becomes the target, a cancelled pick keeps
// the one there was, and nothing is left waiting either way.
TEST_F(SessionTest, APickNamesTheTargetOrKeepsItWhenCancelled) {
    constexpr platform::WindowHandle kOther = 30;
    os.SetWindow(kOther, fake::TopLevelWindow({600, 600}, 200, 100));
    std::vector<platform::WindowHandle> ended;
    const auto pick = [&] {
        return session.StartPick(0, [&](platform::WindowHandle w) { ended.push_back(w); });
    };

    ASSERT_EQ(pick(), Session::PickStart::Started);
    EXPECT_TRUE(session.IsPicking());
    EXPECT_EQ(session.StatusText(), u8"Click the window to record into\u2026 (Esc cancels)");
    ASSERT_TRUE(os.SendKeyEvent(platform::VK_ESCAPE, true));
    EXPECT_EQ(session.Target(), kTarget);
    EXPECT_FALSE(session.IsPicking());
    EXPECT_EQ(session.StatusText(), "");

    ASSERT_EQ(pick(), Session::PickStart::Started);
    ASSERT_TRUE(os.SendMouseEvent(WM_LBUTTONDOWN, {610, 610}));
    EXPECT_EQ(session.Target(), kOther);
    EXPECT_EQ(ended, (std::vector<platform::WindowHandle>{0, kOther}));
    EXPECT_FALSE(os.PointerHeld());

    os.RefuseHold(true);
    EXPECT_EQ(pick(), Session::PickStart::Refused);
    EXPECT_FALSE(session.IsPicking());
    EXPECT_EQ(session.StatusText(), "");
}

// The held pointer would take the clicks of a playback: Stop and Play end a pick, as a
// recording does.
TEST_F(SessionTest, StopPlayAndRecordEndAPick) {
    ASSERT_EQ(RecordClick(), Session::RecordEnd::Saved);
    int calls = 0;
    const auto pick = [&] {
        return session.StartPick(0, [&](platform::WindowHandle) { ++calls; });
    };
    ASSERT_EQ(pick(), Session::PickStart::Started);
    session.Stop();
    EXPECT_FALSE(session.IsPicking());
    EXPECT_FALSE(os.PointerHeld());

    os.FreezeClock(true);
    ASSERT_EQ(pick(), Session::PickStart::Started);
    ASSERT_EQ(session.Play(), Session::PlayStart::Started);
    EXPECT_FALSE(session.IsPicking());
    EXPECT_FALSE(os.PointerHeld());
    session.Stop();
    os.FreezeClock(false);

    ASSERT_EQ(pick(), Session::PickStart::Started);
    ASSERT_EQ(session.StartRecording(), Session::RecordStart::Started);
    EXPECT_FALSE(session.IsPicking());
    EXPECT_FALSE(os.PointerHeld());
    EXPECT_EQ(session.EndRecording(), Session::RecordEnd::Empty);
    EXPECT_EQ(session.Target(), kTarget);
    EXPECT_EQ(calls, 0);
}

// Windows drops the input sent to a process of a higher integrity level without an error, so
// such a target would take a whole playback and show none of it.
TEST_F(SessionTest, NothingIsPlayedIntoATargetOfHigherIntegrity) {
    ASSERT_EQ(RecordClick(), Session::RecordEnd::Saved);
    fake::Window elevated = TargetWindow();
    elevated.elevated = true;
    os.SetWindow(kTarget, elevated);
    os.ClearJournal();
    EXPECT_EQ(session.Play(), Session::PlayStart::TargetElevated);
    EXPECT_EQ(session.Restart(), Session::PlayStart::TargetElevated);
    EXPECT_FALSE(session.IsPlaying());
    EXPECT_TRUE(os.Calls({"SetForegroundWindow", "SetCursorPos", "SendMouseInput"}).empty());

    os.SetWindow(kTarget, TargetWindow());
    EXPECT_EQ(session.Play(), Session::PlayStart::Started);
    session.Stop();
}

// Windows removes a low-level hook that once did not answer in time, and tells no one; input
// the system took that no hook got shows it. The hooks come back then, once, and the status
// says so for a while; input that a hook got, or no input at all, never reinstalls them.
TEST_F(SessionTest, AHookTheSystemDroppedComesBackWhenInputWentPastIt) {
    const struct {
        const char* name;
        bool told;    // the system tells when it last took input, as Windows does
        bool dropped; // the system drops the hooks after the first click
        int inputMs;  // input that long after the click's release; 0: none
        bool key;     // the input is a key typed, not a mouse move
        bool reinstalled;
    } cases[] = {
        {"dropped, input past a second", true, true, 1001, false, true},
        {"dropped, a key typed past a second", true, true, 3000, true, true},
        {"dropped, input within a second", true, true, 1000, false, false},
        {"dropped, no input", true, true, 0, false, false},
        {"working, input the hook got", true, false, 3000, false, false},
        // Keys count as input for the system: a recording of clicks alone still sees them.
        {"working, a key typed while only clicks are recorded", true, false, 3000, true, false},
        {"dropped, the system does not tell", false, true, 3000, false, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        os.TellLastInput(c.told);
        ASSERT_EQ(session.StartRecording(), Session::RecordStart::Started);
        ClickInTarget(5, 6);
        if (c.dropped) {
            os.DropHooks();
        }
        os.ClearJournal();
        if (c.inputMs > 0) {
            os.Advance(Ms(c.inputMs));
            // Never a recorded action: a point outside the target, a key not recorded.
            if (c.key) {
                os.SendKeyEvent(platform::VK_RETURN, true);
            } else {
                os.SendMouseEvent(platform::WM_MOUSEMOVE, {0, 0});
            }
        }
        os.Advance(Ms(100));
        session.WatchHooks();
        os.Advance(Ms(100));
        session.WatchHooks();

        const std::vector<std::string> reinstalled =
            c.reinstalled ? std::vector<std::string>{"InstallMouseHook", "InstallKeyboardHook"}
                          : std::vector<std::string>{};
        EXPECT_EQ(os.Calls({"InstallMouseHook", "InstallKeyboardHook"}), reinstalled);
        EXPECT_EQ(session.StatusText(),
                  c.reinstalled ? "Recording: the system had dropped the input hook; it is back."
                                : "Recording: 2 actions");
        // A hook that works, or is back, records the next click; a dropped one loses it.
        for (const std::uint32_t message : {WM_LBUTTONDOWN, WM_LBUTTONUP}) {
            os.Advance(Ms(20));
            EXPECT_EQ(os.SendMouseEvent(message, {kOrigin.x + 7, kOrigin.y + 8}),
                      c.reinstalled || !c.dropped);
        }
        os.Advance(Ms(5000));
        EXPECT_EQ(session.StatusText(),
                  c.reinstalled || !c.dropped ? "Recording: 4 actions" : "Recording: 2 actions");
        session.EndRecording();
    }
}

// Recording over a sequence is one step of its edit history: Undo brings the actions and the
// remembered target back into the file, as they were, and Redo the recording again.
TEST_F(SessionTest, ARecordingOverActionsIsAStepThatUndoTakesBack) {
    const ClickSequence old{"Sequence 1",
                            {MoveAction(1, 2, 3), MoveAction(4, 5, 6), MoveAction(7, 8, 9)},
                            RememberedTarget{"old.exe", "Old"}};
    ASSERT_TRUE(Storage::SaveSequence("Default", old));
    ASSERT_TRUE(session.OpenSequence("Sequence 1"));
    const std::string oldBytes = ReadBytes(SequenceFile("Default", "Sequence 1"));
    // An edit made before the recording stays in the history under it.
    ASSERT_TRUE(session.Edit(*DeleteRows(session.Sequence().actions, {2}), {2}));
    const std::string editedBytes = ReadBytes(SequenceFile("Default", "Sequence 1"));

    EXPECT_EQ(RecordClick(), Session::RecordEnd::Saved);
    EXPECT_EQ(session.StatusText(), "Replaced 2 actions: Ctrl+Z brings them back");
    const ClickSequence recorded = Stored("Sequence 1");
    const std::string recordedBytes = ReadBytes(SequenceFile("Default", "Sequence 1"));
    ASSERT_EQ(recorded.actions.size(), 2u);

    ASSERT_TRUE(session.Undo());
    EXPECT_EQ(ReadBytes(SequenceFile("Default", "Sequence 1")), editedBytes);
    EXPECT_EQ(session.StatusText(), "");
    ASSERT_TRUE(session.Undo());
    EXPECT_EQ(ReadBytes(SequenceFile("Default", "Sequence 1")), oldBytes);
    EXPECT_EQ(session.Sequence().actions, old.actions);
    EXPECT_EQ(session.Sequence().target->exe, "old.exe");

    ASSERT_TRUE(session.Redo());
    ASSERT_TRUE(session.Redo());
    EXPECT_EQ(ReadBytes(SequenceFile("Default", "Sequence 1")), recordedBytes);
    EXPECT_EQ(session.Sequence().actions, recorded.actions);
    EXPECT_EQ(session.Sequence().target->exe, "notes.exe");
    EXPECT_FALSE(session.CanRedo());
}

// Into an empty sequence the recording is a step too, so that the edits before it still apply
// to the rows they were made on; it replaced nothing, so the status says nothing of it.
TEST_F(SessionTest, ARecordingIntoAnEmptySequenceIsAStepThatEmptiesItAgain) {
    ASSERT_TRUE(Storage::SaveSequence("Default", {"Sequence 1", {MoveAction(1, 2, 3)}}));
    ASSERT_TRUE(session.OpenSequence("Sequence 1"));
    ASSERT_TRUE(session.Edit(*DeleteRows(session.Sequence().actions, {0}), {0}));

    EXPECT_EQ(RecordClick(), Session::RecordEnd::Saved);
    EXPECT_EQ(session.StatusText(), "");
    ASSERT_TRUE(session.Undo());
    EXPECT_TRUE(Stored("Sequence 1").actions.empty());
    EXPECT_FALSE(Stored("Sequence 1").target);
    ASSERT_TRUE(session.Undo());
    EXPECT_EQ(Stored("Sequence 1").actions, std::vector<MouseAction>{MoveAction(1, 2, 3)});
}

// As the edits, the recording's step and its status last until another sequence or profile
// opens; the partial actions of a sequence that did not read are kept in its file set aside,
// not in the history.
TEST_F(SessionTest, ARecordingsStepLastsUntilAnotherSequenceOpens) {
    ASSERT_TRUE(Storage::SaveSequence("Default", {"Sequence 1", {MoveAction(1, 2, 3)}}));
    ASSERT_TRUE(Storage::SaveSequence("Default", {"Other", {MoveAction(9, 9, 9)}}));
    const struct {
        const char* name;
        bool (Session::*open)(const std::string&);
        const char* reopened;
    } cases[] = {{"sequence", &Session::OpenSequence, "Other"},
                 {"profile", &Session::OpenProfile, "Default"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_TRUE(session.OpenSequence("Sequence 1"));
        EXPECT_EQ(RecordClick(), Session::RecordEnd::Saved);
        EXPECT_NE(session.StatusText(), "");
        EXPECT_TRUE(session.CanUndo());
        ASSERT_TRUE((session.*c.open)(c.reopened));
        ASSERT_TRUE(session.OpenSequence("Sequence 1"));
        EXPECT_FALSE(session.CanUndo());
        EXPECT_EQ(session.StatusText(), "");
    }

    WriteBytes(SequenceFile("Default", "Partial"),
               R"({"actions": [{"x": 1, "y": 2, "d": 3}, {"y": 1, "d": 1}], "name": "Partial"})");
    ASSERT_TRUE(session.OpenSequence("Partial"));
    EXPECT_EQ(RecordClick(true), Session::RecordEnd::Saved);
    EXPECT_FALSE(session.CanUndo());
    EXPECT_EQ(session.StatusText(), "");
}

// A recording that could not be saved is held: nothing else opens until it is saved or dropped.
TEST_F(SessionTest, ARecordingThatCouldNotBeSavedIsHeldUntilSavedOrDropped) {
    ASSERT_TRUE(Storage::SaveSequence("Default", {"Other", {MoveAction(9, 9, 9)}}));
    const fs::path folder = SequenceFile("Default", "Sequence 1").parent_path();
    const fs::path aside = folder.string() + ".aside";
    for (const bool saveAgain : {true, false}) {
        SCOPED_TRACE(saveAgain ? "saved again" : "dropped");
        ASSERT_EQ(session.StartRecording(), Session::RecordStart::Started);
        ClickInTarget(5, 6);
        if (!saveAgain) {
            ClickInTarget(7, 8);
        }
        // The folder is away while the recording ends.
        fs::rename(folder, aside);
        WriteBytes(folder, "blocked");
        EXPECT_THROW(session.EndRecording(), fs::filesystem_error);
        EXPECT_TRUE(session.HoldsUnsavedRecording());
        EXPECT_FALSE(session.OpenSequence("Other"));
        EXPECT_FALSE(session.OpenProfile("Default"));
        EXPECT_EQ(session.StartRecording(), Session::RecordStart::Busy);
        fs::remove(folder);
        fs::rename(aside, folder);

        if (saveAgain) {
            EXPECT_TRUE(session.SaveHeldRecording());
            EXPECT_TRUE(session.CanUndo());
        } else {
            session.DropHeldRecording();
        }
        EXPECT_FALSE(session.HoldsUnsavedRecording());
        // Dropped, the held four actions give way to the two stored before.
        EXPECT_EQ(session.Sequence().actions.size(), 2u);
        EXPECT_EQ(Stored("Sequence 1").actions.size(), 2u);
        ASSERT_TRUE(session.OpenSequence("Other"));
        ASSERT_TRUE(session.OpenSequence("Sequence 1"));
    }
}

TEST_F(SessionTest, EndingTheSessionWhileRecordingSavesTheRecording) {
    {
        Session ending(os, [](std::function<void()> call) { call(); });
        ending.LoadStartup();
        ending.SetTarget(kTarget);
        ASSERT_EQ(ending.StartRecording(), Session::RecordStart::Started);
        ClickInTarget(5, 6);
    }
    EXPECT_EQ(Stored("Sequence 1").actions.size(), 2u);
}

// A playback that presses the left button at once and would release it a minute later.
ClickSequence HeldPress() {
    return {"Held", {ClickAction(5, 5, 0, 0, true), ClickAction(5, 5, 60000, 0, false)}, {}};
}

class UserMotionTest : public SessionTest {
protected:
    UserMotionTest() {
        EXPECT_TRUE(Storage::SaveSequence("Default", HeldPress()));
        EXPECT_TRUE(session.OpenSequence("Held"));
        session.SetOnPlaybackFinished([this](PlaybackEnd end) { ends.push_back(end); });
        // The release stays due: the playback holds the press until something ends it.
        os.FreezeClock(true);
    }
    ~UserMotionTest() override {
        session.Stop();
        os.FreezeClock(false);
    }

    // Plays until the press is out.
    void PlayHolding() {
        os.ClearJournal();
        ASSERT_EQ(session.Play(), Session::PlayStart::Started);
        const auto giveUp = std::chrono::steady_clock::now() + std::chrono::seconds(30);
        while (os.Inputs().empty() && std::chrono::steady_clock::now() < giveUp) {
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        ASSERT_EQ(os.Inputs().size(), 1u);
    }

    std::vector<PlaybackEnd> ends;
};

// More than 8 pixels from where the hand was when the playback started, however it got there;
// a hand that wobbles within them, or comes back, plays on.
TEST_F(UserMotionTest, MovingTheMouseByHandMoreThanEightPixelsStopsThePlayback) {
    const struct {
        std::vector<std::pair<double, double>> moves;
        bool stops;
    } cases[] = {
        {{{3, 4}}, false},          {{{5, 0}, {3, 0}}, false},
        {{{-6, 0}, {0, 5}}, false}, {{{6, 0}, {-6, 0}, {6, 0}, {-6, 0}}, false},
        {{{5, 0}, {4, 0}}, true},   {{{0.5, 0.5}, {6, 6}}, true},
        {{{-40, 25}}, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.stops);
        ends.clear();
        PlayHolding();
        ASSERT_TRUE(os.WatchingUserMotion());
        for (const auto& [dx, dy] : c.moves) {
            os.MoveByHand(dx, dy);
        }
        EXPECT_EQ(session.IsPlaying(), !c.stops);
        if (c.stops) {
            EXPECT_EQ(ends, std::vector<PlaybackEnd>{PlaybackEnd::UserMoved});
            EXPECT_EQ(session.StatusText(), "Playback stopped: you moved the mouse");
            // What the playback held is let go.
            ASSERT_EQ(os.Inputs().size(), 2u);
            EXPECT_EQ(os.Inputs().back().flags, platform::MOUSEEVENTF_LEFTUP);
            EXPECT_FALSE(os.WatchingUserMotion());
        }
        session.Stop();
        EXPECT_FALSE(os.WatchingUserMotion());
        // A Stop of the user's own is no movement.
        EXPECT_EQ(ends.front(), c.stops ? PlaybackEnd::UserMoved : PlaybackEnd::Stopped);
    }
}

// With the setting off nothing is watched, and switching it during a playback applies at once;
// the setting is the profile's.
TEST_F(UserMotionTest, WithTheSettingOffMovingTheMouseNeverStops) {
    ASSERT_TRUE(session.SetStopOnUserInput(false));
    PlayHolding();
    EXPECT_FALSE(os.WatchingUserMotion());
    EXPECT_FALSE(os.MoveByHand(500, 500));
    EXPECT_TRUE(session.IsPlaying());

    ASSERT_TRUE(session.SetStopOnUserInput(true));
    EXPECT_TRUE(os.MoveByHand(9, 0));
    EXPECT_FALSE(session.IsPlaying());
    EXPECT_EQ(ends, std::vector<PlaybackEnd>{PlaybackEnd::UserMoved});

    ASSERT_TRUE(session.SetStopOnUserInput(false));
    ProfileSettings stored;
    ASSERT_TRUE(Storage::LoadProfileSettings("Default", stored));
    EXPECT_FALSE(stored.stopOnUserInput);
}

// Paused, the user has the mouse; once resumed, only what moves from there on counts.
TEST_F(UserMotionTest, MovementsWhilePausedDoNotCount) {
    PlayHolding();
    os.MoveByHand(6, 0);
    session.TogglePause();
    os.MoveByHand(300, 0);
    session.TogglePause();
    os.MoveByHand(6, 0);
    EXPECT_TRUE(session.IsPlaying());
    os.MoveByHand(3, 0);
    EXPECT_FALSE(session.IsPlaying());
}

// The playback's own input, moves included, is never the user's: a whole playback plays out.
TEST_F(UserMotionTest, ThePlaybacksOwnInputNeverStopsIt) {
    std::vector<MouseAction> moves;
    for (int i = 0; i < 50; ++i) {
        moves.push_back(MoveAction(i * 5 % 300, i * 7 % 200, 10));
    }
    ASSERT_TRUE(Storage::SaveSequence("Default", {"Moves", moves, {}}));
    ASSERT_TRUE(session.OpenSequence("Moves"));
    os.FreezeClock(false);
    ASSERT_EQ(session.Play(), Session::PlayStart::Started);
    while (session.IsPlaying()) {
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    session.Stop(); // joins the playback thread, which tells the end
    EXPECT_EQ(ends, std::vector<PlaybackEnd>{PlaybackEnd::Completed});
    EXPECT_EQ(os.Inputs().size(), moves.size());
    EXPECT_FALSE(os.WatchingUserMotion());
}

// A system that cannot tell the hand from synthetic input plays without the rule, and says so.
TEST_F(UserMotionTest, APlaybackGoesOnWhereTheSystemCannotWatchTheHandAndSaysSo) {
    os.RefuseUserMotion(true);
    PlayHolding();
    EXPECT_FALSE(os.MoveByHand(50, 0));
    EXPECT_TRUE(session.IsPlaying());
    EXPECT_TRUE(session.MissesUserMotion());
    EXPECT_NE(session.StatusText().find("moving the mouse cannot stop it here"), std::string::npos)
        << session.StatusText();
}

} // namespace
