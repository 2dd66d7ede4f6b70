#include "app/MainFrame.h"
#include "app/Names.h"
#include "app/Selectors.h"
#include "storage/Storage.h"

#include <wx/choice.h>

#include <algorithm>

namespace {

// The stored name, other than `own`, that a usable name would land on. Letter case is ignored:
// Windows' file systems do, and the selector would not tell the two apart.
std::optional<std::string> NameTaken(const std::vector<std::string>& stored,
                                     const std::string& name, const std::string& own = {}) {
    if (!Storage::IsUsableName(name)) {
        return std::nullopt;
    }
    const wxString file = wxString::FromUTF8(Storage::Sanitize(name));
    for (const std::string& existing : stored) {
        if (existing != own && file.IsSameAs(wxString::FromUTF8(existing), false)) {
            return existing;
        }
    }
    return std::nullopt;
}

bool SequenceFileTaken(const std::string& profile, const std::string& name) {
    return NameTaken(Storage::ListSequences(profile), name).has_value();
}

wxString TakenMessage(const char* kind, const std::string& existing) {
    return wxString::FromUTF8(std::string("There is already a ") + kind + " named '" + existing +
                              "'. Names that differ only in letter case count as the same.");
}

// "1 action", "46 actions".
std::string Counted(std::size_t count, const std::string& noun) {
    return std::to_string(count) + " " + noun + (count == 1 ? "" : "s");
}

} // namespace

void MainFrame::RefreshProfiles() {
    FillSelector(*profileChoice, Storage::ListProfiles(), session.Profile());
}

void MainFrame::RefreshSequences() {
    FillSelector(*sequenceChoice, Storage::ListSequences(session.Profile()),
                 session.SequenceName());
}

// A selector is not filled again while it reports its own selection: under Windows that leaves
// its list in a state that swallows the next click.
void MainFrame::OnProfileChange(wxCommandEvent&) {
    session.OpenProfile(SelectedName(*profileChoice));
    ShowCurrentProfile();
}

void MainFrame::OnProfileNew(wxCommandEvent&) {
    const std::optional<std::string> name =
        AskName("Enter new profile name:", "New Profile", std::string());
    if (!name) {
        return;
    }
    EndRecordingBeforeChange();
    if (const std::optional<std::string> taken = NameTaken(Storage::ListProfiles(), *name)) {
        dialogs.ShowMessage(TakenMessage("profile", *taken), "Message");
        return;
    }
    if (!Storage::IsUsableName(*name) || !Storage::CreateProfile(*name)) {
        dialogs.ShowMessage("Invalid name or profile already exists.", "Message");
        return;
    }
    MakeProfileCurrent(Storage::Sanitize(*name));
}

void MainFrame::OnProfileRename(wxCommandEvent&) {
    const std::optional<std::string> name =
        AskName("Enter new name:", "Rename Profile", session.Profile());
    if (!name) {
        return;
    }
    EndRecordingBeforeChange();
    if (const std::optional<std::string> taken =
            NameTaken(Storage::ListProfiles(), *name, session.Profile())) {
        dialogs.ShowMessage(TakenMessage("profile", *taken), "Message");
        return;
    }
    if (!Storage::IsUsableName(*name) || !Storage::IsUsableName(session.Profile()) ||
        !Storage::RenameProfile(session.Profile(), *name)) {
        dialogs.ShowMessage("Failed to rename.", "Message");
        return;
    }
    MakeProfileCurrent(Storage::Sanitize(*name));
}

void MainFrame::OnProfileDelete(wxCommandEvent&) {
    const std::size_t sequences = Storage::ListSequences(session.Profile()).size();
    if (!dialogs.ConfirmDelete(wxString::FromUTF8("Delete profile '" + session.Profile() +
                                                  "' with its " + Counted(sequences, "sequence") +
                                                  " and its hotkeys? This cannot be undone."))) {
        return;
    }
    EndRecordingBeforeChange();
    if (!Storage::IsUsableName(session.Profile()) || !Storage::DeleteProfile(session.Profile())) {
        return;
    }
    const std::vector<std::string> remaining = Storage::ListProfiles();
    if (remaining.empty()) {
        Storage::CreateProfile(Storage::kDefaultProfile);
    }
    MakeProfileCurrent(remaining.empty() ? Storage::kDefaultProfile : remaining.front());
}

