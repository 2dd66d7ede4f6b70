#pragma once

// The message boxes and text prompts of the main window, behind one interface so that the
// window can be driven without a person to answer them.

#include "model/Waits.h"

#include <wx/string.h>

#include <functional>
#include <optional>

class wxWindow;

// Why a typed name cannot be taken; empty when it can.
using NameCheck = std::function<wxString(const wxString& name)>;

class Dialogs {
public:
    virtual ~Dialogs() = default;

    // A message box with one OK button, no parent and the default position.
    virtual void ShowMessage(const wxString& message, const wxString& caption) = 0;
    // A notification beside the notification area, for when the window is out of sight; a
    // message box where the system shows none.
    virtual void Notify(const wxString& message, const wxString& title) = 0;
    // A message box with one OK button and a check box under the text, no parent and centred
    // on the screen; true when the box was ticked.
    virtual bool ShowMessageWithCheckBox(const wxString& message, const wxString& caption,
                                         const wxString& checkBoxLabel) = 0;
    // A Yes/No question; true only for Yes.
    virtual bool Confirm(const wxString& question, const wxString& caption) = 0;
    // The same for what cannot be undone: No is the default answer.
    virtual bool ConfirmDelete(const wxString& question, const wxString& caption) = 0;
    // A modal text-entry dialog; the typed text when confirmed with OK, nothing otherwise.
    virtual std::optional<wxString> AskText(wxWindow* parent, const wxString& prompt,
                                            const wxString& caption,
                                            const wxString& initialText) = 0;
    // A modal dialog for a name that stays open until the typed name passes `check`, which
    // tells why a name cannot be taken (empty when it can): the reason shows under the field,
    // which keeps the typed text. The accepted name, or nothing when cancelled.
    virtual std::optional<wxString> AskName(wxWindow* parent, const wxString& prompt,
                                            const wxString& caption, const wxString& initialText,
                                            const NameCheck& check) = 0;
    // The dialog that sets a wait (WaitDialog), showing what it waits for; the settings
    // confirmed with OK, nothing when cancelled.
    virtual std::optional<WaitSettings> EditWait(wxWindow* parent, const MouseAction& wait,
                                                 const wxString& caption) = 0;
};

// The toolkit's own message boxes and text-entry dialogs.
Dialogs& NativeDialogs();
