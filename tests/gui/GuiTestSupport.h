#pragma once

// The real main window, built in-process on the X display of the environment, with a fake
// operating system, scripted dialogs and a roaming folder of its own for every test.

#include "app/Dialogs.h"
#include "app/MainFrame.h"
#include "app/TrayIcon.h"
#include "tests/fake/FakeServices.h"

#include <gtest/gtest.h>
#include <wx/button.h>
#include <wx/checkbox.h>
#include <wx/choice.h>
#include <wx/dataview.h>
#include <wx/dialog.h>
#include <wx/evtloop.h>
#include <wx/scrolwin.h>
#include <wx/spinctrl.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>
#include <wx/tglbtn.h>

#include <chrono>
#include <deque>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <vector>

// Answers the window's dialogs from a script and keeps what they showed.
class ScriptedDialogs : public Dialogs {
public:
    struct Message {
        std::string text;
        std::string caption;
        bool operator==(const Message& other) const {
            return text == other.text && caption == other.caption;
        }
    };
    struct Prompt {
        std::string prompt;
        std::string caption;
        std::string initialText;
    };

    // The next text dialog is answered with this text, or cancelled with nullopt. A name dialog
    // that refuses the text takes the next answer as typed over it, and is cancelled once the
    // answers run out.
    void Answer(std::optional<std::string> text) { answers.push_back(std::move(text)); }
    // The next confirmation is answered Yes (true) or No.
    void Confirmation(bool yes) { confirmations.push_back(yes); }
    // The check box of the next message that has one is left ticked (true) or not.
    void CheckBox(bool ticked) { checkBoxes.push_back(ticked); }
    // The next wait dialog is confirmed with the settings it shows as `change` leaves them, or
    // cancelled with nullptr.
    using WaitChange = std::function<void(WaitSettings&)>;
    void AnswerWait(WaitChange change) { waitAnswers.push_back(std::move(change)); }

    std::vector<Message> messages;
    std::vector<Message> notifications;
    // Messages shown with a check box, and the check box's label.
    std::vector<Message> checkBoxMessages;
    std::vector<std::string> checkBoxLabels;
    std::vector<std::string> questions;
    std::vector<std::string> questionCaptions;
    // The questions asked with No as the default answer.
    std::vector<std::string> noByDefault;
    std::vector<Prompt> prompts;
    // The waits that wait dialogs showed, and their captions.
    std::vector<MouseAction> waits;
    std::vector<std::string> waitCaptions;
    // The reasons that name dialogs showed under their field, in order.
    std::vector<std::string> nameRefusals;
    // Runs once, while the next dialog of any kind is open.
    std::function<void()> whileNextOpen;

    void ShowMessage(const wxString& message, const wxString& caption) override;
    void Notify(const wxString& message, const wxString& title) override {
        notifications.push_back({message.utf8_string(), title.utf8_string()});
    }
    bool ShowMessageWithCheckBox(const wxString& message, const wxString& caption,
                                 const wxString& checkBoxLabel) override;
    bool Confirm(const wxString& question, const wxString& caption) override;
    bool ConfirmDelete(const wxString& question, const wxString& caption) override;
    std::optional<wxString> AskText(wxWindow* parent, const wxString& prompt,
                                    const wxString& caption, const wxString& initialText) override;
    std::optional<wxString> AskName(wxWindow* parent, const wxString& prompt,
                                    const wxString& caption, const wxString& initialText,
                                    const NameCheck& check) override;
    std::optional<WaitSettings> EditWait(wxWindow* parent, const MouseAction& wait,
                                         const wxString& caption) override;

private:
    void RunWhileOpen();

    std::deque<std::optional<std::string>> answers;
    std::deque<bool> confirmations;
    std::deque<bool> checkBoxes;
    std::deque<WaitChange> waitAnswers;
};

// Reaches the frame's state and controls, as a person sees them on the screen.
struct MainFrameProbe {
    MainFrame& frame;

    Session& GetSession() const { return frame.session; }
    const std::string& Profile() const { return frame.session.Profile(); }
    const std::string& SequenceName() const { return frame.session.SequenceName(); }
    const ProfileSettings& Settings() const { return frame.session.Settings(); }
    const ClickSequence& Sequence() const { return frame.session.Sequence(); }
    platform::WindowHandle Target() const { return frame.session.Target(); }
    const Recorder& GetRecorder() const { return frame.session.GetRecorder(); }
    const Player& GetPlayer() const { return frame.session.GetPlayer(); }
    int CapturingSlot() const { return frame.capturingSlot; }

