#pragma once

// The program's icon in the notification area: its colour tells what runs, its tooltip is the
// status line, and its menu drives the window's transport commands.

#include "platform/Platform.h"

#include <wx/icon.h>
#include <wx/taskbar.h>

#include <functional>

enum class TrayState { Idle, Recording, Playing, Paused };

// What the tray's menu reads from its window and asks of it.
struct TrayActions {
    // The hotkey of a command (CMD_RECORD to CMD_STOP) as the hotkey fields name it; empty when
    // it has none that works.
    std::function<wxString(int command)> hotkeyText;
    // Runs a command as its button does.
    std::function<void(int command)> runCommand;
    std::function<bool()> windowShown;
    std::function<void(bool show)> showWindow;
    std::function<bool()> minimisesToTray;
    std::function<void(bool on)> setMinimiseToTray;
    std::function<void()> quit;
    std::function<platform::Clock::time_point()> now;
};

class TrayIcon final : public wxTaskBarIcon {
public:
    enum MenuId {
        ID_TRAY_PLAY = wxID_HIGHEST + 1,
        ID_TRAY_PAUSE,
        ID_TRAY_STOP,
        ID_TRAY_RECORD,
        ID_TRAY_SHOW,
        ID_TRAY_MINIMISE,
        ID_TRAY_QUIT,
    };

    explicit TrayIcon(TrayActions actions);
    ~TrayIcon() override;
    TrayIcon(const TrayIcon&) = delete;
    TrayIcon& operator=(const TrayIcon&) = delete;

    // Shows the state by colour and the status as the tooltip. A new state shows at once; a
    // status that changes while the state stays (a count, a position) at most once a second,
    // since each change redraws the icon in the tray. Where no tray runs the icon waits for one
    // without failing.
    void Show(TrayState state, const wxString& status);
    TrayState State() const { return state; }
    const wxString& Tooltip() const { return tooltip; }

    // The menu as a right-click shows it; its items' events come to this icon.
    wxMenu* CreatePopupMenu() override;

private:
    void OnMenu(wxCommandEvent& event);

    TrayActions actions;
    TrayState state = TrayState::Idle;
    wxString tooltip;
    bool shown = false;
    platform::Clock::time_point shownAt{};
};

// The icon of a state: a disc in the colour of the button of what runs, grey when idle.
wxIcon TrayStateIcon(TrayState state);
