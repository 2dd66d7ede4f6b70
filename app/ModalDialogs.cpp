#include "app/ModalDialogs.h"

template <typename Show> auto ModalDialogs::WhileOpen(Show show) {
    struct Opened {
        int& count;
        ~Opened() { --count; }
    } opened{++open};
    return show();
}

void ModalDialogs::ShowMessage(const wxString& message, const wxString& caption) {
    WhileOpen([&] { shown.ShowMessage(message, caption); });
}

bool ModalDialogs::ShowMessageWithCheckBox(const wxString& message, const wxString& caption,
                                           const wxString& checkBoxLabel) {
    return WhileOpen(
        [&] { return shown.ShowMessageWithCheckBox(message, caption, checkBoxLabel); });
}

bool ModalDialogs::Confirm(const wxString& question, const wxString& caption) {
    return WhileOpen([&] { return shown.Confirm(question, caption); });
}

bool ModalDialogs::ConfirmDelete(const wxString& question, const wxString& caption) {
    return WhileOpen([&] { return shown.ConfirmDelete(question, caption); });
}

std::optional<wxString> ModalDialogs::AskText(wxWindow* parent, const wxString& prompt,
                                              const wxString& caption,
                                              const wxString& initialText) {
    return WhileOpen([&] { return shown.AskText(parent, prompt, caption, initialText); });
}

std::optional<wxString> ModalDialogs::AskName(wxWindow* parent, const wxString& prompt,
                                              const wxString& caption, const wxString& initialText,
                                              const NameCheck& check) {
    return WhileOpen([&] { return shown.AskName(parent, prompt, caption, initialText, check); });
}

std::optional<WaitSettings> ModalDialogs::EditWait(wxWindow* parent, const MouseAction& wait,
                                                   const wxString& caption) {
    return WhileOpen([&] { return shown.EditWait(parent, wait, caption); });
}
