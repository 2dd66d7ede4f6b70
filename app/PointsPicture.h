#pragma once

// The marks of a sequence drawn as a picture of the target's client area, clear where nothing is
// drawn.

#include "model/PointMarks.h"
#include "platform/Platform.h"

#include <wx/gdicmn.h>
#include <wx/image.h>

#include <vector>

platform::RgbaPicture DrawPointMarks(const std::vector<Mark>& marks, const wxSize& size);

// The picture whose pixels, laid over black, give `onBlack` and, over white, `onWhite`: how far
// the two differ tells how clear each pixel is. Both images of one size.
platform::RgbaPicture PictureFromBackgrounds(const wxImage& onBlack, const wxImage& onWhite);
