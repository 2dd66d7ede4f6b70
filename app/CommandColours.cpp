#include "app/CommandColours.h"

#include "model/Models.h"

#include <array>

namespace {

// Light enough that the buttons' white text stays readable.
constexpr int kActiveLightness = 65;

const std::array<wxColour, CMD_LOOP> kColours = {
    wxColour(255, 0, 127),  // record
    wxColour(30, 200, 30),  // play
    wxColour(255, 128, 0),  // pause
    wxColour(250, 30, 30),  // stop
    wxColour(30, 144, 255), // restart
    wxColour(138, 43, 226), // loop
};

} // namespace

wxColour CommandColour(int command) {
    return kColours.at(static_cast<std::size_t>(command - CMD_RECORD));
}

wxColour ActiveCommandColour(int command) {
    return CommandColour(command).ChangeLightness(kActiveLightness);
}
