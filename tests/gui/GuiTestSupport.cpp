#include "tests/gui/GuiTestSupport.h"

#include "app/ActionTable.h"
#include "storage/Storage.h"

#include <wx/app.h>
#include <wx/button.h>

#include <cstdlib>
#include <fstream>
#include <sstream>
#include <utility>

const char* const kDefaultProfileJson = R"({
    "hotkeys": {
        "loop": {
            "mods": 0,
            "vk": 0
        },
        "pause": {
            "mods": 0,
            "vk": 0
        },
        "play": {
            "mods": 0,
            "vk": 120
        },
        "record": {
            "mods": 0,
            "vk": 0
        },
        "restart": {
            "mods": 0,
            "vk": 0
        },
        "stop": {
            "mods": 0,
            "vk": 121
        }
    },
    "loop": false
})";

const char* const kEmptyFirstSequenceJson = R"({
    "actions": [],
    "name": "Sequence 1"
})";

void ScriptedDialogs::RunWhileOpen() {
    if (const std::function<void()> run = std::exchange(whileNextOpen, nullptr)) {
        run();
    }
}

void ScriptedDialogs::ShowMessage(const wxString& message, const wxString& caption) {
    messages.push_back({message.utf8_string(), caption.utf8_string()});
    RunWhileOpen();
}

bool ScriptedDialogs::ShowMessageWithCheckBox(const wxString& message, const wxString& caption,
                                              const wxString& checkBoxLabel) {
    checkBoxMessages.push_back({message.utf8_string(), caption.utf8_string()});
    checkBoxLabels.push_back(checkBoxLabel.utf8_string());
    if (checkBoxes.empty()) {
        ADD_FAILURE() << "unexpected message with a check box: " << caption.utf8_string();
        return false;
    }
    const bool ticked = checkBoxes.front();
    checkBoxes.pop_front();
    return ticked;
}

bool ScriptedDialogs::ConfirmDelete(const wxString& question, const wxString& caption) {
    noByDefault.push_back(question.utf8_string());
    return Confirm(question, caption);
}

bool ScriptedDialogs::Confirm(const wxString& question, const wxString& caption) {
    questions.push_back(question.utf8_string());
    questionCaptions.push_back(caption.utf8_string());
    RunWhileOpen();
    if (confirmations.empty()) {
        ADD_FAILURE() << "unexpected confirmation: " << question.utf8_string();
        return false;
    }
    const bool yes = confirmations.front();
    confirmations.pop_front();
    return yes;
}

std::optional<wxString> ScriptedDialogs::AskText(wxWindow*, const wxString& prompt,
                                                 const wxString& caption,
                                                 const wxString& initialText) {
    prompts.push_back({prompt.utf8_string(), caption.utf8_string(), initialText.utf8_string()});
    RunWhileOpen();
    if (answers.empty()) {
        ADD_FAILURE() << "unexpected dialog: " << caption.utf8_string();
        return std::nullopt;
    }
    const std::optional<std::string> answer = answers.front();
    answers.pop_front();
    if (!answer) {
        return std::nullopt;
    }
    return wxString::FromUTF8(*answer);
}

std::optional<wxString> ScriptedDialogs::AskName(wxWindow* parent, const wxString& prompt,
                                                 const wxString& caption,
                                                 const wxString& initialText,
                                                 const NameCheck& check) {
    std::optional<wxString> typed = AskText(parent, prompt, caption, initialText);
    while (typed) {
        const wxString refusal = check(*typed);
        if (refusal.empty()) {
            return typed;
        }
        nameRefusals.push_back(refusal.utf8_string());
        if (answers.empty()) {
            return std::nullopt;
        }
        typed = answers.front() ? std::optional<wxString>(wxString::FromUTF8(*answers.front()))
                                : std::nullopt;
        answers.pop_front();
    }
    return std::nullopt;
}

