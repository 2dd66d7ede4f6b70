#include "app/TrayIcon.h"

#include "app/CommandColours.h"
#include "model/Models.h"

#include <wx/image.h>
#include <wx/menu.h>
#include <wx/notifmsg.h>

#include <algorithm>
#include <cmath>

namespace {

constexpr int kIconSize = 32;
constexpr std::chrono::seconds kTooltipInterval{1};
const wxColour kIdleColour(128, 128, 128);

wxColour StateColour(TrayState state) {
    switch (state) {
    case TrayState::Recording:
        return CommandColour(CMD_RECORD);
    case TrayState::Playing:
        return CommandColour(CMD_PLAY);
    case TrayState::Paused:
        return CommandColour(CMD_PAUSE);
    case TrayState::Idle:
        break;
    }
    return kIdleColour;
}

// The item's label, with the command's hotkey where it has one.
wxString CommandLabel(const wxString& name, const wxString& nameWithKey, const wxString& key) {
    return key.empty() ? name : wxString::Format(nameWithKey, key);
}

} // namespace

wxIcon TrayStateIcon(TrayState state) {
    const wxColour fill = StateColour(state);
    const wxColour rim = fill.ChangeLightness(60);
    wxImage image(kIconSize, kIconSize);
    image.InitAlpha();
    const double centre = (kIconSize - 1) / 2.0;
    const double radius = kIconSize / 2.0 - 1;
    for (int y = 0; y < kIconSize; ++y) {
        for (int x = 0; x < kIconSize; ++x) {
            const double distance = std::hypot(x - centre, y - centre);
            // A pixel's cover of the disc, for a smooth edge; a two-pixel rim inside it.
            const double cover = std::clamp(radius - distance + 0.5, 0.0, 1.0);
            const wxColour& colour = distance > radius - 2 ? rim : fill;
            image.SetRGB(x, y, colour.Red(), colour.Green(), colour.Blue());
            image.SetAlpha(x, y, static_cast<unsigned char>(std::lround(cover * 255)));
        }
    }
    wxIcon icon;
    icon.CopyFromBitmap(wxBitmap(image));
    return icon;
}

TrayIcon::TrayIcon(TrayActions actions) : actions(std::move(actions)) {
    Bind(wxEVT_MENU, &TrayIcon::OnMenu, this, ID_TRAY_PLAY, ID_TRAY_QUIT);
    Bind(wxEVT_TASKBAR_LEFT_DCLICK,
         [this](wxTaskBarIconEvent&) { this->actions.showWindow(!this->actions.windowShown()); });
#ifdef __WXMSW__
    // Notifications are balloons on this icon. Without it, wxMSW adds an icon of its own for each
    // and removes it only when the balloon times out, which a tray that shows no balloons (Wine's
    // in an X tray) never reports: that icon's hidden window then kept the program from ending.
    wxNotificationMessage::UseTaskBarIcon(this);
#endif
}

TrayIcon::~TrayIcon() {
#ifdef __WXMSW__
    wxNotificationMessage::UseTaskBarIcon(nullptr);
#endif
}

void TrayIcon::Show(TrayState newState, const wxString& status) {
    if (shown && newState == state &&
        (status == tooltip || actions.now() - shownAt < kTooltipInterval)) {
        return;
    }
    state = newState;
    tooltip = status;
    shownAt = actions.now();
    // False where the system has no notification area; the window works on without it.
    shown = SetIcon(TrayStateIcon(state), tooltip);
}

wxMenu* TrayIcon::CreatePopupMenu() {
    auto* menu = new wxMenu;
    menu->Append(ID_TRAY_PLAY,
                 CommandLabel(_("Play"), _("Play (%s)"), actions.hotkeyText(CMD_PLAY)));
    menu->Append(ID_TRAY_PAUSE,
                 CommandLabel(_("Pause"), _("Pause (%s)"), actions.hotkeyText(CMD_PAUSE)));
    menu->Append(ID_TRAY_STOP,
                 CommandLabel(_("Stop"), _("Stop (%s)"), actions.hotkeyText(CMD_STOP)));
    menu->Append(ID_TRAY_RECORD,
                 CommandLabel(_("Record"), _("Record (%s)"), actions.hotkeyText(CMD_RECORD)));
    menu->AppendSeparator();
    menu->Append(ID_TRAY_SHOW, actions.windowShown() ? _("Hide") : _("Show Tapwright++"));
    menu->AppendCheckItem(ID_TRAY_MINIMISE, _("Minimise to the tray"))
        ->Check(actions.minimisesToTray());
    menu->AppendSeparator();
    menu->Append(ID_TRAY_QUIT, _("Quit"));
    return menu;
}

void TrayIcon::OnMenu(wxCommandEvent& event) {
    switch (event.GetId()) {
    case ID_TRAY_PLAY:
        actions.runCommand(CMD_PLAY);
        break;
    case ID_TRAY_PAUSE:
        actions.runCommand(CMD_PAUSE);
        break;
    case ID_TRAY_STOP:
        actions.runCommand(CMD_STOP);
        break;
    case ID_TRAY_RECORD:
        actions.runCommand(CMD_RECORD);
        break;
    case ID_TRAY_SHOW:
        actions.showWindow(!actions.windowShown());
        break;
    case ID_TRAY_MINIMISE:
        actions.setMinimiseToTray(!actions.minimisesToTray());
        break;
    case ID_TRAY_QUIT:
        actions.quit();
        break;
    }
}
