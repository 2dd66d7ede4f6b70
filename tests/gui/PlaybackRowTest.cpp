// The row under the action table: recording of keys, speed and repeat count, saved with the
// profile, and the status line of what runs.

#include "tests/gui/GuiTestSupport.h"

#include "storage/Storage.h"

#include <wx/app.h>

#include <chrono>
#include <functional>
#include <string>
#include <thread>
#include <tuple>
#include <vector>

namespace {

using platform::WM_LBUTTONDOWN;
using platform::WM_LBUTTONUP;
using platform::WM_MOUSEMOVE;

class PlaybackRowTest : public MainFrameTest {
protected:
    // What the row shows: the check box, the speed and the repeat count.
    struct Shown {
        bool recordKeys;
        std::string speed;
        int repeat;
        bool operator==(const Shown& other) const {
            return recordKeys == other.recordKeys && speed == other.speed && repeat == other.repeat;
        }
    };
    Shown RowShows() const {
        return {probe->RecordKeysBox().GetValue(), Selection(probe->SpeedChoice()),
                probe->RepeatSpin().GetValue()};
    }

    std::string SettingsFile(const std::string& profile = "Default") {
        return ReadFile(ProfileDir(profile) / "profile.json");
    }

    // Three actions 20 ms apart over the picked target: a pass takes 60 ms.
    void RecordThreeActions() {
        ClickCommand(CMD_RECORD);
        for (const std::uint32_t message : {WM_MOUSEMOVE, WM_LBUTTONDOWN, WM_LBUTTONUP}) {
            os.Advance(fake::Ms(20));
            MouseAt(message, 7, 8);
        }
    }

    std::string Status() const { return probe->Status().GetLabel().utf8_string(); }

