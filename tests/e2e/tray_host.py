"""A notification area on the scenario's X server: Debian's trayer, whose window named "panel"
(class "trayer") is 2 px wide when empty and widens by each icon it docks."""

import re
import subprocess
import time

from xsession import wait_until

# The side of the square above and left of the panel's right end where the menu opens, in pixels.
MENU_AREA = 300
MENU_ATTEMPTS = 3


class TrayHost:
    def __init__(self, session):
        self.session = session
        self.process = subprocess.Popen(
            ["trayer", "--edge", "bottom", "--align", "right", "--widthtype", "request"],
            env=session.env, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        # Ended with the session's other programs.
        session.processes.append(self.process)
        self.panel = wait_until("trayer's panel", self._find_panel, 15)

    def _find_panel(self):
        tree = subprocess.run(["xwininfo", "-root", "-tree"], env=self.session.env,
                              capture_output=True, text=True).stdout
        found = re.search(r'^\s*(0x[0-9a-f]+) "panel": \("panel" "trayer"\)', tree, re.M)
        return int(found.group(1), 16) if found else None

    def rect(self):
        return self.session.window_rect(self.panel)

    def width(self):
        left, _, right, _ = self.rect()
        return right - left

    def _menu_shown(self, top, right):
        """Whether a menu lies on the black root above and left of the panel's right end, where
        either toolkit opens the icon's menu at the bottom right of the screen."""
        mean = subprocess.run(
            ["import", "-window", "root", "-crop",
             f"{MENU_AREA}x{MENU_AREA}+{right - MENU_AREA}+{top - MENU_AREA}", "+repage",
             "-format", "%[fx:mean]", "info:"],
            env=self.session.env, capture_output=True, text=True, check=True).stdout
        return float(mean) > 0.05

    def open_menu(self, before_click=lambda: None):
        """Right-clicks the last docked icon, at the panel's right end, until its menu shows.
        Screenshots taken while Wine handles the click kept the menu from opening (measured:
        polled every 0.3 s from the click, no menu in three runs; first taken after 2 s, the
        menu every time), so each click is given two seconds before the look, and is given
        again if no menu shows."""
        _, top, right, bottom = self.rect()
        size = bottom - top
        for _ in range(MENU_ATTEMPTS):
            before_click()
            self.session.xdotool("mousemove", "--sync", right - size // 2, top + size // 2,
                                 "sleep", "0.5", "click", 3)
            time.sleep(2)
            if self._menu_shown(top, right):
                return
        raise TimeoutError(f"the icon's menu did not open after {MENU_ATTEMPTS} right-clicks")