void MainFrame::OnSeqChange(wxCommandEvent&) {
    session.OpenSequence(SelectedName(*sequenceChoice));
    RefreshTable();
    ShowLoadProblems();
}

void MainFrame::OnSeqNew(wxCommandEvent&) {
    const std::optional<std::string> name =
        AskName("Enter new sequence name:", "New Sequence", std::string());
    if (!name) {
        return;
    }
    EndRecordingBeforeChange();
    ClickSequence fresh;
    fresh.name = *name;
    if (!Storage::IsUsableName(*name) || SequenceFileTaken(session.Profile(), *name)) {
        dialogs.ShowMessage("Invalid name.", "Message");
        return;
    }
    if (!Storage::SaveSequence(session.Profile(), fresh)) {
        if (!SequenceFileTaken(session.Profile(), *name)) {
            dialogs.ShowMessage("Invalid name.", "Message");
            return;
        }
        // The file is in place but was not flushed to stable storage: it exists, so it is
        // made current, and the failure is told as what it is.
        dialogs.ShowMessage("The sequence could not be saved.", "Error");
    }
    MakeSequenceCurrent(Storage::Sanitize(*name));
}

void MainFrame::OnSeqRename(wxCommandEvent&) {
    const std::optional<std::string> name =
        AskName("Rename sequence:", "Rename", session.SequenceName());
    if (!name) {
        return;
    }
    EndRecordingBeforeChange();
    if (Storage::IsUsableName(*name) && Storage::Sanitize(*name) == session.SequenceName()) {
        return;
    }
    if (const std::optional<std::string> taken =
            NameTaken(Storage::ListSequences(session.Profile()), *name, session.SequenceName())) {
        dialogs.ShowMessage(TakenMessage("sequence", *taken), "Message");
        return;
    }
    if (!Storage::IsUsableName(*name) || !Storage::IsUsableName(session.SequenceName()) ||
        !Storage::RenameSequence(session.Profile(), session.SequenceName(), *name)) {
        dialogs.ShowMessage("The sequence could not be renamed: the name cannot be used, is "
                            "taken, or the file could not be written.",
                            "Error");
        return;
    }
    MakeSequenceCurrent(Storage::Sanitize(*name));
}

void MainFrame::OnSeqDelete(wxCommandEvent&) {
    if (!dialogs.ConfirmDelete(wxString::FromUTF8(
            "Delete sequence '" + session.SequenceName() + "' with " +
            Counted(session.Sequence().actions.size(), "action") + "? This cannot be undone."))) {
        return;
    }
    EndRecordingBeforeChange();
    if (!Storage::DeleteSequence(session.Profile(), session.SequenceName())) {
        dialogs.ShowMessage("The sequence could not be deleted.", "Error");
        return;
    }
    const std::vector<std::string> remaining = Storage::ListSequences(session.Profile());
    if (remaining.empty()) {
        ClickSequence first;
        first.name = Storage::kFirstSequence;
        if (!Storage::SaveSequence(session.Profile(), first)) {
            dialogs.ShowMessage("The sequence could not be saved.", "Error");
        }
    }
    MakeSequenceCurrent(remaining.empty() ? Storage::kFirstSequence : remaining.front());
}

// Storage lists the sanitised names, so a name is made current by the form it is stored under.
void MainFrame::MakeProfileCurrent(const std::string& name) {
    session.OpenProfile(name);
    RefreshProfiles();
    ShowCurrentProfile();
}

void MainFrame::ShowCurrentProfile() {
    RefreshSequences();
    RefreshTable();
    UpdateHotkeyDisplay();
    UpdatePlaybackControls();
    ShowLoadProblems();
}

void MainFrame::MakeSequenceCurrent(const std::string& name) {
    session.OpenSequence(name);
    RefreshSequences();
    RefreshTable();
    ShowLoadProblems();
}

std::optional<std::string> MainFrame::AskName(const wxString& prompt, const wxString& caption,
                                              const std::string& initialName) {
    const std::optional<wxString> text =
        dialogs.AskText(this, prompt, caption, DisplayName(initialName));
    if (!text) {
        return std::nullopt;
    }
    return text->utf8_string();
}
