#pragma once

// No toolkit header here: wxMSW's <wx/app.h> brings in <windows.h>, whose macros would hide the
// seam's constants.

#include "platform/Platform.h"

// Brings the main window of the instance that is already running to the front, restoring it
// when it is minimised; waits a little for a window that is still being built.
void BringRunningInstanceToFront(platform::Services& os);