    // Polls as the timer does until the status reads `text`; the playback thread gets there
    // in its own time.
    // Runs the event loop, where the status timer ticks, until the status line shows the text.
    void AwaitStatus(const std::string& text) {
        for (int i = 0; i < 500 && Status() != text; ++i) {
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
            wxTheApp->Yield(true);
        }
        EXPECT_EQ(Status(), text);
    }
};

TEST_F(PlaybackRowTest, OffersTheSpeedsAndStartsWithTheDefaultsWithoutWritingThem) {
    Open();
    EXPECT_EQ(Entries(probe->SpeedChoice()),
              (std::vector<std::string>{u8"0.25\u00D7", u8"0.5\u00D7", u8"1\u00D7", u8"2\u00D7",
                                        u8"4\u00D7", u8"10\u00D7"}));
    EXPECT_EQ(RowShows(), (Shown{false, u8"1\u00D7", 1}));
    EXPECT_EQ(probe->RepeatSpin().GetMin(), 1);
    EXPECT_EQ(probe->RepeatSpin().GetMax(), 9999);
    EXPECT_EQ(probe->RecordKeysBox().GetLabel(), "Record keys");
    EXPECT_EQ(Status(), "");
    EXPECT_EQ(SettingsFile(), kDefaultProfileJson);
}

TEST_F(PlaybackRowTest, EachChangeIsSavedAtOnceAndTheDefaultsGiveTheDefaultFileBack) {
    Open();
    Tick(probe->RecordKeysBox());
    Select(probe->SpeedChoice(), u8"0.25\u00D7");
    Enter(probe->RepeatSpin(), 12);
    ProfileSettings saved;
    ASSERT_TRUE(Storage::LoadProfileSettings("Default", saved));
    EXPECT_TRUE(saved.recordKeys);
    EXPECT_EQ(saved.speed, 0.25);
    EXPECT_EQ(saved.repeat, 12);
    EXPECT_EQ(probe->Settings().repeat, 12);

    Tick(probe->RecordKeysBox());
    Select(probe->SpeedChoice(), u8"1\u00D7");
    EXPECT_NE(SettingsFile(), kDefaultProfileJson);
    Enter(probe->RepeatSpin(), 1);
    EXPECT_EQ(SettingsFile(), kDefaultProfileJson);
}

// Clicks only leaves the recorded move out of the playback; the pacing is saved with the
// profile and its defaults give the default file back.
TEST_F(PlaybackRowTest, PacingIsSavedAndClicksOnlyPlaysNoMoves) {
    Open();
    EXPECT_EQ(probe->RepeatGapSpin().GetMax(), 3600000);
    EXPECT_EQ(probe->JitterSpin().GetMax(), 50);
    PickTarget();
    RecordThreeActions();
    ClickCommand(CMD_STOP);
    Tick(probe->ClicksOnlyBox());
    Enter(probe->RepeatGapSpin(), 250);
    Enter(probe->JitterSpin(), 20);
    ProfileSettings saved;
    ASSERT_TRUE(Storage::LoadProfileSettings("Default", saved));
    EXPECT_EQ(std::tie(saved.clicksOnly, saved.repeatGapMs, saved.jitterPercent),
              std::make_tuple(true, 250, 20));

    os.ClearJournal();
    ClickCommand(CMD_PLAY);
    AwaitStatus("");
    EXPECT_EQ(os.Calls({"SendMouseInput"}),
              (std::vector<std::string>{"SendMouseInput 0,0 0x2", "SendMouseInput 0,0 0x4"}));

    Tick(probe->ClicksOnlyBox());
    Enter(probe->RepeatGapSpin(), 0);
    Enter(probe->JitterSpin(), 0);
    EXPECT_EQ(SettingsFile(), kDefaultProfileJson);
}

TEST_F(PlaybackRowTest, TheRowFollowsTheCurrentProfileAndTheNextStart) {
    Open();
    Select(probe->SpeedChoice(), u8"10\u00D7");
    Enter(probe->RepeatSpin(), 9999);
    dialogs.Answer("Work");
    Click(probe->ProfileNew());
    ASSERT_EQ(probe->Profile(), "Work");
    EXPECT_EQ(RowShows(), (Shown{false, u8"1\u00D7", 1}));
    Tick(probe->RecordKeysBox());
    Select(probe->SpeedChoice(), u8"0.5\u00D7");
    EXPECT_EQ(SettingsFile("Work"),
              std::string(kDefaultProfileJson)
                  .insert(std::string(kDefaultProfileJson).size() - 2,
                          ",\n    \"recordKeys\": true,\n    \"speed\": 0.5"));

    Select(probe->ProfileChoice(), "Default");
    EXPECT_EQ(RowShows(), (Shown{false, u8"10\u00D7", 9999}));
    Select(probe->ProfileChoice(), "Work");
    Close();
    Open();
    EXPECT_EQ(RowShows(), (Shown{true, u8"0.5\u00D7", 1}));
}

TEST_F(PlaybackRowTest, StatusCountsTheRecordingWhilePolledAndSaysPaused) {
    Open();
    PickTarget();
    RecordThreeActions();
    // Commands show their effect at once; what follows, at the next tick.
    EXPECT_EQ(Status(), "Recording: 0 actions \u00B7 Checkpoint: no key set");
    EXPECT_TRUE(probe->StatusPolled());
    AwaitStatus("Recording: 3 actions \u00B7 Checkpoint: no key set");
    ClickCommand(CMD_PAUSE);
    EXPECT_EQ(Status(), "Paused");
    ClickCommand(CMD_PAUSE);
    EXPECT_EQ(Status(), "Recording: 3 actions \u00B7 Checkpoint: no key set");
    ClickCommand(CMD_RECORD);
    EXPECT_EQ(Status(), "");
    EXPECT_FALSE(probe->StatusPolled());
}

TEST_F(PlaybackRowTest, StatusFollowsThePassesAndRestartBeginsAtTheFirst) {
    Open();
    PickTarget();
    RecordThreeActions();
    ClickCommand(CMD_STOP);
    Enter(probe->RepeatSpin(), 3);
    os.FreezeClock(true);
    os.ClearJournal();

    ClickCommand(CMD_PLAY);
    EXPECT_EQ(Status(), "Playing pass 1 of 3, action 1 of 3");
    EXPECT_TRUE(probe->StatusPolled());
    // Once the timeline has started, on to the second pass: its first action is due at 80 ms.
    for (int i = 0; i < 500 && os.Calls({"ClientToScreen"}).empty(); ++i) {
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    os.Advance(fake::Ms(70));
    AwaitStatus("Playing pass 2 of 3, action 1 of 3");
    ClickCommand(CMD_PAUSE);
    EXPECT_EQ(Status(), "Paused");
    ClickCommand(CMD_PAUSE);
    ToggleLoop();
    AwaitStatus("Playing pass 2, action 1 of 3");
    ToggleLoop();
    AwaitStatus("Playing pass 2 of 3, action 1 of 3");

    ClickCommand(CMD_RESTART);
    EXPECT_EQ(Status(), "Playing pass 1 of 3, action 1 of 3");
    ClickCommand(CMD_STOP);
    EXPECT_EQ(Status(), "");
    EXPECT_FALSE(probe->StatusPolled());
}

TEST_F(PlaybackRowTest, APlaybackThatEndsByItselfClearsTheStatus) {
    Open();
    PickTarget();
    RecordThreeActions();
    ClickCommand(CMD_STOP);
    Select(probe->SpeedChoice(), u8"2\u00D7");
    Enter(probe->RepeatSpin(), 2);
    os.ClearJournal();
    ClickCommand(CMD_PLAY);
    for (int i = 0; i < 500 && probe->GetPlayer().IsPlaying(); ++i) {
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    ASSERT_FALSE(probe->GetPlayer().IsPlaying());
    // Two passes of three inputs, 10 ms apart at twice the recorded pace.
    std::vector<fake::Ms> gaps;
    const std::vector<fake::Input> inputs = os.Inputs();
    ASSERT_EQ(inputs.size(), 6u);
    for (std::size_t i = 1; i < inputs.size(); ++i) {
        gaps.push_back(inputs[i].at - inputs[i - 1].at);
    }
    EXPECT_EQ(gaps, std::vector<fake::Ms>(5, fake::Ms(10)));
    AwaitStatus("");
    EXPECT_FALSE(probe->StatusPolled());
}

TEST_F(PlaybackRowTest, ASettingThatCouldNotBeSavedIsTold) {
    Open();
    const ScriptedDialogs::Message failed{
        "The profile's settings could not be saved. The change applies until "
        "Tapwright++ ends.",
        "Error"};
    InjectFsyncFault(FsyncFault::Files);
    Tick(probe->RecordKeysBox());
    Enter(probe->RepeatSpin(), 4);
    ToggleLoop();
    InjectFsyncFault(FsyncFault::None);
    EXPECT_EQ(dialogs.messages, (std::vector<ScriptedDialogs::Message>{failed, failed, failed}));
    EXPECT_TRUE(probe->Settings().recordKeys);
    EXPECT_EQ(probe->Settings().repeat, 4);
}

} // namespace
