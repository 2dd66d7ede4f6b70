#include "app/ProgramIcons.h"

#include "app/EmbeddedFile.h"

#include <wx/image.h>
#include <wx/mstream.h>

// The PNGs of app/icons, compiled in, so that the frame has its icon wherever the program
// runs from.
extern const std::vector<EmbeddedFile> kProgramIconPngs;

wxIconBundle ProgramIcons() {
    if (!wxImage::FindHandler(wxBITMAP_TYPE_PNG)) {
        wxImage::AddHandler(new wxPNGHandler);
    }
    wxIconBundle icons;
    for (const EmbeddedFile& png : kProgramIconPngs) {
        wxMemoryInputStream stream(png.data, png.size);
        icons.AddIcon(stream, wxBITMAP_TYPE_PNG);
    }
    return icons;
}
