// The window in German, its longest language, and in Japanese, from the catalogues the build
// makes: its texts and messages translated, every text whole in its control, every control
// inside the frame. Also run with GDK_SCALE=2 (tests/gui/CMakeLists.txt).

#include "app/Translations.h"
#include "model/Translation.h"
#include "tests/gui/GuiTestSupport.h"

#include <wx/anybutton.h>
#include <wx/app.h>
#include <wx/checkbox.h>
#include <wx/dataview.h>
#include <wx/dcclient.h>
#include <wx/statbox.h>
#include <wx/stattext.h>
#include <wx/translation.h>

#include <algorithm>
#include <string>
#include <vector>

namespace {

int TableNeeds(const wxDataViewCtrl& table);

class TranslatedWindowTest : public MainFrameTest {
protected:
    void UseLanguage(const std::string& language) {
        wxFileTranslationsLoader::AddCatalogLookupPathPrefix(TAPWRIGHT_LOCALE_DIR);
        UseTranslations(language);
    }

    // What the English window's table needs, measured as the translated one's.
    int EnglishTableNeeds(platform::Services* system) {
        Open(system);
        ShowAsTheProgramDoes();
        const int needs = TableNeeds(probe->Table());
        Close();
        return needs;
    }

    // The toolkit measures the texts in their final fonts once the window is on the screen.
    void ShowAsTheProgramDoes() {
        frame->Show();
        const wxSize shown = probe->LeftPane().GetSize();
        RunEventsUntil([&] { return probe->LeftPane().GetSize() != shown; });
    }

