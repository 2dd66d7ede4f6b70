#include "tests/gui/GuiTestSupport.h"

#include "storage/Storage.h"

#include <fstream>

namespace {

using Names = std::vector<std::string>;
using Message = ScriptedDialogs::Message;

const std::string kProfileTaken = "There is already a profile named 'Default'. Names that differ "
                                  "only in letter case count as the same.";

class ProfileManagementTest : public MainFrameTest {
protected:
    void ExpectCurrent(const std::string& profile, const std::string& sequenceName) {
        EXPECT_EQ(probe->Profile(), profile);
        EXPECT_EQ(probe->SequenceName(), sequenceName);
        EXPECT_EQ(Selection(probe->ProfileChoice()), profile);
        EXPECT_EQ(Selection(probe->SequenceChoice()), sequenceName);
        std::string configProfile, configSequence;
        ASSERT_TRUE(Storage::LoadGlobalConfig(configProfile, configSequence));
        EXPECT_EQ(configProfile, profile);
        EXPECT_EQ(configSequence, sequenceName);
    }

    static void StoreSequence(const std::string& profile, const std::string& name,
                              std::size_t actions) {
        ClickSequence sequence;
        sequence.name = name;
        sequence.actions.resize(actions);
        ASSERT_TRUE(Storage::SaveSequence(profile, sequence));
    }

    // Starts a recording over the picked target and records one move.
    void RecordOneMove() {
        PickTarget();
        ClickCommand(CMD_RECORD);
        os.Advance(fake::Ms(30));
        MouseAt(platform::WM_MOUSEMOVE, 3, 4);
    }

