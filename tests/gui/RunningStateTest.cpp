// What the window shows of a recording or a playback under way: pressed command buttons, the
// controls that cannot act disabled, and the row being played.

#include "tests/gui/GuiTestSupport.h"

#include "app/ActionTable.h"
#include "app/CommandColours.h"
#include "storage/Storage.h"
#include "tests/core/Actions.h"

#include <wx/app.h>
#include <wx/choice.h>
#include <wx/dataview.h>
#include <wx/tglbtn.h>

#include <chrono>
#include <thread>

namespace {

class RunningStateTest : public MainFrameTest {
protected:
    // The controls that change what is current, the target or the hotkeys.
    std::vector<wxWindow*> Changers() {
        std::vector<wxWindow*> changers = {&probe->ProfileChoice(),  &probe->ProfileNew(),
                                           &probe->ProfileRename(),  &probe->ProfileDelete(),
                                           &probe->SequenceChoice(), &probe->SequenceNew(),
                                           &probe->SequenceRename(), &probe->SequenceDelete(),
                                           &probe->PickButton(),     &probe->RecordKeysBox()};
        for (int command = CMD_RECORD; command <= CMD_CHECKPOINT; ++command) {
            changers.push_back(frame->FindWindow(HOTKEY_SET_ID_BASE + command));
            changers.push_back(frame->FindWindow(HOTKEY_CLEAR_ID_BASE + command));
        }
        return changers;
    }

    void ExpectChangersEnabled(bool enabled) {
        for (wxWindow* control : Changers()) {
            EXPECT_EQ(control->IsEnabled(), enabled)
                << control->GetLabel() << " (id " << control->GetId() << ")";
        }
    }

    static void ExpectPressed(wxToggleButton& button, bool pressed) {
        SCOPED_TRACE(button.GetLabel().utf8_string());
        EXPECT_EQ(button.GetValue(), pressed);
        EXPECT_EQ(button.GetBackgroundColour(),
                  pressed ? ActiveCommandColour(button.GetId()) : CommandColour(button.GetId()));
    }

    // A stored sequence of `count` moves, 10 ms apart.
    static void StoreMoves(int count) {
        ClickSequence sequence{"Sequence 1", {}, std::nullopt};
        for (int i = 0; i < count; ++i) {
            sequence.actions.push_back(MoveAction(i % 100, i / 100, 10));
        }
        ASSERT_TRUE(Storage::SaveSequence("Default", sequence).replaced);
    }

    // Moves the fake clock on until the playback is at `action` or just past it, lets it settle
    // there, and polls the status line. Returns the row being played.
    int PlayUntil(int action) {
        for (int i = 0; i < 2000 && probe->GetPlayer().Position().action < action; ++i) {
            os.Advance(fake::Ms(5));
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
        probe->PollStatus();
        return probe->GetPlayer().Position().action - 1;
    }

    ActionTableModel& Model() { return *static_cast<ActionTableModel*>(probe->Table().GetModel()); }

    // The rows the table shows, as the first and one past the last.
    std::pair<int, int> ShownRows() {
        wxDataViewCtrl& table = probe->Table();
        const wxDataViewItem top = table.GetTopItem();
        const int first = top.IsOk() ? static_cast<int>(Model().GetRow(top)) : 0;
        return {first, first + table.GetCountPerPage()};
    }
};

TEST_F(RunningStateTest, RecordingPressesRecordAndPauseAndDisablesWhatCannotAct) {
    Open();
    ClickCommand(CMD_RECORD); // no target yet: the click's flip is taken back
    ExpectPressed(probe->RecordToggle(), false);
    PickTarget();
    ExpectChangersEnabled(true);

    ClickCommand(CMD_RECORD);
    ExpectPressed(probe->RecordToggle(), true);
    ExpectPressed(probe->PauseToggle(), false);
    ExpectChangersEnabled(false);
    EXPECT_FALSE(frame->FindWindow(CMD_PLAY)->IsEnabled());
    EXPECT_FALSE(frame->FindWindow(CMD_RESTART)->IsEnabled());
    EXPECT_FALSE(probe->Table().IsEnabled());
    EXPECT_TRUE(frame->FindWindow(CMD_STOP)->IsEnabled());

    frame->RouteHotkey(CMD_PAUSE);
    ExpectPressed(probe->PauseToggle(), true);
    ExpectPressed(probe->RecordToggle(), true);
    ClickCommand(CMD_PAUSE);
    ExpectPressed(probe->PauseToggle(), false);

    ClickCommand(CMD_STOP);
    ExpectPressed(probe->RecordToggle(), false);
    ExpectChangersEnabled(true);
    EXPECT_TRUE(frame->FindWindow(CMD_PLAY)->IsEnabled());
    EXPECT_TRUE(probe->Table().IsEnabled());
}

TEST_F(RunningStateTest, LoopLooksPressedWhileOn) {
    Open();
    ExpectPressed(probe->LoopToggle(), false);
    ToggleLoop();
    ExpectPressed(probe->LoopToggle(), true);
    frame->RouteHotkey(CMD_LOOP);
    ExpectPressed(probe->LoopToggle(), false);
}

TEST_F(RunningStateTest, PlaybackHighlightsTheRowBeingPlayedAndFollowsItUntilTheUserScrolls) {
    StoreMoves(400);
    Open();
    frame->Show();
    ASSERT_TRUE(RunEventsUntil([&] { return probe->Table().GetCountPerPage() > 0; }));
    PickTarget();
    os.FreezeClock(true);
    ClickCommand(CMD_PLAY);
    ASSERT_TRUE(probe->GetPlayer().IsPlaying());
    ExpectChangersEnabled(false);
    EXPECT_FALSE(probe->RecordToggle().IsEnabled());
    EXPECT_TRUE(probe->Table().IsEnabled());
    EXPECT_EQ(probe->PlayedRow(), 0);

    const int played = PlayUntil(250);
    ASSERT_GE(played, 249);
    EXPECT_EQ(probe->PlayedRow(), played);
    EXPECT_TRUE(RunEventsUntil([&] {
        const auto [first, last] = ShownRows();
        return first <= played && played < last;
    })) << "rows "
        << ShownRows().first << " to " << ShownRows().second << " shown";

    // The user scrolls back to the top: the view stays there as the playback goes on.
    probe->Table().EnsureVisible(Model().GetItem(0));
    RunEventsUntil([&] { return ShownRows().first == 0; });
    const int scrolledTo = ShownRows().first;
    ASSERT_LT(scrolledTo, 200);
    const int later = PlayUntil(300);
    ASSERT_GE(later, 299);
    EXPECT_EQ(probe->PlayedRow(), later);
    EXPECT_FALSE(RunEventsUntil([&] { return ShownRows().first != scrolledTo; }));

    ClickCommand(CMD_STOP);
    EXPECT_EQ(probe->PlayedRow(), -1);
    ExpectChangersEnabled(true);
    EXPECT_TRUE(probe->RecordToggle().IsEnabled());
}

} // namespace
