#pragma once

// One running instance per user: two would fight over the system-wide hotkeys and write the
// same files. A named mutex on Windows, a lock file in the data folder elsewhere.

#include "platform/Platform.h"

#include <wx/defs.h>
#include <wx/snglinst.h>

#include <memory>

// Claims the one instance for this process, to be held for its whole run. Null when another
// instance holds it; that instance's window has then been brought to the front. Without a data
// folder for the lock the claim is granted unguarded.
std::unique_ptr<wxSingleInstanceChecker> ClaimSingleInstance(platform::Services& os);
