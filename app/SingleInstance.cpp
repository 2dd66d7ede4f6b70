#include "app/SingleInstance.h"

#include "app/RunningInstance.h"
#include "storage/Storage.h"

#include <wx/utils.h>

#include <filesystem>

std::unique_ptr<wxSingleInstanceChecker> ClaimSingleInstance(platform::Services& os) {
    auto checker = std::make_unique<wxSingleInstanceChecker>();
    wxString folder;
    try {
        folder = wxString::FromUTF8(Storage::GetAppDataDir());
    } catch (const std::filesystem::filesystem_error&) {
        return checker;
    }
    // The name is the mutex's on Windows, which is shared by the whole session.
    const wxString name = "Tapwright++-" + wxGetUserId() + ".lock";
    if (!checker->Create(name, folder) || !checker->IsAnotherRunning()) {
        return checker;
    }
    BringRunningInstanceToFront(os);
    return nullptr;
}
