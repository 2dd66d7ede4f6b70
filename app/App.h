#pragma once

// Before any toolkit header: wxMSW's <wx/app.h> brings in <windows.h>, whose macros of the
// same names would hide the seam's constants.
#include "platform/Platform.h"

#include "cli/PlayCommand.h"

#include <wx/app.h>
#include <wx/snglinst.h>

#include <memory>
#include <optional>
#include <string>

class App : public wxApp {
public:
    // Answers the options that only print something before the toolkit starts, which on
    // Linux needs a display, and prepares a playback of --play there.
    bool Initialize(int& argc, wxChar** argv) override;
    bool OnInit() override;
    int OnRun() override;

private:
    // Null in a second instance, which ends at once, and for --play.
    std::unique_ptr<wxSingleInstanceChecker> instance;
    // --play runs the toolkit's event loop without a window: it carries the player's calls to
    // this thread and, on Windows, the Stop hotkey's messages.
    std::unique_ptr<PlayCommand> playCommand;
    std::optional<int> exitCode;
    // --lang's language, empty for the system's.
    std::string language;
};
