#include "app/App.h"

#include "app/Dialogs.h"
#include "app/MainFrame.h"
#include "app/SingleInstance.h"
#include "platform/Platform.h"

wxIMPLEMENT_APP(App);

bool App::OnInit() {
    instance = ClaimSingleInstance(platform::System());
    if (!instance) {
        return true;
    }
    // Refused when the awareness is already set, which changes nothing for the window.
    platform::SetPerMonitorDpiAwareness();
    auto* frame = new MainFrame(platform::System(), NativeDialogs());
    frame->Show();
    return true;
}

int App::OnRun() {
    return instance ? wxApp::OnRun() : 0;
}
