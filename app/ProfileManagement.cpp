#include "app/MainFrame.h"
#include "app/Names.h"
#include "app/Selectors.h"
#include "storage/Storage.h"

#include <wx/choice.h>

#include <algorithm>

namespace {

// The stored name, other than `own`, that a new name would land on. Letter case is ignored:
// Windows' file systems do, and the selector would not tell the two apart.
std::optional<std::string> NameTaken(const std::vector<std::string>& stored,
                                     const std::string& name, const std::string& own = {}) {
    const wxString typed = wxString::FromUTF8(name);
    for (const std::string& existing : stored) {
        if (existing != own && typed.IsSameAs(wxString::FromUTF8(existing), false)) {
            return existing;
        }
    }
    return std::nullopt;
}

bool SequenceFileTaken(const std::string& profile, const std::string& name) {
    return NameTaken(Storage::ListSequences(profile), name).has_value();
}

enum class NameKind { Profile, Sequence };

wxString TakenMessage(NameKind kind, const std::string& existing) {
    const wxString text =
        kind == NameKind::Profile
            ? _("There is already a profile named '%s'. Names that differ only in letter case "
                "count as the same.")
            : _("There is already a sequence named '%s'. Names that differ only in letter case "
                "count as the same.");
    return wxString::Format(text, wxString::FromUTF8(existing));
}

// The check of a new name for a profile or sequence among the stored ones; `own` is the name
// being renamed, which the new name may keep in another letter case.
NameCheck NewNameCheck(NameKind kind, const std::vector<std::string>& stored,
                       const std::string& own = {}) {
    return [kind, stored, own](const wxString& typed) {
        const std::string name = typed.utf8_string();
        if (const std::string refusal = Storage::NameRefusal(name); !refusal.empty()) {
            return wxString::FromUTF8(refusal);
        }
        if (const std::optional<std::string> taken = NameTaken(stored, name, own)) {
            return TakenMessage(kind, *taken);
        }
        return wxString();
    };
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
        AskName(_("Enter new profile name:"), _("New Profile"), std::string(),
                NewNameCheck(NameKind::Profile, Storage::ListProfiles()));
    if (!name) {
        return;
    }
    EndRecordingBeforeChange();
    if (!Storage::CreateProfile(*name)) {
        dialogs.ShowMessage(_("The profile could not be created."), _("New Profile"));
        return;
    }
    MakeProfileCurrent(*name);
}

void MainFrame::OnProfileRename(wxCommandEvent&) {
    const std::optional<std::string> name =
        AskName(_("Enter new name:"), _("Rename Profile"), session.Profile(),
                NewNameCheck(NameKind::Profile, Storage::ListProfiles(), session.Profile()));
    if (!name) {
        return;
    }
    EndRecordingBeforeChange();
    if (!Storage::IsUsableName(session.Profile()) ||
        !Storage::RenameProfile(session.Profile(), *name)) {
        dialogs.ShowMessage(_("Failed to rename."), _("Rename Profile"));
        return;
    }
    MakeProfileCurrent(*name);
}

void MainFrame::OnProfileDelete(wxCommandEvent&) {
    const std::size_t sequences = Storage::ListSequences(session.Profile()).size();
    const wxString question = wxString::Format(
        wxPLURAL(
            "Delete profile '%s' with its %u sequence and its hotkeys? This cannot be undone.",
            "Delete profile '%s' with its %u sequences and its hotkeys? This cannot be undone.",
            sequences),
        wxString::FromUTF8(session.Profile()), static_cast<unsigned>(sequences));
    if (!dialogs.ConfirmDelete(question, _("Delete Profile"))) {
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
        AskName(_("Enter new sequence name:"), _("New Sequence"), std::string(),
                NewNameCheck(NameKind::Sequence, Storage::ListSequences(session.Profile())));
    if (!name) {
        return;
    }
    EndRecordingBeforeChange();
    // Ending a recording may have stored the current sequence under a name that differs from the
    // new one only in letter case.
    if (const std::optional<std::string> taken =
            NameTaken(Storage::ListSequences(session.Profile()), *name)) {
        dialogs.ShowMessage(TakenMessage(NameKind::Sequence, *taken), _("New Sequence"));
        return;
    }
    ClickSequence fresh;
    fresh.name = *name;
    if (!Storage::SaveSequence(session.Profile(), fresh)) {
        if (!SequenceFileTaken(session.Profile(), *name)) {
            dialogs.ShowMessage(_("The sequence could not be created."), _("New Sequence"));
            return;
        }
        // The file is in place but was not flushed to stable storage: it exists, so it is
        // made current, and the failure is told as what it is.
        dialogs.ShowMessage(_("The sequence could not be saved."), _("Error"));
    }
    MakeSequenceCurrent(*name);
}

void MainFrame::OnSeqRename(wxCommandEvent&) {
    const std::optional<std::string> name =
        AskName(_("Rename sequence:"), _("Rename"), session.SequenceName(),
                NewNameCheck(NameKind::Sequence, Storage::ListSequences(session.Profile()),
                             session.SequenceName()));
    if (!name) {
        return;
    }
    EndRecordingBeforeChange();
    if (*name == session.SequenceName()) {
        return;
    }
    if (!Storage::IsUsableName(session.SequenceName()) ||
        !Storage::RenameSequence(session.Profile(), session.SequenceName(), *name)) {
        dialogs.ShowMessage(_("The sequence could not be renamed: its file could not be written."),
                            _("Error"));
        return;
    }
    MakeSequenceCurrent(*name);
}

void MainFrame::OnSeqDelete(wxCommandEvent&) {
    const std::size_t actions = session.Sequence().actions.size();
    const wxString question = wxString::Format(
        wxPLURAL("Delete sequence '%s' with %u action? This cannot be undone.",
                 "Delete sequence '%s' with %u actions? This cannot be undone.", actions),
        wxString::FromUTF8(session.SequenceName()), static_cast<unsigned>(actions));
    if (!dialogs.ConfirmDelete(question, _("Delete Sequence"))) {
        return;
    }
    EndRecordingBeforeChange();
    if (!Storage::DeleteSequence(session.Profile(), session.SequenceName())) {
        dialogs.ShowMessage(_("The sequence could not be deleted."), _("Error"));
        return;
    }
    const std::vector<std::string> remaining = Storage::ListSequences(session.Profile());
    if (remaining.empty()) {
        ClickSequence first;
        first.name = Storage::kFirstSequence;
        if (!Storage::SaveSequence(session.Profile(), first)) {
            dialogs.ShowMessage(_("The sequence could not be saved."), _("Error"));
        }
    }
    MakeSequenceCurrent(remaining.empty() ? Storage::kFirstSequence : remaining.front());
}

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
                                              const std::string& initialName,
                                              const NameCheck& check) {
    const std::optional<wxString> text =
        dialogs.AskName(this, prompt, caption, DisplayName(initialName), check);
    if (!text) {
        return std::nullopt;
    }
    return text->utf8_string();
}