std::optional<WaitSettings> ScriptedDialogs::EditWait(wxWindow*, const MouseAction& wait,
                                                      const wxString& caption) {
    waits.push_back(wait);
    waitCaptions.push_back(caption.utf8_string());
    RunWhileOpen();
    if (waitAnswers.empty()) {
        ADD_FAILURE() << "unexpected wait dialog: " << caption.utf8_string();
        return std::nullopt;
    }
    const WaitChange change = waitAnswers.front();
    waitAnswers.pop_front();
    if (!change) {
        return std::nullopt;
    }
    WaitSettings settings = SettingsOf(wait);
    change(settings);
    return settings;
}

void ClickOk(wxDialog& dialog) {
    wxWindow* ok = dialog.FindWindow(wxID_OK);
    ASSERT_NE(ok, nullptr);
    wxCommandEvent click(wxEVT_BUTTON, wxID_OK);
    click.SetEventObject(ok);
    ok->GetEventHandler()->ProcessEvent(click);
}

wxTextCtrl& MainFrameProbe::HotkeyField(int slot) const {
    return frame.HotkeyField(slot);
}

int MainFrameProbe::PlayedRow() const {
    return frame.actionModel->CurrentRow();
}

std::vector<std::string> Entries(const wxChoice& choice) {
    std::vector<std::string> entries;
    for (unsigned i = 0; i < choice.GetCount(); ++i) {
        entries.push_back(choice.GetString(i).utf8_string());
    }
    return entries;
}

std::string Selection(const wxChoice& choice) {
    const int index = choice.GetSelection();
    return index == wxNOT_FOUND ? std::string() : choice.GetString(index).utf8_string();
}

std::vector<std::vector<std::string>> TableRows(const wxDataViewCtrl& table) {
    const auto* model = static_cast<const wxDataViewVirtualListModel*>(table.GetModel());
    std::vector<std::vector<std::string>> rows;
    for (unsigned row = 0; row < model->GetCount(); ++row) {
        std::vector<std::string> cells;
        for (unsigned column = 0; column < table.GetColumnCount(); ++column) {
            wxVariant value;
            model->GetValueByRow(value, row, column);
            if (value.GetType() == "wxDataViewIconText") {
                wxDataViewIconText iconText;
                iconText << value;
                cells.push_back(iconText.GetText().utf8_string());
            } else {
                cells.push_back(value.GetString().utf8_string());
            }
        }
        rows.push_back(cells);
    }
    return rows;
}

void MainFrameTest::SetUp() {
    char pattern[] = "/tmp/tapwright-gui-XXXXXX";
    ASSERT_NE(mkdtemp(pattern), nullptr);
    roaming = pattern;
    setenv("XDG_CONFIG_HOME", pattern, 1);
}

void MainFrameTest::TearDown() {
    InjectFsyncFault(FsyncFault::None);
    Close();
    std::error_code ignored;
    std::filesystem::permissions(roaming, std::filesystem::perms::owner_all,
                                 std::filesystem::perm_options::add, ignored);
    std::filesystem::remove_all(roaming, ignored);
}

MainFrame& MainFrameTest::Open(platform::Services* system) {
    frame =
        new MainFrame(system != nullptr ? *system : os, dialogs, [this](const wxWindow& window) {
            return workArea ? *workArea : DisplayWorkArea(window);
        });
    probe.emplace(MainFrameProbe{*frame});
    return *frame;
}

void MainFrameTest::Close() {
    probe.reset();
    delete frame;
    frame = nullptr;
}

void MainFrameTest::ForgetClosedWindow() {
    wxTheApp->ProcessIdle();
    frame = nullptr;
}

std::size_t MainFrameTest::StoredActionCount() {
    ClickSequence stored;
    EXPECT_TRUE(Storage::LoadSequence("Default", "Sequence 1", stored));
    return stored.actions.size();
}

void MainFrameTest::Click(wxWindow& button) {
    // The toolkit flips a toggle before it tells of the click.
    auto* toggle = dynamic_cast<wxToggleButton*>(&button);
    if (toggle != nullptr) {
        toggle->SetValue(!toggle->GetValue());
    }
    wxCommandEvent event(toggle != nullptr ? wxEVT_TOGGLEBUTTON : wxEVT_BUTTON, button.GetId());
    event.SetEventObject(&button);
    if (toggle != nullptr) {
        event.SetInt(toggle->GetValue());
    }
    button.ProcessWindowEvent(event);
}

