#include "app/App.h"

#include "app/Dialogs.h"
#include "app/MainFrame.h"
#include "platform/Platform.h"

wxIMPLEMENT_APP(App);

bool App::OnInit() {
    // Refused when the awareness is already set, which changes nothing for the window.
    platform::SetPerMonitorDpiAwareness();
    auto* frame = new MainFrame(platform::System(), NativeDialogs());
    frame->Show();
    return true;
}
