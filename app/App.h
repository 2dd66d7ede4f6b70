#pragma once

// Before any toolkit header: wxMSW's <wx/app.h> brings in <windows.h>, whose macros of the
// same names would hide the seam's constants.
#include "platform/Platform.h"

#include <wx/app.h>
#include <wx/snglinst.h>

#include <memory>

class App : public wxApp {
public:
    // Answers the options that only print something before the toolkit starts, which on
    // Linux needs a display.
    bool Initialize(int& argc, wxChar** argv) override;
    bool OnInit() override;
    int OnRun() override;

private:
    // Null in a second instance, which ends at once.
    std::unique_ptr<wxSingleInstanceChecker> instance;
};