    wxScrolledWindow& LeftPane() const { return *frame.leftPane; }
    wxChoice& ProfileChoice() const { return *frame.profileChoice; }
    wxChoice& SequenceChoice() const { return *frame.sequenceChoice; }
    wxButton& ProfileNew() const { return *frame.profileNewButton; }
    wxButton& ProfileRename() const { return *frame.profileRenameButton; }
    wxButton& ProfileDelete() const { return *frame.profileDeleteButton; }
    wxButton& SequenceNew() const { return *frame.sequenceNewButton; }
    wxButton& SequenceRename() const { return *frame.sequenceRenameButton; }
    wxButton& SequenceDelete() const { return *frame.sequenceDeleteButton; }
    wxDataViewCtrl& Table() const { return *frame.actionTable; }
    wxStaticText& TableHint() const { return *frame.tableHint; }
    wxStaticText& TargetLabel() const { return *frame.targetLabel; }
    wxStaticText& LoopStatus() const { return *frame.loopStatusLabel; }
    wxToggleButton& LoopToggle() const { return *frame.loopToggle; }
    wxToggleButton& RecordToggle() const { return *frame.recordToggle; }
    wxToggleButton& PauseToggle() const { return *frame.pauseToggle; }
    wxButton& PickButton() const { return *frame.pickButton; }
    // The row the table shows as being played; -1 for none.
    int PlayedRow() const;
    // The hotkey field of command slot 1 to 6.
    wxTextCtrl& HotkeyField(int slot) const;
    wxCheckBox& RecordKeysBox() const { return *frame.recordKeysBox; }
    wxChoice& SpeedChoice() const { return *frame.speedChoice; }
    wxSpinCtrl& RepeatSpin() const { return *frame.repeatSpin; }
    wxCheckBox& ClicksOnlyBox() const { return *frame.clicksOnlyBox; }
    wxSpinCtrl& RepeatGapSpin() const { return *frame.repeatGapSpin; }
    wxSpinCtrl& JitterSpin() const { return *frame.jitterSpin; }
    wxCheckBox& ShowPointsBox() const { return *frame.showPointsBox; }
    wxStaticText& Status() const { return *frame.statusLabel; }
    wxCheckBox& HideWhilePlayingBox() const { return *frame.hideWhilePlayingBox; }
    TrayIcon& Tray() const { return *frame.tray; }
    // Hidden by the tray's menu, by minimising or for a playback.
    bool OutOfSight() const { return frame.outOfSight; }
    bool StatusPolled() const { return frame.statusTimer.IsRunning(); }
    // One tick of the status line's poll, as its timer gives it.
    void PollStatus() const {
        wxTimerEvent tick(frame.statusTimer);
        frame.ProcessWindowEvent(tick);
    }
};

// Presses a dialog's OK button as a click does.
void ClickOk(wxDialog& dialog);

// Runs the event loop until `done` holds or two seconds have passed.
template <typename Done> bool RunEventsUntil(Done done) {
    wxEventLoop loop;
    wxEventLoopActivator active(&loop);
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(2);
    while (!done() && std::chrono::steady_clock::now() < deadline) {
        loop.YieldFor(wxEVT_CATEGORY_ALL);
        wxMilliSleep(5);
    }
    return done();
}

// The items of a selector and the text of its selection ("" when none).
std::vector<std::string> Entries(const wxChoice& choice);
std::string Selection(const wxChoice& choice);
// The table's rows, as the five cell texts each.
std::vector<std::vector<std::string>> TableRows(const wxDataViewCtrl& table);

class MainFrameTest : public testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;

    // Builds the window as the program does at start-up, on the fake system unless told.
    MainFrame& Open(platform::Services* system = nullptr);
    void Close();
    // After the window closed itself: the toolkit deletes it once idle.
    void ForgetClosedWindow();
    // How many actions the file of Default's "Sequence 1" holds; fails the test if unreadable.
    std::size_t StoredActionCount();

    // A person's actions on the window.
    void Click(wxWindow& button);
    void ClickCommand(int id);
    void ToggleLoop();
    void Tick(wxCheckBox& box);
    // Types a number into a spin control and leaves it, as the toolkit then reports it.
    void Enter(wxSpinCtrl& spin, int value);
    void Select(wxChoice& choice, const std::string& entry);
    // A key press as the frame sees it first; returns whether the key went on to the focus.
    bool PressKey(int keyCode, bool ctrl = false, bool alt = false, bool shift = false);
    // A key pressed while the table has the focus.
    void PressTableKey(int keyCode, bool ctrl = false);

    // From now on, every transport command that reaches the frame, as its id and event object,
    // in order; the commands still reach their handlers.
    struct Command {
        int id;
        wxObject* object;
    };
    const std::vector<Command>& WatchCommands();

    // A target window of the fake system, picked with "[ PICK WINDOW ]".
    void PickTarget(const std::string& processName = "notepad.exe",
                    const std::string& title = "Untitled - Notepad");
    // Mouse events over the picked target, in its client coordinates.
    void MouseAt(std::uint32_t message, int x, int y);

    std::filesystem::path Roaming() const { return roaming; }
    std::filesystem::path ProfileDir(const std::string& profile) const;
    std::filesystem::path SequenceFile(const std::string& profile, const std::string& file) const;
    static std::string ReadFile(const std::filesystem::path& file);

    fake::FakeServices os;
    ScriptedDialogs dialogs;
    // The work area the frame fits itself to; the display's own while unset.
    std::optional<wxRect> workArea;
    MainFrame* frame = nullptr;
    std::optional<MainFrameProbe> probe;

    static constexpr platform::WindowHandle kTarget = 0x5001;
    static constexpr platform::Point kTargetOrigin{200, 150};

private:
    std::filesystem::path roaming;
    std::vector<Command> commands;
};

// Lets fsync fail with EIO, for files or for folders, as a failing disk would; every other call
// reaches the system. It stands in for the C library's fsync in the whole test program.
enum class FsyncFault { None, Files, Folders };
void InjectFsyncFault(FsyncFault fault);

extern const char* const kDefaultProfileJson;
extern const char* const kEmptyFirstSequenceJson;
