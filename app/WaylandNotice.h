#pragma once

// On a Wayland session the program runs through XWayland and can only see and drive X11
// windows. The user is told so at start, until they tick "Do not show again".

class Dialogs;

void ShowWaylandNotice(bool waylandSession, Dialogs& dialogs);
