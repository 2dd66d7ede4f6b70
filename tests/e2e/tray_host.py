"""A notification area on the scenario's X server: Debian's trayer, whose window named "panel"
(class "trayer") holds one socket window per docked icon, the icon's own window inside it.

The panel keeps a fixed width. Widening with each icon moves its frame, and Wine 8 then kept
the docked icon's old place in about half of the runs (measured: the X clicks reached
explorer.exe, but no mouse message reached the icon, so no menu opened); with a fixed width,
twelve menus in twelve opened."""

import re
import subprocess
import time

from xsession import wait_until

PANEL_WIDTH = 64
# The side of the square above and left of the panel's right end where the menu opens, in pixels.
MENU_AREA = 300
MENU_ATTEMPTS = 3
# A child of the panel in xwininfo's tree: id, size and position on the root.
CHILD = re.compile(r"^\s*(0x[0-9a-f]+) .*\s(\d+)x(\d+)[+-]-?\d+[+-]-?\d+\s+\+(-?\d+)\+(-?\d+)$",
                   re.M)


class TrayHost:
    def __init__(self, session):
        self.session = session
        self.process = subprocess.Popen(
            ["trayer", "--edge", "bottom", "--align", "right", "--widthtype", "pixel",
             "--width", str(PANEL_WIDTH)],
            env=session.env, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        # Ended with the session's other programs.
        session.processes.append(self.process)
        self.panel = wait_until("trayer's panel", self._find_panel, 15)

    def _xwininfo(self, *args):
        return subprocess.run(["xwininfo", *args], env=self.session.env, capture_output=True,
                              text=True).stdout

    def _find_panel(self):
        found = re.search(r'^\s*(0x[0-9a-f]+) "panel": \("panel" "trayer"\)',
                          self._xwininfo("-root", "-tree"), re.M)
        return int(found.group(1), 16) if found else None

    def icons(self):
        """The docked icons' windows, as (left, top, right, bottom) on the root: the windows
        inside the panel's sockets (the panel's other child is 1 x 1 px)."""
        found = []
        for socket in CHILD.finditer(self._xwininfo("-children", "-id", str(self.panel))):
            width, height = int(socket.group(2)), int(socket.group(3))
            if width > 1 and height > 1 and CHILD.search(
                    self._xwininfo("-children", "-id", socket.group(1))):
                left, top = int(socket.group(4)), int(socket.group(5))
                found.append((left, top, left + width, top + height))
        return sorted(found)

    def _menu_shown(self, top, right):
        """Whether a menu lies on the black root above and left of the icon, where either
        toolkit opens the icon's menu at the bottom right of the screen."""
        mean = subprocess.run(
            ["import", "-window", "root", "-crop",
             f"{MENU_AREA}x{MENU_AREA}+{right - MENU_AREA}+{top - MENU_AREA}", "+repage",
             "-format", "%[fx:mean]", "info:"],
            env=self.session.env, capture_output=True, text=True, check=True).stdout
        return float(mean) > 0.05

    def open_menu(self, before_click=lambda: None):
        """Right-clicks the last docked icon until its menu shows. Screenshots taken while Wine
        handles the click kept the menu from opening (measured: polled every 0.3 s from the
        click, no menu in three runs; first taken after 2 s, the menu every time), so each click
        is given two seconds before the look, and is given again if no menu shows."""
        left, top, right, bottom = self.icons()[-1]
        for _ in range(MENU_ATTEMPTS):
            before_click()
            self.session.xdotool("mousemove", "--sync", (left + right) // 2, (top + bottom) // 2,
                                 "sleep", "0.5", "click", 3)
            time.sleep(2)
            if self._menu_shown(top, right):
                return
        raise TimeoutError(f"the icon's menu did not open after {MENU_ATTEMPTS} right-clicks")
