// "Show points": the marks of the selected rows, or of the whole sequence, over the picked
// target while nothing runs; off at every start, and never written to a file. The picture the
// marks are drawn into: clear but for them.

#include "tests/gui/GuiTestSupport.h"

#include "app/PointsPicture.h"

#include <wx/dataview.h>

namespace {

using platform::WM_LBUTTONDOWN;
using platform::WM_LBUTTONUP;
using platform::WM_MOUSEMOVE;

// Where the recording moves and presses, in client coordinates.
constexpr platform::Point kMoved{300, 260};
constexpr platform::Point kPressed{100, 80};

class ShowPointsTest : public MainFrameTest {
protected:
    void RecordMoveAndPress() {
        ClickCommand(CMD_RECORD);
        os.Advance(fake::Ms(20));
        MouseAt(WM_MOUSEMOVE, kMoved.x, kMoved.y);
        os.Advance(fake::Ms(20));
        MouseAt(WM_MOUSEMOVE, kMoved.x + 40, kMoved.y);
        for (const std::uint32_t message : {WM_LBUTTONDOWN, WM_LBUTTONUP}) {
            os.Advance(fake::Ms(20));
            MouseAt(message, kPressed.x, kPressed.y);
        }
        ClickCommand(CMD_RECORD);
    }

    // The selection as a click in the table makes it.
    void SelectRow(unsigned row) {
        wxDataViewCtrl& table = probe->Table();
        const auto& model = *static_cast<const wxDataViewVirtualListModel*>(table.GetModel());
        table.SetSelections(wxDataViewItemArray(1, model.GetItem(row)));
        wxDataViewEvent event(wxEVT_DATAVIEW_SELECTION_CHANGED, &table, model.GetItem(row));
        table.ProcessWindowEvent(event);
    }

    // A file's bytes, "" for none.
    static std::string Bytes(const std::filesystem::path& file) {
        return std::filesystem::exists(file) ? ReadFile(file) : "";
    }

    // How opaque the shown picture is at a client point; -1 while nothing is shown.
    int AlphaAt(platform::Point client) const {
        const auto shown = os.OverlayShown();
        if (!shown) {
            return -1;
        }
        const platform::RgbaPicture& picture = shown->picture;
        return picture
            .rgba[(static_cast<std::size_t>(client.y) * picture.width + client.x) * 4 + 3];
    }
};

TEST_F(ShowPointsTest, OffAtStartThenMarksTheWholeSequenceOverTheTarget) {
    Open();
    PickTarget();
    RecordMoveAndPress();
    const std::string settings = ReadFile(ProfileDir("Default") / "profile.json");
    const std::string config = Bytes(Roaming() / "TapwrightWx" / "config.json");
    EXPECT_EQ(probe->ShowPointsBox().GetLabel(), "Show points");
    EXPECT_FALSE(probe->ShowPointsBox().GetValue());
    EXPECT_FALSE(os.OverlayShown());

    Tick(probe->ShowPointsBox());
    const auto shown = os.OverlayShown();
    ASSERT_TRUE(shown);
    EXPECT_EQ(shown->window, kTarget);
    EXPECT_EQ(shown->picture.width, 640);
    EXPECT_EQ(shown->picture.height, 480);
    EXPECT_EQ(AlphaAt(kPressed), 255) << "the press's circle";
    EXPECT_EQ(AlphaAt({kMoved.x + 20, kMoved.y}), 255) << "the path of the moves";
    EXPECT_EQ(AlphaAt({600, 20}), 0) << "nothing recorded there";

    Tick(probe->ShowPointsBox());
    EXPECT_FALSE(os.OverlayShown());
    EXPECT_EQ(ReadFile(ProfileDir("Default") / "profile.json"), settings);
    EXPECT_EQ(Bytes(Roaming() / "TapwrightWx" / "config.json"), config);
}

TEST_F(ShowPointsTest, FollowsTheSelectionAndHidesWhileRecording) {
    Open();
    PickTarget();
    RecordMoveAndPress();
    Tick(probe->ShowPointsBox());

    SelectRow(0);
    EXPECT_EQ(AlphaAt(kPressed), 0) << "the press is not selected";
    SelectRow(2);
    EXPECT_EQ(AlphaAt(kPressed), 255);
    EXPECT_EQ(AlphaAt({kMoved.x + 20, kMoved.y}), 0) << "the moves are not selected";

    ClickCommand(CMD_RECORD);
    EXPECT_FALSE(os.OverlayShown());
    ClickCommand(CMD_RECORD);
    EXPECT_TRUE(os.OverlayShown());
}

std::uint8_t AlphaOf(const platform::RgbaPicture& picture, int x, int y) {
    return picture.rgba[(static_cast<std::size_t>(y) * picture.width + x) * 4 + 3];
}

TEST(PointsPicture, OpacityAndColourComeFromTheTwoBackgrounds) {
    struct Case {
        const char* what;
        unsigned char onBlack[3], onWhite[3];
        std::uint8_t rgba[4];
    };
    const Case cases[] = {
        {"opaque red", {220, 40, 40}, {220, 40, 40}, {220, 40, 40, 255}},
        {"opaque black", {0, 0, 0}, {0, 0, 0}, {0, 0, 0, 255}},
        {"clear", {0, 0, 0}, {255, 255, 255}, {0, 0, 0, 0}},
        {"half white", {128, 128, 128}, {255, 255, 255}, {255, 255, 255, 128}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        wxImage onBlack(1, 1);
        wxImage onWhite(1, 1);
        onBlack.SetRGB(0, 0, c.onBlack[0], c.onBlack[1], c.onBlack[2]);
        onWhite.SetRGB(0, 0, c.onWhite[0], c.onWhite[1], c.onWhite[2]);
        const platform::RgbaPicture picture = PictureFromBackgrounds(onBlack, onWhite);
        EXPECT_EQ(picture.rgba, std::vector<std::uint8_t>(c.rgba, c.rgba + 4));
    }
}

// Each mark covers its point, or frames it, and leaves the rest of the picture clear.
TEST(PointsPicture, EachKindOfMarkIsDrawnAtItsPoint) {
    Mark press;
    press.at = {30, 30};
    Mark wheel;
    wheel.kind = MarkKind::Wheel;
    wheel.at = {100, 30};
    wheel.dy = 1;
    Mark wait;
    wait.kind = MarkKind::Wait;
    wait.at = {30, 100};
    wait.width = 20;
    wait.height = 20;
    Mark path;
    path.kind = MarkKind::Path;
    path.at = {100, 100};
    path.path = {{100, 100}, {140, 100}};
    const platform::RgbaPicture picture =
        DrawPointMarks({press, wheel, wait, path}, wxSize(160, 140));
    ASSERT_EQ(picture.width, 160);
    ASSERT_EQ(picture.height, 140);
    EXPECT_EQ(AlphaOf(picture, 30 + 7, 30), 255) << "the press's circle";
    EXPECT_EQ(AlphaOf(picture, 100, 30 + 10), 255) << "the arrow down";
    EXPECT_EQ(AlphaOf(picture, 100, 30 - 10), 0) << "nothing above the wheel's point";
    EXPECT_EQ(AlphaOf(picture, 30 - 3, 110), 255) << "the wait's frame";
    EXPECT_EQ(AlphaOf(picture, 40, 110), 0) << "inside the frame, the patch waited for";
    EXPECT_EQ(AlphaOf(picture, 120, 100), 255) << "the path";
    EXPECT_EQ(AlphaOf(picture, 150, 5), 0) << "nowhere near a mark";
}

} // namespace
