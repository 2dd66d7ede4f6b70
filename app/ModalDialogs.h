#pragma once

// The window's dialogs, counting those that are open. A dialog runs a modal loop in which
// hotkeys still arrive, and the window must know when that is the case.

#include "app/Dialogs.h"

class ModalDialogs final : public Dialogs {
public:
    explicit ModalDialogs(Dialogs& shown) : shown(shown) {}

    bool AnyOpen() const { return open > 0; }

    void ShowMessage(const wxString& message, const wxString& caption) override;
    // Not modal: passed on as it is.
    void Notify(const wxString& message, const wxString& title) override {
        shown.Notify(message, title);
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
    // Counts the dialog open while `show` runs; a raised error closes it as well.
    template <typename Show> auto WhileOpen(Show show);

    Dialogs& shown;
    int open = 0;
};
