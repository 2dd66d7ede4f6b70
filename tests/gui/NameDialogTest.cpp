#include "app/NameDialog.h"
#include "tests/gui/GuiTestSupport.h"

#include <gtest/gtest.h>
#include <wx/button.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>

namespace {

wxString NoSlash(const wxString& name) {
    return name.Contains("/") ? wxString("'/' cannot be used in a name") : wxString();
}

// The dialog as a person meets it: OK on a refused name leaves it open, the reason shown under
// the field within the dialog and the typed name kept; a corrected name closes it.
TEST(NameDialogTest, ARefusedNameStaysWithItsReasonUntilCorrected) {
    NameDialog dialog(nullptr, "Enter new profile name:", "New Profile", "Default", NoSlash);
    dialog.Show();
    EXPECT_EQ(dialog.GetTitle(), "New Profile");
    EXPECT_EQ(dialog.Value(), "Default");
    EXPECT_EQ(dialog.ReasonLabel().GetLabelText(), "");

    dialog.Field().ChangeValue("Login/Logout");
    ClickOk(dialog);
    EXPECT_TRUE(dialog.IsShown());
    EXPECT_EQ(dialog.Value(), "Login/Logout");
    EXPECT_EQ(dialog.ReasonLabel().GetLabelText(), "'/' cannot be used in a name");
    const wxRect field = dialog.Field().GetRect();
    const wxRect reason = dialog.ReasonLabel().GetRect();
    EXPECT_GE(reason.GetTop(), field.GetBottom());
    EXPECT_LE(reason.GetBottom(), dialog.GetClientSize().GetHeight());
    EXPECT_GE(reason.GetWidth(), dialog.ReasonLabel().GetBestSize().GetWidth());

    dialog.Field().ChangeValue("Login - Logout");
    ClickOk(dialog);
    EXPECT_FALSE(dialog.IsShown());
    EXPECT_EQ(dialog.Value(), "Login - Logout");
}

// A reason with an ampersand, as a name may have, shows it rather than taking it for a mnemonic.
TEST(NameDialogTest, TheReasonShowsItsTextAsItIs) {
    NameDialog dialog(
        nullptr, "Rename sequence:", "Rename", "Login & Logout",
        [](const wxString& name) { return "There is already one named '" + name + "'."; });
    dialog.Show();
    ClickOk(dialog);
    EXPECT_TRUE(dialog.IsShown());
    EXPECT_EQ(dialog.ReasonLabel().GetLabelText(), "There is already one named 'Login & Logout'.");
}

} // namespace
