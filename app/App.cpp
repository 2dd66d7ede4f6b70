#include "app/App.h"

#include "app/Dialogs.h"
#include "app/MainFrame.h"
#include "app/SingleInstance.h"
#include "app/Translations.h"
#include "app/WaylandNotice.h"
#include "cli/CommandLine.h"
#include "cli/SequenceList.h"

#include <wx/utils.h>

#include <cstdlib>
#include <exception>

wxIMPLEMENT_APP(App);

namespace {

void WriteError(const std::string& line) {
    platform::WriteConsoleText(line, true);
}

// Nothing of the toolkit has started yet that would need to be ended.
[[noreturn]] void ExitBeforeToolkit(int exitCode) {
    std::exit(exitCode);
}

[[noreturn]] void List() {
    try {
        platform::WriteConsoleText(SequenceListText(), false);
    } catch (const std::exception& failure) {
        WriteError(CommandError(failure.what()));
        ExitBeforeToolkit(ExitCode::kFailed);
    }
    ExitBeforeToolkit(ExitCode::kDone);
}

} // namespace

bool App::Initialize(int& argc, wxChar** argv) {
    std::vector<std::string> args;
    for (int i = 1; i < argc; ++i) {
        args.push_back(wxString(argv[i]).utf8_string());
    }
    const CommandLineResult command = ReadCommandLine(args);
    if (command.list) {
        List();
    }
    if (!command.play && !command.openWindow) {
        platform::WriteConsoleText(command.output, false);
        platform::WriteConsoleText(command.error, true);
        ExitBeforeToolkit(command.exitCode);
    }
    language = command.language;
    if (!language.empty()) {
        // GTK's own texts follow it too, read when the toolkit starts.
        wxSetEnv("LANGUAGE", language);
    }
    if (const std::string problem = platform::PrepareToolkit(); !problem.empty()) {
        WriteError(CommandError(problem));
        ExitBeforeToolkit(ExitCode::kFailed);
    }
    if (command.play) {
        playCommand = std::make_unique<PlayCommand>(
            platform::System(), [this](std::function<void()> call) { CallAfter(std::move(call)); },
            WriteError,
            [this](int code) {
                exitCode = code;
                ExitMainLoop();
            });
        if (const std::optional<int> failed = playCommand->Prepare(*command.play)) {
            ExitBeforeToolkit(*failed);
        }
    }
    return wxApp::Initialize(argc, argv);
}

bool App::OnInit() {
    if (playCommand) {
        exitCode = playCommand->Start();
        return true;
    }
    instance = ClaimSingleInstance(platform::System());
    if (!instance) {
        return true;
    }
    // Refused when the awareness is already set, which changes nothing for the window.
    platform::SetPerMonitorDpiAwareness();
    UseTranslations(language);
    auto* frame = new MainFrame(platform::System(), NativeDialogs());
    frame->Show();
    frame->CallAfter([] { ShowWaylandNotice(platform::IsWaylandSession(), NativeDialogs()); });
    return true;
}

int App::OnRun() {
    if (playCommand) {
        // Ended already when the playback could not start.
        if (!exitCode) {
            wxApp::OnRun();
        }
        playCommand.reset();
        return exitCode.value_or(ExitCode::kFailed);
    }
    return instance ? wxApp::OnRun() : 0;
}
