"""A notification area on the scenario's X server: Debian's trayer, whose window named "panel"
(class "trayer") is 2 px wide when empty and widens by each icon it docks."""

import re
import subprocess

from xsession import wait_until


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

    def open_menu(self):
        """Right-clicks the last docked icon, at the panel's right end."""
        _, top, right, bottom = self.rect()
        size = bottom - top
        self.session.click(right - size // 2, top + size // 2, 3)