    // Opens every name dialog and confirmation of a change and cancels it.
    void CancelEveryChange() {
        for (wxButton* button : {&probe->ProfileNew(), &probe->ProfileRename(),
                                 &probe->SequenceNew(), &probe->SequenceRename()}) {
            dialogs.Answer(std::nullopt);
            Click(*button);
        }
        dialogs.Confirmation(false);
        Click(probe->ProfileDelete());
        dialogs.Confirmation(false);
        Click(probe->SequenceDelete());
    }
};

TEST_F(ProfileManagementTest, NewProfileBecomesCurrentWithItsFirstSequence) {
    Open();
    dialogs.Answer("Work");
    Click(probe->ProfileNew());
    ASSERT_EQ(dialogs.prompts.size(), 1u);
    EXPECT_EQ(dialogs.prompts[0].caption, "New Profile");
    EXPECT_EQ(dialogs.prompts[0].prompt, "Enter new profile name:");
    EXPECT_EQ(dialogs.prompts[0].initialText, "");
    ExpectCurrent("Work", "Sequence 1");
    EXPECT_EQ(Entries(probe->ProfileChoice()), (Names{"Default", "Work"}));
    EXPECT_EQ(Entries(probe->SequenceChoice()), (Names{"Sequence 1"}));
    EXPECT_EQ(ReadFile(ProfileDir("Work") / "profile.json"), kDefaultProfileJson);
    EXPECT_TRUE(dialogs.messages.empty());
}

// A name is taken whatever its letter case: on Windows "Default" and "default" are one folder.
// The reason shows in the dialog, which the person then cancels.
TEST_F(ProfileManagementTest, NewProfileRefusesEmptyAndExistingNames) {
    Open();
    const struct {
        const char* name;
        std::string reason;
    } cases[] = {{"", "A name cannot be empty"},
                 {"Default", kProfileTaken},
                 {"Def:ault", "':' cannot be used in a name"},
                 {"default", kProfileTaken},
                 {"DEFAULT", kProfileTaken}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        dialogs.nameRefusals.clear();
        dialogs.Answer(std::string(c.name));
        Click(probe->ProfileNew());
        EXPECT_EQ(dialogs.nameRefusals, (Names{c.reason}));
        EXPECT_TRUE(dialogs.messages.empty());
        EXPECT_EQ(probe->Profile(), "Default");
        EXPECT_EQ(Entries(probe->ProfileChoice()), (Names{"Default"}));
    }
    EXPECT_EQ(ReadFile(ProfileDir("Default") / "profile.json"), kDefaultProfileJson);
}

TEST_F(ProfileManagementTest, CancelledDialogsChangeNothing) {
    Open();
    CancelEveryChange();
    EXPECT_EQ(probe->Profile(), "Default");
    EXPECT_EQ(probe->SequenceName(), "Sequence 1");
    EXPECT_EQ(Entries(probe->ProfileChoice()), (Names{"Default"}));
    EXPECT_EQ(Entries(probe->SequenceChoice()), (Names{"Sequence 1"}));
    EXPECT_FALSE(std::filesystem::exists(Roaming() / "TapwrightWx" / "config.json"));
    EXPECT_TRUE(std::filesystem::exists(SequenceFile("Default", "Sequence 1")));
    const Names asked = {"Delete profile 'Default' with its 1 sequence and its hotkeys? This "
                         "cannot be undone.",
                         "Delete sequence 'Sequence 1' with 0 actions? This cannot be undone."};
    EXPECT_EQ(dialogs.questions, asked);
    EXPECT_EQ(dialogs.questionCaptions, (Names{"Delete Profile", "Delete Sequence"}));
    EXPECT_EQ(dialogs.noByDefault, asked);
}

// A refused name keeps its dialog open with the reason; the name typed over it is then taken
// as it stands, never with characters dropped.
TEST_F(ProfileManagementTest, RefusedNamesKeepTheDialogOpenUntilACorrectedOneIsTaken) {
    Open();
    const struct {
        const char* what;
        wxButton& button;
        const char* refused;
        const char* reason;
        const char* corrected;
        const char* profile;
        const char* sequence;
    } steps[] = {
        {"new profile", probe->ProfileNew(), "Login/Logout", "'/' cannot be used in a name",
         "Login - Logout", "Login - Logout", "Sequence 1"},
        {"new sequence", probe->SequenceNew(), "x?y", "'?' cannot be used in a name", "x y",
         "Login - Logout", "x y"},
        {"rename profile", probe->ProfileRename(), "Work.",
         "A name cannot end with a dot or a space", "Work", "Work", "Sequence 1"},
        {"rename sequence", probe->SequenceRename(), "nul",
         "'NUL' is the name of a device on "
         "Windows and cannot be used as a name",
         "null", "Work", "null"},
    };
    for (const auto& step : steps) {
        SCOPED_TRACE(step.what);
        dialogs.prompts.clear();
        dialogs.nameRefusals.clear();
        dialogs.Answer(std::string(step.refused));
        dialogs.Answer(std::string(step.corrected));
        Click(step.button);
        EXPECT_EQ(dialogs.prompts.size(), 1u);
        EXPECT_EQ(dialogs.nameRefusals, (Names{step.reason}));
        ExpectCurrent(step.profile, step.sequence);
        EXPECT_EQ(probe->Sequence().name, step.sequence);
    }
    EXPECT_TRUE(dialogs.messages.empty());
    EXPECT_EQ(Storage::ListProfiles(), (Names{"Default", "Work"}));
    EXPECT_EQ(Storage::ListSequences("Work"), (Names{"null", "x y"}));
    EXPECT_TRUE(std::filesystem::exists(SequenceFile("Work", "null")));
}

TEST_F(ProfileManagementTest, NonAsciiNamesSurviveBothWays) {
    const std::string profile = u8"B\u00fcro";
    const std::string sequence = u8"\u00dcbung \u2795";
    Open();
    dialogs.Answer(profile);
    Click(probe->ProfileNew());
    dialogs.Answer(sequence);
    Click(probe->SequenceNew());
    ExpectCurrent(profile, sequence);
    EXPECT_TRUE(std::filesystem::exists(SequenceFile(profile, sequence)));
    EXPECT_EQ(probe->ProfileChoice().GetStringSelection(), wxString::FromUTF8(profile));
}

TEST_F(ProfileManagementTest, RenameProfileKeepsItsSequences) {
    Open();
    StoreSequence("Default", "Alpha", 2);
    dialogs.Answer("Home");
    Click(probe->ProfileRename());
    EXPECT_EQ(dialogs.prompts.at(0).caption, "Rename Profile");
    EXPECT_EQ(dialogs.prompts.at(0).prompt, "Enter new name:");
    EXPECT_EQ(dialogs.prompts.at(0).initialText, "Default");
    ExpectCurrent("Home", "Alpha");
    EXPECT_EQ(Entries(probe->ProfileChoice()), (Names{"Home"}));
    EXPECT_EQ(TableRows(probe->Table()).size(), 2u);
    EXPECT_FALSE(std::filesystem::exists(ProfileDir("Default")));
}

TEST_F(ProfileManagementTest, RenamesAreRefusedTheNamesOfOthersInAnyLetterCase) {
    Open();
    StoreSequence("Default", "Sequence 1", 3);
    StoreSequence("Default", "Login", 2);
    ASSERT_TRUE(Storage::CreateProfile("Work"));
    dialogs.Answer("LOGIN");
    Click(probe->SequenceRename());
    dialogs.Answer("work");
    Click(probe->ProfileRename());
    EXPECT_EQ(dialogs.nameRefusals,
              (Names{"There is already a sequence named 'Login'. Names that differ only in letter "
                     "case count as the same.",
                     "There is already a profile named 'Work'. Names that differ only in letter "
                     "case count as the same."}));
    EXPECT_TRUE(dialogs.messages.empty());
    EXPECT_EQ(Storage::ListSequences("Default"), (Names{"Login", "Sequence 1"}));
    EXPECT_EQ(Storage::ListProfiles(), (Names{"Default", "Work"}));
}

TEST_F(ProfileManagementTest, RenameProfileToItsOwnNameFails) {
    Open();
    dialogs.Answer("Default");
    Click(probe->ProfileRename());
    EXPECT_EQ(dialogs.messages, (std::vector<Message>{{"Failed to rename.", "Rename Profile"}}));
    EXPECT_EQ(probe->Profile(), "Default");
}

TEST_F(ProfileManagementTest, DeleteProfileMakesTheFirstRemainingCurrent) {
    ASSERT_TRUE(Storage::CreateProfile("Beta"));
    ASSERT_TRUE(Storage::CreateProfile("Alpha"));
    ASSERT_TRUE(Storage::SaveGlobalConfig("Beta", "Sequence 1"));
    Open();
    ASSERT_EQ(probe->Profile(), "Beta");
    dialogs.Confirmation(true);
    Click(probe->ProfileDelete());
    ExpectCurrent("Alpha", "Sequence 1");
    EXPECT_EQ(Entries(probe->ProfileChoice()), (Names{"Alpha"}));
    EXPECT_FALSE(std::filesystem::exists(ProfileDir("Beta")));
}

TEST_F(ProfileManagementTest, DeletingTheOnlyProfileRecreatesDefault) {
    Open();
    StoreSequence("Default", "Kept", 1);
    ToggleLoop();
    dialogs.Confirmation(true);
    Click(probe->ProfileDelete());
    ExpectCurrent("Default", "Sequence 1");
    EXPECT_EQ(Entries(probe->ProfileChoice()), (Names{"Default"}));
    EXPECT_EQ(Entries(probe->SequenceChoice()), (Names{"Sequence 1"}));
    EXPECT_EQ(ReadFile(ProfileDir("Default") / "profile.json"), kDefaultProfileJson);
    EXPECT_FALSE(probe->LoopToggle().GetValue());
}

// The profile's first sequence opens empty: nothing of the previous profile's stays in view to
// be saved into it.
TEST_F(ProfileManagementTest, SelectingAProfileWithoutSequencesOpensAnEmptyFirstSequence) {
    StoreSequence("Default", "Sequence 1", 4);
    std::filesystem::create_directories(ProfileDir("Empty"));
    Open();
    Select(probe->ProfileChoice(), "Empty");
    EXPECT_EQ(probe->Profile(), "Empty");
    EXPECT_EQ(probe->SequenceName(), "Sequence 1");
    EXPECT_TRUE(Entries(probe->SequenceChoice()).empty());
    EXPECT_EQ(Selection(probe->SequenceChoice()), "");
    EXPECT_TRUE(probe->Sequence().actions.empty());
    EXPECT_TRUE(TableRows(probe->Table()).empty());
}

TEST_F(ProfileManagementTest, NewSequenceBecomesCurrentAndEmpty) {
    Open();
    StoreSequence("Default", "Sequence 1", 3);
    Select(probe->SequenceChoice(), "Sequence 1");
    dialogs.Answer("Clicks");
    Click(probe->SequenceNew());
    EXPECT_EQ(dialogs.prompts.at(0).caption, "New Sequence");
    EXPECT_EQ(dialogs.prompts.at(0).prompt, "Enter new sequence name:");
    ExpectCurrent("Default", "Clicks");
    EXPECT_EQ(Entries(probe->SequenceChoice()), (Names{"Clicks", "Sequence 1"}));
    EXPECT_TRUE(TableRows(probe->Table()).empty());
}

TEST_F(ProfileManagementTest, NewSequenceRefusesTheNameOfAStoredOne) {
    Open();
    StoreSequence("Default", "Sequence 1", 3);
    const std::string taken = "There is already a sequence named 'Sequence 1'. Names that differ "
                              "only in letter case count as the same.";
    const struct {
        const char* name;
        std::string reason;
    } cases[] = {{"Sequence 1", taken},
                 {"Sequence: 1", "':' cannot be used in a name"},
                 {"sequence 1", taken}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        dialogs.nameRefusals.clear();
        dialogs.Answer(std::string(c.name));
        Click(probe->SequenceNew());
        EXPECT_EQ(dialogs.nameRefusals, (Names{c.reason}));
        EXPECT_TRUE(dialogs.messages.empty());
        EXPECT_EQ(probe->SequenceName(), "Sequence 1");
    }
    ClickSequence stored;
    ASSERT_TRUE(Storage::LoadSequence("Default", "Sequence 1", stored));
    EXPECT_EQ(stored.actions.size(), 3u);
}

TEST_F(ProfileManagementTest, RenameSequenceReloadsItUnderItsNewName) {
    Open();
    StoreSequence("Default", "Sequence 1", 2);
    dialogs.Answer("Renamed");
    Click(probe->SequenceRename());
    EXPECT_EQ(dialogs.prompts.at(0).caption, "Rename");
    EXPECT_EQ(dialogs.prompts.at(0).prompt, "Rename sequence:");
    EXPECT_EQ(dialogs.prompts.at(0).initialText, "Sequence 1");
    ExpectCurrent("Default", "Renamed");
    EXPECT_EQ(Entries(probe->SequenceChoice()), (Names{"Renamed"}));
    EXPECT_EQ(TableRows(probe->Table()).size(), 2u);

    dialogs.Answer("Renamed");
    Click(probe->SequenceRename());
    EXPECT_TRUE(dialogs.messages.empty());
    EXPECT_EQ(probe->SequenceName(), "Renamed");
}

TEST_F(ProfileManagementTest, DeleteSequenceMakesTheFirstRemainingCurrent) {
    StoreSequence("Default", "Zeta", 5);
    StoreSequence("Default", "Alpha", 1);
    Open();
    Select(probe->SequenceChoice(), "Zeta");
    dialogs.Confirmation(true);
    Click(probe->SequenceDelete());
    ExpectCurrent("Default", "Alpha");
    EXPECT_EQ(Entries(probe->SequenceChoice()), (Names{"Alpha"}));
    EXPECT_EQ(TableRows(probe->Table()).size(), 1u);
}

TEST_F(ProfileManagementTest, DeletingTheOnlySequenceStoresAnEmptyFirstOne) {
    Open();
    StoreSequence("Default", "Sequence 1", 2);
    Select(probe->SequenceChoice(), "Sequence 1");
    dialogs.Confirmation(true);
    Click(probe->SequenceDelete());
    ExpectCurrent("Default", "Sequence 1");
    EXPECT_EQ(ReadFile(SequenceFile("Default", "Sequence 1")), kEmptyFirstSequenceJson);
    EXPECT_TRUE(TableRows(probe->Table()).empty());
}

TEST_F(ProfileManagementTest, SelectorMatchingIgnoresLetterCase) {
    StoreSequence("Default", "Sequence 1", 0);
    ASSERT_TRUE(Storage::SaveGlobalConfig("Default", "SEQUENCE 1"));
    Open();
    EXPECT_EQ(Selection(probe->SequenceChoice()), "Sequence 1");
}

TEST_F(ProfileManagementTest, RecordingInProgressIsSavedBeforeEveryChange) {
    const struct {
        const char* change;
        std::function<void()> act;
    } changes[] = {
        {"select sequence", [this] { Select(probe->SequenceChoice(), "Other"); }},
        {"select profile", [this] { Select(probe->ProfileChoice(), "Second"); }},
        {"new sequence",
         [this] {
             dialogs.Answer("Fresh");
             Click(probe->SequenceNew());
         }},
        {"new profile",
         [this] {
             dialogs.Answer("Third");
             Click(probe->ProfileNew());
         }},
        {"pick", [this] { PickTarget(); }},
    };
    for (const auto& change : changes) {
        SCOPED_TRACE(change.change);
        StoreSequence("Default", "Sequence 1", 0);
        StoreSequence("Default", "Other", 2);
        ASSERT_TRUE(Storage::CreateProfile("Second"));
        Open();
        RecordOneMove();
        change.act();
        EXPECT_EQ(probe->GetRecorder().mode, RecorderMode::Idle);
        ClickSequence first, other;
        ASSERT_TRUE(Storage::LoadSequence("Default", "Sequence 1", first));
        ASSERT_TRUE(Storage::LoadSequence("Default", "Other", other));
        EXPECT_EQ(first.actions.size(), 1u);
        EXPECT_EQ(other.actions.size(), 2u);
        Close();
        std::filesystem::remove_all(Roaming() / "TapwrightWx");
    }
}

TEST_F(ProfileManagementTest, NamesThatSanitiseToNothingAreRefused) {
    // No "Default" profile: such a name would otherwise create or take over its folder.
    ASSERT_TRUE(Storage::CreateProfile("Work"));
    ASSERT_TRUE(Storage::SaveGlobalConfig("Work", "Sequence 1"));
    Open();
    const char* const endsInDot = "A name cannot end with a dot or a space";
    const struct {
        const char* name;
        const char* reason;
    } cases[] = {{"..", endsInDot},
                 {".", endsInDot},
                 {"...", endsInDot},
                 {"/", "'/' cannot be used in a name"},
                 {"\x01", "The control character U+0001 cannot be used in a name"},
                 {":.:", "':' cannot be used in a name"}};
    for (const auto& c : cases) {
        for (wxButton* button : {&probe->ProfileNew(), &probe->ProfileRename(),
                                 &probe->SequenceNew(), &probe->SequenceRename()}) {
            SCOPED_TRACE(std::string(c.name) + " in " + button->GetLabel().utf8_string());
            dialogs.nameRefusals.clear();
            dialogs.Answer(std::string(c.name));
            Click(*button);
            EXPECT_EQ(dialogs.nameRefusals, (Names{c.reason}));
            EXPECT_TRUE(dialogs.messages.empty());
            EXPECT_EQ(probe->Profile(), "Work");
            EXPECT_EQ(probe->SequenceName(), "Sequence 1");
            EXPECT_EQ(Entries(probe->ProfileChoice()), (Names{"Work"}));
            EXPECT_EQ(Entries(probe->SequenceChoice()), (Names{"Sequence 1"}));
        }
    }
    EXPECT_FALSE(std::filesystem::exists(ProfileDir("Default")));
    EXPECT_FALSE(std::filesystem::exists(SequenceFile("Work", "Default")));
}

// What older versions stored keeps working: a folder named by hand with characters that a new
// name cannot have acts on itself, not on the folder those characters dropped would name, and
// a file whose name lost the characters older versions dropped loads under that name.
TEST_F(ProfileManagementTest, OlderNamesWithOddCharactersStillLoadAndWork) {
    const std::string odd = "a:b?";
    std::error_code error;
    std::filesystem::create_directories(ProfileDir(odd) / "sequences", error);
    if (error) {
        GTEST_SKIP() << "this file system cannot hold '" << odd << "'";
    }
    ASSERT_TRUE(Storage::CreateProfile("ab"));
    ASSERT_TRUE(Storage::CreateProfile("Default"));
    const char* const twoClicks =
        R"({"actions": [{"t": 1, "x": 1, "y": 2, "d": 0}, {"t": 1, "x": 3, "y": 4, "d": 5}], )";
    std::ofstream(SequenceFile(odd, "x|y")) << twoClicks << R"("name": "x|y"})";
    std::ofstream(SequenceFile("Default", "LoginLogout"))
        << twoClicks << R"("name": "Login/Logout"})";
    Open();
    EXPECT_EQ(Entries(probe->ProfileChoice()), (Names{"Default", odd, "ab"}));
    Select(probe->SequenceChoice(), "LoginLogout");
    EXPECT_EQ(probe->SequenceName(), "LoginLogout");
    EXPECT_EQ(TableRows(probe->Table()).size(), 2u);

    Select(probe->ProfileChoice(), odd);
    ExpectCurrent(odd, "x|y");
    EXPECT_EQ(TableRows(probe->Table()).size(), 2u);
    dialogs.Answer("Clicks");
    Click(probe->SequenceRename());
    ExpectCurrent(odd, "Clicks");
    EXPECT_EQ(TableRows(probe->Table()).size(), 2u);
    EXPECT_EQ(Storage::ListSequences(odd), (Names{"Clicks"}));
    EXPECT_EQ(Storage::ListSequences("ab"), (Names{"Sequence 1"}));
    EXPECT_TRUE(dialogs.messages.empty());
}

TEST_F(ProfileManagementTest, EntriesNotValidUtf8ShowReplacementsAndActOnTheEntryShown) {
    // Names in Latin-1, as another program may have made them.
    const std::string profile = "Caf\xe9";
    const std::string renamed = "Old\xff";
    const std::string deleted = "Gone\xfe\xfe";
    std::filesystem::create_directories(ProfileDir(profile) / "sequences");
    StoreSequence("Default", renamed, 3);
    StoreSequence("Default", deleted, 1);
    StoreSequence("Default", "Sequence 1", 2);
    Open();
    EXPECT_EQ(Entries(probe->ProfileChoice()), (Names{u8"Caf\ufffd", "Default"}));
    EXPECT_EQ(Entries(probe->SequenceChoice()),
              (Names{u8"Gone\ufffd\ufffd", u8"Old\ufffd", "Sequence 1"}));

    Select(probe->SequenceChoice(), u8"Old\ufffd");
    EXPECT_EQ(probe->SequenceName(), renamed);
    EXPECT_EQ(TableRows(probe->Table()).size(), 3u);
    dialogs.Answer("New");
    Click(probe->SequenceRename());
    EXPECT_EQ(dialogs.prompts.at(0).initialText, u8"Old\ufffd");
    ExpectCurrent("Default", "New");
    EXPECT_FALSE(std::filesystem::exists(SequenceFile("Default", renamed)));

    Select(probe->SequenceChoice(), u8"Gone\ufffd\ufffd");
    dialogs.Confirmation(true);
    Click(probe->SequenceDelete());
    EXPECT_FALSE(std::filesystem::exists(SequenceFile("Default", deleted)));
    EXPECT_EQ(Entries(probe->SequenceChoice()), (Names{"New", "Sequence 1"}));

    Select(probe->ProfileChoice(), u8"Caf\ufffd");
    EXPECT_EQ(probe->Profile(), profile);
    EXPECT_EQ(Selection(probe->ProfileChoice()), u8"Caf\ufffd");
    dialogs.Confirmation(true);
    Click(probe->ProfileDelete());
    EXPECT_FALSE(std::filesystem::exists(ProfileDir(profile)));
    ExpectCurrent("Default", "New");
    EXPECT_TRUE(std::filesystem::exists(SequenceFile("Default", "Sequence 1")));
}

class RecordingAcrossChangesTest : public ProfileManagementTest {
protected:
    // The changes of what is current, each as a person makes it, confirming any dialog.
    struct Change {
        const char* name;
        std::function<void()> make;
    };
    std::vector<Change> Changes() {
        return {
            {"select sequence", [this] { Select(probe->SequenceChoice(), "Other"); }},
            {"select profile", [this] { Select(probe->ProfileChoice(), "Second"); }},
            {"new sequence", [this] { AnswerAndClick("Fresh", probe->SequenceNew()); }},
            {"new profile", [this] { AnswerAndClick("Third", probe->ProfileNew()); }},
            {"rename sequence", [this] { AnswerAndClick("Renamed", probe->SequenceRename()); }},
            {"rename profile", [this] { AnswerAndClick("Renamed", probe->ProfileRename()); }},
            {"delete sequence", [this] { ConfirmAndClick(probe->SequenceDelete()); }},
            {"delete profile", [this] { ConfirmAndClick(probe->ProfileDelete()); }},
        };
    }

