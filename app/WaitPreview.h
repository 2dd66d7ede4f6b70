#pragma once

// What a wait waits for, drawn for a person: its colour as a swatch, or its picture.

#include "model/Models.h"

#include <wx/bitmap.h>

// Fits within a square of `side` pixels, framed in grey so that a light colour or picture still
// shows its edge; a picture is never stretched out of shape. A null bitmap for an action that is
// not a wait, or an image wait whose picture holds no pixels.
wxBitmap WaitPreview(const MouseAction& wait, int side);
