#include "app/App.h"

#include "app/Dialogs.h"
#include "app/MainFrame.h"
#include "app/SingleInstance.h"
#include "app/WaylandNotice.h"
#include "cli/CommandLine.h"
#include "platform/Platform.h"

#include <cstdlib>

wxIMPLEMENT_APP(App);

bool App::Initialize(int& argc, wxChar** argv) {
    std::vector<std::string> args;
    for (int i = 1; i < argc; ++i) {
        args.push_back(wxString(argv[i]).utf8_string());
    }
    const CommandLineResult command = ReadCommandLine(args);
    if (!command.openWindow) {
        platform::WriteConsoleText(command.output, false);
        platform::WriteConsoleText(command.error, true);
        // Nothing of the toolkit has started yet that would need to be ended.
        std::exit(command.exitCode);
    }
    return wxApp::Initialize(argc, argv);
}

bool App::OnInit() {
    instance = ClaimSingleInstance(platform::System());
    if (!instance) {
        return true;
    }
    // Refused when the awareness is already set, which changes nothing for the window.
    platform::SetPerMonitorDpiAwareness();
    auto* frame = new MainFrame(platform::System(), NativeDialogs());
    frame->Show();
    frame->CallAfter([] { ShowWaylandNotice(platform::IsWaylandSession(), NativeDialogs()); });
    return true;
}

int App::OnRun() {
    return instance ? wxApp::OnRun() : 0;
}
