#pragma once

// The program's icon, in the sizes that title bars, task bars and switchers ask for.

#include <wx/iconbndl.h>

wxIconBundle ProgramIcons();
