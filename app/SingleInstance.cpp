#include "app/SingleInstance.h"

#include "storage/Storage.h"

#include <wx/utils.h>

#include <chrono>
#include <filesystem>

namespace {

// The main frame's title, which is how the running instance's window is found.
const char* const kMainTitle = "Tapwright++";
// A running instance may still be building its window.
constexpr std::chrono::seconds kWindowWait{2};

void BringRunningInstanceToFront(platform::Services& os) {
    const platform::Clock::time_point deadline = os.Now() + kWindowWait;
    platform::WindowHandle running = os.FindWindowOfOtherProcess(kMainTitle);
    while (running == 0 && os.Now() < deadline) {
        os.SleepUntil(os.Now() + std::chrono::milliseconds(50));
        running = os.FindWindowOfOtherProcess(kMainTitle);
    }
    if (running != 0) {
        os.ShowWindow(running, platform::SW_RESTORE);
        os.SetForegroundWindow(running);
    }
}

} // namespace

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
