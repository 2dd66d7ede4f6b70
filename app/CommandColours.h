#pragma once

// The colours of the six command buttons.

#include <wx/colour.h>

// The colour of a command's button (CMD_RECORD to CMD_LOOP).
wxColour CommandColour(int command);
// The darker shade it takes while its command is on: recording, paused, looping.
wxColour ActiveCommandColour(int command);
