#include "app/WaitDialog.h"
#include "tests/gui/GuiTestSupport.h"

#include <gtest/gtest.h>
#include <wx/choice.h>
#include <wx/clrpicker.h>
#include <wx/statbmp.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>

namespace {

// The dialog as a person meets it: a value out of its range leaves it open with the reason
// under the fields, and the values in range are what OK gives.
TEST(WaitDialogTest, RefusesValuesOutOfRangeUntilCorrected) {
    MouseAction wait = NewImageWait({3, 4}, Pixels{2, 1, {255, 0, 0, 0, 0, 255}});
    WaitDialog dialog(nullptr, wait, "Wait for image");
    dialog.Show();
    EXPECT_EQ(dialog.GetTitle(), "Wait for image");
    EXPECT_EQ(dialog.ColourPicker(), nullptr);
    ASSERT_NE(dialog.ShiftField(), nullptr);
    EXPECT_EQ(dialog.ToleranceField().GetValue(), "16");
    EXPECT_EQ(dialog.TimeoutField().GetValue(), "10000");
    EXPECT_EQ(dialog.ShiftField()->GetValue(), "0");
    EXPECT_EQ(dialog.OutcomeChoice().GetStringSelection(), "End the playback");
    // The picture, each pixel enlarged alike, in its frame.
    const wxBitmap preview = dialog.Preview().GetBitmap();
    ASSERT_TRUE(preview.IsOk());
    EXPECT_EQ(preview.GetWidth(), dialog.FromDIP(98));
    EXPECT_EQ(preview.GetHeight(), dialog.FromDIP(98) / 2 + 1);

    const struct {
        wxTextCtrl* field;
        const char* text;
        const char* reason;
    } refused[] = {
        {&dialog.ToleranceField(), "256", "Tolerance must be a whole number from 0 to 255."},
        {&dialog.ToleranceField(), "-1", "Tolerance must be a whole number from 0 to 255."},
        {&dialog.TimeoutField(), "99",
         "Time-out must be a whole number of milliseconds from 100 to 3600000."},
        {&dialog.TimeoutField(), "3600001",
         "Time-out must be a whole number of milliseconds from 100 to 3600000."},
        {&dialog.TimeoutField(), "1.5",
         "Time-out must be a whole number of milliseconds from 100 to 3600000."},
        {dialog.ShiftField(), "33", "Shift must be a whole number of pixels from 0 to 32."},
    };
    for (const auto& r : refused) {
        SCOPED_TRACE(r.text);
        const wxString kept = r.field->GetValue();
        r.field->ChangeValue(r.text);
        ClickOk(dialog);
        EXPECT_TRUE(dialog.IsShown());
        // Wrapped to the dialog's width.
        wxString reason = dialog.ReasonLabel().GetLabelText();
        reason.Replace("\n", " ");
        EXPECT_EQ(reason, r.reason);
        EXPECT_LE(dialog.ReasonLabel().GetRect().GetBottom(), dialog.GetClientSize().GetHeight());
        r.field->ChangeValue(kept);
    }

    dialog.ToleranceField().ChangeValue(" 0 ");
    dialog.TimeoutField().ChangeValue("3600000");
    dialog.ShiftField()->ChangeValue("32");
    dialog.OutcomeChoice().SetSelection(1);
    ClickOk(dialog);
    EXPECT_FALSE(dialog.IsShown());
    EXPECT_EQ(dialog.Settings(), (WaitSettings{0, 0, 3600000, 32, true}));
}

TEST(WaitDialogTest, AColourWaitSetsItsColourAndShowsIt) {
    WaitDialog dialog(nullptr, NewColourWait({1, 2}, 0x20C040), "Wait for colour");
    dialog.Show();
    EXPECT_EQ(dialog.ShiftField(), nullptr);
    ASSERT_NE(dialog.ColourPicker(), nullptr);
    EXPECT_EQ(dialog.ColourPicker()->GetColour(), wxColour(0x20, 0xC0, 0x40));
    EXPECT_EQ(dialog.ToleranceField().GetValue(), "24");
    const auto centre = [&dialog] {
        const wxImage image = dialog.Preview().GetBitmap().ConvertToImage();
        return wxColour(image.GetRed(image.GetWidth() / 2, image.GetHeight() / 2),
                        image.GetGreen(image.GetWidth() / 2, image.GetHeight() / 2),
                        image.GetBlue(image.GetWidth() / 2, image.GetHeight() / 2));
    };
    EXPECT_EQ(centre(), wxColour(0x20, 0xC0, 0x40));

    dialog.ColourPicker()->SetColour(wxColour(0x11, 0x22, 0x33));
    wxColourPickerEvent changed(dialog.ColourPicker(), dialog.ColourPicker()->GetId(),
                                dialog.ColourPicker()->GetColour());
    dialog.ColourPicker()->GetEventHandler()->ProcessEvent(changed);
    EXPECT_EQ(centre(), wxColour(0x11, 0x22, 0x33));
    ClickOk(dialog);
    EXPECT_FALSE(dialog.IsShown());
    EXPECT_EQ(dialog.Settings(), (WaitSettings{0x112233, 24, 10000, 0, false}));
}

} // namespace