    // English again for the tests that follow.
    void TearDown() override {
        MainFrameTest::TearDown();
        wxTranslations::Set(nullptr);
        SetTranslators(nullptr, nullptr);
    }
};

std::string Describe(const wxWindow& control) {
    return wxString(control.GetClassInfo()->GetClassName()).utf8_string() + " '" +
           control.GetLabel().utf8_string() + "'";
}

void CollectControls(wxWindow& parent, std::vector<wxWindow*>& controls) {
    for (wxWindow* child : parent.GetChildren()) {
        if (child->IsShown()) {
            controls.push_back(child);
            CollectControls(*child, controls);
        }
    }
}

// The width a control needs to show its whole label, 0 where it may cut the label short: a
// button's edges, or a check box's box and gap, beside the text's widest line.
int LabelRoom(wxWindow& control) {
    int edges = 0;
    if (dynamic_cast<wxCheckBox*>(&control) != nullptr) {
        edges = control.FromDIP(18);
    } else if (dynamic_cast<wxAnyButton*>(&control) != nullptr) {
        edges = control.FromDIP(8);
    } else if (dynamic_cast<wxStaticText*>(&control) == nullptr ||
               control.HasFlag(wxST_ELLIPSIZE_END)) {
        return 0;
    }
    wxClientDC dc(&control);
    dc.SetFont(control.GetFont());
    return dc.GetMultiLineTextExtent(control.GetLabel()).x + edges;
}

// The width the table's columns take side by side. GTK stretches the last one over what the
// others leave: it needs room for its header and a long delay.
int TableNeeds(const wxDataViewCtrl& table) {
    const unsigned last = table.GetColumnCount() - 1;
    int columns = 0;
    for (unsigned column = 0; column < last; ++column) {
        columns += table.GetColumn(column)->GetWidth();
    }
    const int delay = std::max(table.GetTextExtent(table.GetColumn(last)->GetTitle()).x,
                               table.GetTextExtent("9999999").x);
    return columns + delay + table.FromDIP(8);
}

// Every button, check box and label as wide as its label needs, but the labels that cut their
// text short with an ellipsis on purpose; every control of the right column inside the frame;
// the table's columns side by side in the table without scrolling sideways, or at least no
// wider than in English.
void ExpectTextsWhole(MainFrame& frame, MainFrameProbe& probe, int englishTableNeeds) {
    std::vector<wxWindow*> controls;
    CollectControls(frame, controls);
    ASSERT_GE(controls.size(), 40u);
    const wxRect client(frame.GetClientSize());
    for (wxWindow* control : controls) {
        SCOPED_TRACE(Describe(*control));
        EXPECT_GE(control->GetSize().x, LabelRoom(*control));
        const bool inLeftColumn =
            control == &probe.LeftPane() || probe.LeftPane().IsDescendant(control);
        if (!inLeftColumn && dynamic_cast<wxStaticBox*>(control) == nullptr) {
            const wxRect rect(frame.ScreenToClient(control->GetScreenPosition()),
                              control->GetSize());
            EXPECT_TRUE(client.Contains(rect))
                << rect.x << "," << rect.y << " " << rect.width << "x" << rect.height;
        }
    }
    const wxDataViewCtrl& table = probe.Table();
    EXPECT_LE(TableNeeds(table), std::max(table.GetClientSize().x, englishTableNeeds));
}

// On the real system, whose key names size the table's X column.
TEST_F(TranslatedWindowTest, GermanWindowShowsItsTextsWhole) {
    const int english = EnglishTableNeeds(&platform::System());
    UseLanguage("de");
    Open(&platform::System());
    ShowAsTheProgramDoes();
    EXPECT_EQ(probe->PickButton().GetLabel(), wxString::FromUTF8(u8"[ ZIEL WÄHLEN ]"));
    EXPECT_EQ(probe->RecordToggle().GetLabel(), "[ AUFNEHMEN ]");
    EXPECT_EQ(probe->LoopStatus().GetLabel(), "Schleife: Aus");
    EXPECT_EQ(probe->TargetLabel().GetLabel(), "Ziel: (keines)");
    EXPECT_EQ(probe->Table().GetColumn(4)->GetTitle(), "Verz.");
    // wxWidgets' own catalogue, for its dialogs.
    EXPECT_EQ(wxGetTranslation("Cancel"), "Abbrechen");
    // Where the frame is short, each hotkey row takes one line, and the left column is at its
    // widest.
    workArea = wxRect(0, 0, frame->FromDIP(1366), frame->FromDIP(698));
    wxDPIChangedEvent refit(wxSize(96, 96), wxSize(96, 96));
    refit.SetEventObject(frame);
    frame->ProcessWindowEvent(refit);
    wxTheApp->ProcessPendingEvents();
    ExpectTextsWhole(*frame, *probe, english);
    // A hotkey named as German keyboards name its keys.
    Click(*frame->FindWindow(HOTKEY_SET_ID_BASE + CMD_RESTART));
    EXPECT_EQ(probe->HotkeyField(CMD_RESTART).GetValue(), wxString::FromUTF8(u8"Taste drücken..."));
    PressKey(WXK_F5, true, false, true);
    EXPECT_EQ(probe->HotkeyField(CMD_RESTART).GetValue(), "Strg + Umschalt + F5");
    ClickCommand(CMD_PLAY);
    const ScriptedDialogs::Message noTarget{
        u8"Nichts abzuspielen: 'Sequence 1' hat noch keine Aktionen. Drücken Sie zuerst "
        u8"[ AUFNEHMEN ].",
        "Abspielen"};
    EXPECT_EQ(dialogs.messages, std::vector<ScriptedDialogs::Message>{noTarget});
    ExpectTextsWhole(*frame, *probe, english);
}

TEST_F(TranslatedWindowTest, JapaneseWindowShowsItsTextsWhole) {
    const int english = EnglishTableNeeds(nullptr);
    UseLanguage("ja");
    Open();
    ShowAsTheProgramDoes();
    EXPECT_EQ(probe->PickButton().GetLabel(), wxString::FromUTF8(u8"[ ウィンドウ選択 ]"));
    EXPECT_EQ(probe->LoopStatus().GetLabel(), wxString::FromUTF8(u8"ループ: オフ"));
    ClickCommand(CMD_RECORD);
    const ScriptedDialogs::Message noTarget{u8"先に対象ウィンドウを選んでください。", u8"対象なし"};
    EXPECT_EQ(dialogs.messages, std::vector<ScriptedDialogs::Message>{noTarget});
    // The status line, built outside the toolkit through the session's translator.
    Click(probe->PickButton());
    EXPECT_EQ(probe->Status().GetLabel(),
              wxString::FromUTF8(u8"記録するウィンドウをクリックしてください… (Esc で取り消し)"));
    ExpectTextsWhole(*frame, *probe, english);
}

} // namespace
