#include "app/Dialogs.h"
#include "app/NameDialog.h"
#include "app/WaitDialog.h"

#include <wx/log.h>
#include <wx/msgdlg.h>
#include <wx/notifmsg.h>
#include <wx/richmsgdlg.h>
#include <wx/textdlg.h>

namespace {

class WxDialogs final : public Dialogs {
public:
    void ShowMessage(const wxString& message, const wxString& caption) override {
        wxMessageBox(message, caption, wxOK | wxCENTRE, nullptr);
    }

    void Notify(const wxString& message, const wxString& title) override {
        wxNotificationMessage notification(title, message);
        bool shown = false;
        {
            // The toolkit reports a missing notification service itself; the box below says
            // the same instead.
            wxLogNull quiet;
            shown = notification.Show();
        }
        if (!shown) {
            ShowMessage(message, title);
        }
    }

    bool ShowMessageWithCheckBox(const wxString& message, const wxString& caption,
                                 const wxString& checkBoxLabel) override {
        wxRichMessageDialog dialog(nullptr, message, caption, wxOK | wxICON_INFORMATION | wxCENTRE);
        dialog.ShowCheckBox(checkBoxLabel);
        dialog.ShowModal();
        return dialog.IsCheckBoxChecked();
    }

    bool Confirm(const wxString& question, const wxString& caption) override {
        return wxMessageBox(question, caption, wxYES_NO | wxICON_WARNING, nullptr) == wxYES;
    }

    bool ConfirmDelete(const wxString& question, const wxString& caption) override {
        return wxMessageBox(question, caption, wxYES_NO | wxNO_DEFAULT | wxICON_WARNING, nullptr) ==
               wxYES;
    }

    std::optional<wxString> AskText(wxWindow* parent, const wxString& prompt,
                                    const wxString& caption, const wxString& initialText) override {
        wxTextEntryDialog dialog(parent, prompt, caption, initialText);
        if (dialog.ShowModal() != wxID_OK) {
            return std::nullopt;
        }
        return dialog.GetValue();
    }

    std::optional<wxString> AskName(wxWindow* parent, const wxString& prompt,
                                    const wxString& caption, const wxString& initialText,
                                    const NameCheck& check) override {
        NameDialog dialog(parent, prompt, caption, initialText, check);
        if (dialog.ShowModal() != wxID_OK) {
            return std::nullopt;
        }
        return dialog.Value();
    }

    std::optional<WaitSettings> EditWait(wxWindow* parent, const MouseAction& wait,
                                         const wxString& caption) override {
        WaitDialog dialog(parent, wait, caption);
        if (dialog.ShowModal() != wxID_OK) {
            return std::nullopt;
        }
        return dialog.Settings();
    }
};

} // namespace

Dialogs& NativeDialogs() {
    static WxDialogs dialogs;
    return dialogs;
}