const std::vector<MainFrameTest::Command>& MainFrameTest::WatchCommands() {
    frame->Bind(
        wxEVT_BUTTON,
        [this](wxCommandEvent& event) {
            commands.push_back({event.GetId(), event.GetEventObject()});
            event.Skip();
        },
        CMD_RECORD, CMD_LOOP);
    return commands;
}

void MainFrameTest::ClickCommand(int id) {
    wxWindow* button = frame->FindWindow(id);
    ASSERT_NE(button, nullptr) << "no control with id " << id;
    Click(*button);
}

void MainFrameTest::PressTableKey(int keyCode, bool ctrl) {
    wxKeyEvent event(wxEVT_CHAR_HOOK);
    event.m_keyCode = keyCode;
    event.SetControlDown(ctrl);
    event.SetEventObject(&probe->Table());
    probe->Table().ProcessWindowEvent(event);
}

void MainFrameTest::ToggleLoop() {
    Click(probe->LoopToggle());
}

void MainFrameTest::Tick(wxCheckBox& box) {
    box.SetValue(!box.GetValue());
    wxCommandEvent event(wxEVT_CHECKBOX, box.GetId());
    event.SetEventObject(&box);
    event.SetInt(box.GetValue());
    box.ProcessWindowEvent(event);
}

void MainFrameTest::Enter(wxSpinCtrl& spin, int value) {
    spin.SetValue(value);
    wxSpinEvent event(wxEVT_SPINCTRL, spin.GetId());
    event.SetEventObject(&spin);
    event.SetPosition(spin.GetValue());
    spin.ProcessWindowEvent(event);
}

void MainFrameTest::Select(wxChoice& choice, const std::string& entry) {
    const int index = choice.FindString(wxString::FromUTF8(entry), true);
    ASSERT_NE(index, wxNOT_FOUND) << "no entry " << entry;
    choice.SetSelection(index);
    wxCommandEvent event(wxEVT_CHOICE, choice.GetId());
    event.SetEventObject(&choice);
    event.SetInt(index);
    event.SetString(choice.GetString(index));
    choice.ProcessWindowEvent(event);
}

bool MainFrameTest::PressKey(int keyCode, bool ctrl, bool alt, bool shift) {
    wxKeyEvent event(wxEVT_CHAR_HOOK);
    event.m_keyCode = keyCode;
    event.SetControlDown(ctrl);
    event.SetAltDown(alt);
    event.SetShiftDown(shift);
    event.SetEventObject(frame);
    frame->ProcessWindowEvent(event);
    return event.GetSkipped();
}

void MainFrameTest::PickTarget(const std::string& processName, const std::string& title) {
    fake::Window window = fake::TopLevelWindow(kTargetOrigin, 640, 480);
    window.processName = processName;
    window.title = title;
    os.SetWindow(kTarget, window);
    wxWindow* pick = wxWindow::FindWindowByLabel("[ PICK WINDOW ]", frame);
    ASSERT_NE(pick, nullptr);
    Click(*pick);
    MouseAt(platform::WM_LBUTTONDOWN, 10, 10);
    MouseAt(platform::WM_LBUTTONUP, 10, 10);
}

void MainFrameTest::MouseAt(std::uint32_t message, int x, int y) {
    os.SendMouseEvent(message, platform::Point{kTargetOrigin.x + x, kTargetOrigin.y + y});
}

std::filesystem::path MainFrameTest::ProfileDir(const std::string& profile) const {
    return roaming / "TapwrightWx" / "Profiles" / std::filesystem::u8path(profile);
}

std::filesystem::path MainFrameTest::SequenceFile(const std::string& profile,
                                                  const std::string& file) const {
    return ProfileDir(profile) / "sequences" / std::filesystem::u8path(file + ".json");
}

std::string MainFrameTest::ReadFile(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    std::ostringstream content;
    content << in.rdbuf();
    return content.str();
}
