#include "app/WaylandNotice.h"

#include "app/Dialogs.h"
#include "storage/Storage.h"

#include <wx/translation.h>

#include <filesystem>

namespace {

// TRANSLATORS: broken into lines by hand, as the message box does not wrap its text; keep the
// lines about as long.
const char* const kMessage =
    wxTRANSLATE("This desktop is a Wayland session. Tapwright++ runs through XWayland here,\n"
                "so it can only see and drive X11 windows: windows of programs that draw\n"
                "directly on Wayland cannot be picked, recorded over or played into.");

// An unusable storage folder is reported by the window itself; here it only means the
// notice is shown again next time.
bool Hidden() {
    try {
        return Storage::LoadWaylandNoticeHidden();
    } catch (const std::filesystem::filesystem_error&) {
        return false;
    }
}

void Hide() {
    try {
        Storage::SaveWaylandNoticeHidden();
    } catch (const std::filesystem::filesystem_error&) {
    }
}

} // namespace

void ShowWaylandNotice(bool waylandSession, Dialogs& dialogs) {
    if (!waylandSession || Hidden()) {
        return;
    }
    if (dialogs.ShowMessageWithCheckBox(wxGetTranslation(kMessage), _("Wayland session"),
                                        _("Do not show again"))) {
        Hide();
    }
}