    void AnswerAndClick(const std::string& name, wxButton& button) {
        dialogs.Answer(name);
        Click(button);
    }
    void ConfirmAndClick(wxButton& button) {
        dialogs.Confirmation(true);
        Click(button);
    }

    // "Sequence 1" is current and being recorded; "Other" and the profile "Second" exist.
    void OpenRecording() {
        StoreSequence("Default", "Sequence 1", 0);
        StoreSequence("Default", "Other", 2);
        ASSERT_TRUE(Storage::CreateProfile("Second"));
        Open();
        RecordOneMove();
    }

    void Reset() {
        InjectFsyncFault(FsyncFault::None);
        Close();
        dialogs = ScriptedDialogs();
        std::filesystem::remove_all(Roaming() / "TapwrightWx");
    }
};

// A change never drops a recording that could not be saved unasked: it offers to save it again,
// and drops it only when told to. Either way the change then goes ahead.
TEST_F(RecordingAcrossChangesTest, RecordingThatCannotBeSavedIsSavedAgainOrDroppedAsAsked) {
    const struct {
        const char* name;
        std::function<void()> make;
        std::string profile;
        std::string sequence;
    } changes[] = {
        {"select sequence", [this] { Select(probe->SequenceChoice(), "Other"); }, "Default",
         "Other"},
        {"select profile", [this] { Select(probe->ProfileChoice(), "Second"); }, "Second",
         "Sequence 1"},
    };
    for (const auto& change : changes) {
        for (const bool again : {true, false}) {
            SCOPED_TRACE(std::string(change.name) + (again ? ", saved again" : ", dropped"));
            OpenRecording();
            InjectFsyncFault(FsyncFault::Files);
            if (again) {
                // The disk recovers while the failure is shown.
                dialogs.whileNextOpen = [] { InjectFsyncFault(FsyncFault::None); };
            }
            dialogs.Confirmation(again);
            change.make();
            InjectFsyncFault(FsyncFault::None);
            EXPECT_EQ(dialogs.messages,
                      (std::vector<Message>{{"The recording could not be saved.", "Error"}}));
            ASSERT_EQ(dialogs.questions.size(), 1u);
            EXPECT_EQ(dialogs.questions[0], "The recording of 'Sequence 1' has not been saved. "
                                            "Try to save it again? No drops it.");
            EXPECT_EQ(dialogs.questionCaptions, (Names{"Record"}));
            EXPECT_EQ(probe->Profile(), change.profile);
            EXPECT_EQ(probe->SequenceName(), change.sequence);
            ClickSequence recorded;
            ASSERT_TRUE(Storage::LoadSequence("Default", "Sequence 1", recorded));
            EXPECT_EQ(recorded.actions.size(), again ? 1u : 0u);
            Reset();
        }
    }
}

TEST_F(RecordingAcrossChangesTest, ARecordingEndsOnlyWhenTheChangeIsConfirmed) {
    OpenRecording();
    CancelEveryChange();
    EXPECT_EQ(probe->GetRecorder().mode, RecorderMode::Recording);
    ClickSequence first;
    ASSERT_TRUE(Storage::LoadSequence("Default", "Sequence 1", first));
    EXPECT_TRUE(first.actions.empty());

    // Confirmed, the change ends the recording first.
    for (const Change& change : Changes()) {
        SCOPED_TRACE(change.name);
        Reset();
        OpenRecording();
        change.make();
        EXPECT_EQ(probe->GetRecorder().mode, RecorderMode::Idle);
        EXPECT_TRUE(dialogs.messages.empty());
    }
}

TEST_F(ProfileManagementTest, NewSequenceWhoseFolderFlushFailsIsMadeCurrentWithTheError) {
    Open();
    InjectFsyncFault(FsyncFault::Folders);
    dialogs.Answer("Fresh");
    Click(probe->SequenceNew());
    InjectFsyncFault(FsyncFault::None);
    EXPECT_EQ(dialogs.messages,
              (std::vector<Message>{{"The sequence could not be saved.", "Error"}}));
    ExpectCurrent("Default", "Fresh");
    EXPECT_EQ(Entries(probe->SequenceChoice()), (Names{"Fresh", "Sequence 1"}));
}

TEST_F(ProfileManagementTest, FileSystemErrorDuringAProfileSwitchLeavesTheStateAsItWas) {
    ASSERT_TRUE(Storage::CreateProfile("Broken"));
    Open();
    StoreSequence("Default", "Sequence 1", 2);
    Select(probe->SequenceChoice(), "Sequence 1");
    // A file where the profile's sequences folder belongs: completing the profile fails.
    std::filesystem::remove_all(ProfileDir("Broken") / "sequences");
    std::ofstream(ProfileDir("Broken") / "sequences") << "blocked";
    Select(probe->ProfileChoice(), "Broken");
    ASSERT_EQ(dialogs.messages.size(), 1u);
    EXPECT_EQ(dialogs.messages[0].caption, "Error");
    EXPECT_EQ(probe->Profile(), "Default");
    EXPECT_EQ(Selection(probe->ProfileChoice()), "Default");
    EXPECT_EQ(Entries(probe->SequenceChoice()), (Names{"Sequence 1"}));
    EXPECT_EQ(TableRows(probe->Table()).size(), 2u);
}

} // namespace
