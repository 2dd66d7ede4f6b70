// The frame's size at any scale: its size in device-independent pixels where the work area
// holds it, otherwise the work area's height with a left column that scrolls to every control.
// Also run with GDK_SCALE=2 (tests/gui/CMakeLists.txt).

#include "tests/gui/GuiTestSupport.h"

#include <wx/app.h>
#include <wx/sizer.h>
#include <wx/statbox.h>

#include <algorithm>
#include <initializer_list>

#include <string>
#include <vector>

namespace {

using FrameLayoutTest = MainFrameTest;

const wxSize kDipFrameSize(500, 860);

// Every control in the window, in creation order, without the boxes that frame them.
void CollectControls(wxWindow& parent, std::vector<wxWindow*>& controls) {
    for (wxWindow* child : parent.GetChildren()) {
        if (dynamic_cast<wxStaticBox*>(child) != nullptr) {
            CollectControls(*child, controls);
        } else {
            controls.push_back(child);
        }
    }
}

std::vector<wxWindow*> ControlsOf(wxWindow& parent) {
    std::vector<wxWindow*> controls;
    CollectControls(parent, controls);
    return controls;
}

std::string Describe(const wxWindow& control) {
    return wxString(control.GetClassInfo()->GetClassName()).utf8_string() + " '" +
           control.GetLabel().utf8_string() + "'";
}

// A control's rectangle in the pane's client area, through the boxes it lies in.
wxRect InPane(wxWindow& pane, wxWindow& control) {
    wxRect rect = control.GetRect();
    for (wxWindow* box = control.GetParent(); box != &pane; box = box->GetParent()) {
        rect.Offset(box->GetPosition() + box->GetClientAreaOrigin());
    }
    return rect;
}

// The height of the left column's rows.
int RowsHeight(wxScrolledWindow& pane) {
    return pane.GetSizer()->GetMinSize().y;
}

// Scrolls the column to each of its controls in turn, as far as the column scrolls, and
// expects the control whole and unsquashed inside the column's visible part.
void ExpectEveryControlReachable(wxScrolledWindow& pane) {
    const wxRect view(pane.GetClientSize());
    int unit = 0;
    pane.GetScrollPixelsPerUnit(nullptr, &unit);
    ASSERT_GT(unit, 0);
    const std::vector<wxWindow*> controls = ControlsOf(pane);
    ASSERT_GE(controls.size(), 28u); // selector, 3 name buttons, 6 x 4 per command, 2 labels, pick
    for (wxWindow* control : controls) {
        SCOPED_TRACE(Describe(*control));
        const wxPoint unscrolled =
            pane.CalcUnscrolledPosition(InPane(pane, *control).GetPosition());
        pane.Scroll(0, unscrolled.y / unit);
        const wxRect shown = InPane(pane, *control);
        EXPECT_TRUE(view.Contains(shown))
            << "shown at " << shown.x << "," << shown.y << " " << shown.width << "x" << shown.height
            << " in a view of " << view.width << "x" << view.height;
        EXPECT_GE(shown.height, control->GetEffectiveMinSize().y);
    }
    pane.Scroll(0, 0);
}

// The right column keeps its controls inside the frame, whole, the row under the table
// included.
void ExpectRightColumnInside(MainFrame& frame, MainFrameProbe& probe) {
    const wxRect client(frame.GetClientSize());
    for (wxWindow* control : std::initializer_list<wxWindow*>{
             &probe.SequenceChoice(), &probe.SequenceDelete(), &probe.Table(),
             &probe.RecordKeysBox(), &probe.SpeedChoice(), &probe.RepeatSpin(), &probe.Status()}) {
        SCOPED_TRACE(Describe(*control));
        EXPECT_TRUE(client.Contains(control->GetRect()))
            << control->GetRect().x << "," << control->GetRect().y << " "
            << control->GetRect().width << "x" << control->GetRect().height;
        EXPECT_GE(control->GetSize().x, control->GetEffectiveMinSize().x);
        EXPECT_GE(control->GetSize().y, control->GetEffectiveMinSize().y);
    }
}

TEST_F(FrameLayoutTest, FrameHasItsSizeInDipsWhereTheWorkAreaHoldsIt) {
    workArea = wxRect(0, 0, 1920, 1040);
    Open();
    wxScrolledWindow& pane = probe->LeftPane();
    EXPECT_EQ(frame->GetSize(), frame->FromDIP(kDipFrameSize));
    EXPECT_EQ(frame->GetWindowStyleFlag(), 0x20401C00);
    // Nothing to scroll, and the column is as wide as its rows.
    EXPECT_LE(RowsHeight(pane), pane.GetClientSize().y);
    EXPECT_EQ(pane.GetSize().x, pane.GetSizer()->GetMinSize().x);
    ExpectEveryControlReachable(pane);
    int x = 0, y = 0;
    pane.GetViewStart(&x, &y);
    EXPECT_EQ(y, 0);
    ExpectRightColumnInside(*frame, *probe);
}

// Sends the frame a change of scale, which fits it to the work area again.
void RefitToDisplay(MainFrame& frame) {
    wxDPIChangedEvent event(wxSize(96, 96), wxSize(96, 96));
    event.SetEventObject(&frame);
    frame.ProcessWindowEvent(event);
    wxTheApp->ProcessPendingEvents();
}

// Whether a hotkey field shares its line with its Set and Clear buttons, rather than lying
// above them.
bool OnOneLine(MainFrame& frame, MainFrameProbe& probe, int command) {
    const wxRect field = probe.HotkeyField(command).GetRect();
    const wxRect set = frame.FindWindow(HOTKEY_SET_ID_BASE + command)->GetRect();
    const wxRect clear = frame.FindWindow(HOTKEY_CLEAR_ID_BASE + command)->GetRect();
    const int middle = field.y + field.height / 2;
    return set.y <= middle && middle <= set.GetBottom() && field.GetRight() < set.x &&
           set.GetRight() < clear.x;
}

TEST_F(FrameLayoutTest, WhereTheColumnIsTooTallEachHotkeyRowTakesOneLine) {
    workArea = wxRect(0, 0, 1920, 1040);
    Open();
    wxScrolledWindow& pane = probe->LeftPane();
    const int tallRows = RowsHeight(pane);
    struct Case {
        const char* what;
        int height; // of the work area
        bool oneLine;
        bool scrolls;
    };
    const Case cases[] = {
        {"1920 x 1080 less a task bar", frame->FromDIP(1040), false, false},
        {"a pixel short of the rows", tallRows - 1, true, false},
        {"1366 x 768 less a task bar and a title bar", frame->FromDIP(698), true, false},
        // One-line rows would only narrow the table there.
        {"far too short even so", frame->FromDIP(500), false, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        workArea = wxRect(0, 0, frame->FromDIP(1366), c.height);
        RefitToDisplay(*frame);
        for (int command = CMD_RECORD; command <= CMD_CHECKPOINT; ++command) {
            EXPECT_EQ(OnOneLine(*frame, *probe, command), c.oneLine) << "command " << command;
        }
        EXPECT_EQ(RowsHeight(pane) > pane.GetClientSize().y, c.scrolls);
        ExpectEveryControlReachable(pane);
        ExpectRightColumnInside(*frame, *probe);
    }
}

TEST_F(FrameLayoutTest, ShortWorkAreaGivesTheFrameItsHeightAndTheLeftColumnScrolls) {
    const wxRect areas[] = {
        {0, 40, 1366, 500},  // a task bar at the top
        {200, 0, 1024, 320}, // far too short: most of the column is out of view
    };
    for (const wxRect& area : areas) {
        SCOPED_TRACE(testing::Message() << "work area of height " << area.height);
        workArea = area;
        Open();
        wxScrolledWindow& pane = probe->LeftPane();
        EXPECT_EQ(frame->GetSize(), wxSize(frame->FromDIP(kDipFrameSize.x), area.height));
        EXPECT_EQ(frame->GetWindowStyleFlag(), 0x20401C00);
        EXPECT_GT(RowsHeight(pane), pane.GetClientSize().y);
        EXPECT_EQ(pane.GetClientSize().y, frame->GetClientSize().y);
        // Room for the scroll bar beside the rows.
        EXPECT_GE(pane.GetClientSize().x, pane.GetSizer()->GetMinSize().x);
        ExpectEveryControlReachable(pane);
        ExpectRightColumnInside(*frame, *probe);
        Close();
    }
}

TEST_F(FrameLayoutTest, DpiChangeFitsTheFrameToTheWorkAreaAgain) {
    const wxRect tall(0, 0, 1920, 1040);
    const wxRect shortArea(0, 0, 1920, 600);
    workArea = tall;
    Open();
    wxScrolledWindow& pane = probe->LeftPane();
    const int rowsWidth = pane.GetSize().x;

    workArea = shortArea;
    RefitToDisplay(*frame);
    EXPECT_EQ(frame->GetSize(), wxSize(frame->FromDIP(kDipFrameSize.x), shortArea.height));
    EXPECT_GT(pane.GetSize().x, rowsWidth);
    ExpectEveryControlReachable(pane);

    workArea = tall;
    RefitToDisplay(*frame);
    EXPECT_EQ(frame->GetSize(), frame->FromDIP(kDipFrameSize));
    // No room kept for the scroll bar that went.
    EXPECT_EQ(pane.GetSize().x, pane.GetSizer()->GetMinSize().x);
    EXPECT_LE(RowsHeight(pane), pane.GetClientSize().y);
}

TEST_F(FrameLayoutTest, FrameFitsTheWorkAreaOfItsDisplay) {
    Open();
    const wxRect area = DisplayWorkArea(*frame);
    const wxSize dips = frame->FromDIP(kDipFrameSize);
    RecordProperty("work_area", std::to_string(area.width) + "x" + std::to_string(area.height));
    EXPECT_EQ(frame->GetSize(), wxSize(dips.x, std::min(dips.y, area.height)));
    ExpectEveryControlReachable(probe->LeftPane());
    ExpectRightColumnInside(*frame, *probe);
}

} // namespace
