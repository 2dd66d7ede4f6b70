#include "app/ProgramIcons.h"

// Every size of the icon resource that Tapwright.rc embeds from app/icons/tapwright.ico. The
// toolkit built for Windows cannot decode PNG, but the system reads the resource itself.
wxIconBundle ProgramIcons() {
    return wxIconBundle("tapwright", nullptr);
}
