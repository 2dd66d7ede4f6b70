#include "app/MainFrame.h"
#include "app/Names.h"
#include "app/Selectors.h"
#include "storage/Storage.h"

#include <wx/choice.h>

#include <algorithm>

namespace {

// Whether a new sequence of this name would land on a stored one's file. Letter case is
// ignored: some file systems do, and the selector would not tell the two apart.
bool SequenceFileTaken(const std::string& profile, const std::string& name) {
    const wxString file = wxString::FromUTF8(Storage::Sanitize(name));
    const std::vector<std::string> stored = Storage::ListSequences(profile);
    return std::any_of(stored.begin(), stored.end(), [&](const std::string& existing) {
        return file.IsSameAs(wxString::FromUTF8(existing), false);
    });
}

} // namespace

void MainFrame::RefreshProfiles() {
    FillSelector(*profileChoice, Storage::ListProfiles(), currentProfile);
}

void MainFrame::RefreshSequences() {
    FillSelector(*sequenceChoice, Storage::ListSequences(currentProfile), currentSequenceName);
}

void MainFrame::OnProfileChange(wxCommandEvent&) {
    currentProfile = SelectedName(*profileChoice);
    Storage::EnsureProfileExists(currentProfile);
    Storage::LoadProfileSettings(currentProfile, settings);
    const std::vector<std::string> sequences = Storage::ListSequences(currentProfile);
    currentSequenceName = sequences.empty() ? Storage::kFirstSequence : sequences.front();
    Storage::LoadSequence(currentProfile, currentSequenceName, sequence);
    RefreshSequences();
    RefreshTable();
    UpdateHotkeyDisplay();
    hotkeys.Apply(settings);
    Storage::SaveGlobalConfig(currentProfile, currentSequenceName);
}

void MainFrame::OnProfileNew(wxCommandEvent&) {
    const std::optional<std::string> name =
        AskName("Enter new profile name:", "New Profile", std::string());
    if (!name || !EndRecordingBeforeChange()) {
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
        AskName("Enter new name:", "Rename Profile", currentProfile);
    if (!name || !EndRecordingBeforeChange()) {
        return;
    }
    if (!Storage::IsUsableName(*name) || !Storage::IsUsableName(currentProfile) ||
        !Storage::RenameProfile(currentProfile, *name)) {
        dialogs.ShowMessage("Failed to rename.", "Message");
        return;
    }
    MakeProfileCurrent(Storage::Sanitize(*name));
}

void MainFrame::OnProfileDelete(wxCommandEvent&) {
    if (!dialogs.Confirm("Delete profile?") || !EndRecordingBeforeChange()) {
        return;
    }
    if (!Storage::IsUsableName(currentProfile) || !Storage::DeleteProfile(currentProfile)) {
        return;
    }
    const std::vector<std::string> remaining = Storage::ListProfiles();
    if (remaining.empty()) {
        Storage::CreateProfile(Storage::kDefaultProfile);
    }
    MakeProfileCurrent(remaining.empty() ? Storage::kDefaultProfile : remaining.front());
}

void MainFrame::OnSeqChange(wxCommandEvent&) {
    currentSequenceName = SelectedName(*sequenceChoice);
    Storage::LoadSequence(currentProfile, currentSequenceName, sequence);
    RefreshTable();
    Storage::SaveGlobalConfig(currentProfile, currentSequenceName);
}

void MainFrame::OnSeqNew(wxCommandEvent&) {
    const std::optional<std::string> name =
        AskName("Enter new sequence name:", "New Sequence", std::string());
    if (!name || !EndRecordingBeforeChange()) {
        return;
    }
    ClickSequence fresh;
    fresh.name = *name;
    if (!Storage::IsUsableName(*name) || SequenceFileTaken(currentProfile, *name)) {
        dialogs.ShowMessage("Invalid name.", "Message");
        return;
    }
    if (!Storage::SaveSequence(currentProfile, fresh)) {
        if (!SequenceFileTaken(currentProfile, *name)) {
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
        AskName("Rename sequence:", "Rename", currentSequenceName);
    if (!name || !EndRecordingBeforeChange()) {
        return;
    }
    if (!Storage::IsUsableName(*name) || !Storage::IsUsableName(currentSequenceName) ||
        !Storage::RenameSequence(currentProfile, currentSequenceName, *name)) {
        return;
    }
    MakeSequenceCurrent(Storage::Sanitize(*name));
}

void MainFrame::OnSeqDelete(wxCommandEvent&) {
    if (!dialogs.Confirm("Delete sequence?") || !EndRecordingBeforeChange()) {
        return;
    }
    if (Storage::IsUsableName(currentSequenceName)) {
        Storage::DeleteSequence(currentProfile, currentSequenceName);
    }
    const std::vector<std::string> remaining = Storage::ListSequences(currentProfile);
    if (remaining.empty()) {
        ClickSequence first;
        first.name = Storage::kFirstSequence;
        Storage::SaveSequence(currentProfile, first);
    }
    MakeSequenceCurrent(remaining.empty() ? Storage::kFirstSequence : remaining.front());
}

// Storage lists the sanitised names, so a name is made current by the form it is stored under.
void MainFrame::MakeProfileCurrent(const std::string& name) {
    currentProfile = name;
    RefreshProfiles();
    wxCommandEvent none;
    OnProfileChange(none);
}

void MainFrame::MakeSequenceCurrent(const std::string& name) {
    currentSequenceName = name;
    RefreshSequences();
    wxCommandEvent none;
    OnSeqChange(none);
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
