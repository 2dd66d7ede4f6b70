"""Drives Tapwright++.exe under Wine as a person's Windows tools would: controls are the
frame's child windows, listed by a small Win32 helper in the same prefix; input goes through
the X server, which Wine takes as real input."""

import fcntl
import shutil
import subprocess
import tempfile
from pathlib import Path

from fixture import TITLE, TargetProcess, vk_name
from program_driver import MAIN_TITLE, ProgramDriver
from scenario import Control, check
from xsession import wait_until

BS_TYPEMASK = 0xF
BS_GROUPBOX = 0x7
CHECK_BOX_TYPES = (0x2, 0x3)  # BS_CHECKBOX, BS_AUTOCHECKBOX: a push-like one is a toggle
WS_DISABLED = 0x08000000
KINDS = {"Static": "label", "ComboBox": "choice", "Edit": "text"}
# The least width of the action table's first column, in device-independent pixels.
FIRST_COLUMN_WIDTH = 40


def wine_env(base, prefix):
    return dict(base, WINEPREFIX=str(prefix), WINEDEBUG="-all",
                WINEDLLOVERRIDES="mscoree,mshtml=;winedbg.exe=")


def ensure_prefix(env, prefix):
    """Creates the Wine prefix on first use (15 to 25 s), once even with parallel runs."""
    prefix = Path(prefix)
    prefix.parent.mkdir(parents=True, exist_ok=True)
    with open(f"{prefix}.lock", "w") as lock:
        fcntl.flock(lock, fcntl.LOCK_EX)
        if not (prefix / "system.reg").exists():
            subprocess.run(["wineboot", "--init"], env=env, check=True,
                           stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
            subprocess.run(["wineserver", "-w"], env=env, check=True)


def set_display_dpi(env, dpi):
    """The prefix's display scale, 96 for 100 %: read once, when the wineserver starts."""
    subprocess.run(["wineserver", "-w"], env=env, check=True)
    subprocess.run(["wine", "reg", "add", r"HKCU\Control Panel\Desktop", "/v", "LogPixels",
                    "/t", "REG_DWORD", "/d", str(dpi), "/f"], env=env, check=True,
                   stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    subprocess.run(["wineserver", "-w"], env=env, check=True)


class WindowRecord:
    """One line of the helper: a window and what a spy tool shows of it."""

    def __init__(self, line):
        fields = line.split("\t")
        self.hwnd = int(fields[0])
        self.class_name = fields[2]
        self.left, self.top, self.right, self.bottom = map(int, fields[3].split())
        self.visible = fields[4] == "1"
        self.style = int(fields[5], 16)
        self.checked = fields[6] == "1"
        self.parent = int(fields[7])
        self.text = fields[8]
        self.selection = int(fields[9]) if len(fields) > 9 else -1
        self.items = tuple(fields[10:])

    def control(self):
        if self.class_name == "Button":
            button_type = self.style & BS_TYPEMASK
            if button_type == BS_GROUPBOX:
                return None
            kind = "toggle" if button_type in CHECK_BOX_TYPES else "button"
            name = self.text.replace("&", "")
        elif self.class_name in KINDS:
            kind, name = KINDS[self.class_name], self.text
            if kind == "choice":
                name = self.items[self.selection] if 0 <= self.selection < len(self.items) else ""
        else:
            return None
        return Control(kind, name, self.left, self.top, self.right - self.left,
                       self.bottom - self.top, checked=self.checked, items=self.items,
                       enabled=not self.style & WS_DISABLED)


class Win32Target(TargetProcess):
    key_name = staticmethod(vk_name)

    def __init__(self, driver, x, y):
        self.driver = driver
        super().__init__(["wine", str(driver.bin / "win32_target.exe")], driver.env,
                         driver.workdir / "target.log", x, y)

    def origin(self):
        x, y, _, _ = map(int, self.driver.helper("client", self.window).split())
        return x, y

    def move(self, x, y):
        session = self.driver.session
        window = wait_until("the target's X window",
                            lambda: session.find_windows(f"^{TITLE}$"), 10)[0]
        session.move_window(window, x, y)


class WindowsDriver(ProgramDriver):
    platform = "windows"
    target_name = "win32_target"
    close_timeout = 20
    second_start_timeout = 30

    def __init__(self, session, bin_dir, prefix, workdir, dpi=96):
        super().__init__(session, Path(workdir))
        self.bin = Path(bin_dir)
        self.env = wine_env(session.env, prefix)
        self.scale = dpi / 96
        ensure_prefix(self.env, prefix)
        set_display_dpi(self.env, dpi)
        users = [p for p in (Path(prefix) / "drive_c" / "users").iterdir() if p.name != "Public"]
        self.roaming = users[0] / "AppData" / "Roaming"
        shutil.rmtree(self.roaming / "TapwrightWx", ignore_errors=True)

    def helper(self, *args):
        # Output goes through a file: the wineserver and other daemons that a Wine process
        # may start inherit its handles, and a pipe would never reach its end.
        with tempfile.TemporaryFile() as out:
            subprocess.run(["wine", str(self.bin / "list_windows.exe"), *map(str, args)],
                           env=self.env, check=True, stdout=out, stderr=subprocess.DEVNULL)
            out.seek(0)
            return out.read().decode("utf-8", errors="replace")

    def _records(self, *args):
        return [WindowRecord(line) for line in self.helper(*args).splitlines() if line]

    def _top_level(self, title, text=None):
        # The tray icon's tooltip is a top-level window that bears the program's name too.
        found = [w for w in self._records("top") if w.text == title and
                 w.class_name != "tooltips_class32"]
        return found[0] if found else None

    def main_window_active(self):
        """Whether the main window is Windows' foreground window. Wine 8 does not ask the window
        manager to activate a window that another process brought to the foreground."""
        return any(w.text == MAIN_TITLE for w in self._records("foreground"))

    def start_target(self, x, y):
        self.target = Win32Target(self, x, y)
        return self.target

    def start_app(self):
        self._launch(["wine", str(self.bin / "Tapwright++.exe"), *self.language_arguments()],
                     self.env)
        wait_until("the main window", lambda: self._top_level(MAIN_TITLE), 60, interval=0.3)

    def _controls_of(self, window):
        records = self._records("children", window.hwnd)
        return [c for c in (r.control() for r in records if r.visible) if c]

    def controls(self):
        return self._controls_of(wait_until("the main window",
                                            lambda: self._top_level(MAIN_TITLE), 10))

    def table_rows(self):
        # wxMSW draws its data view itself: the rows are not windows and not readable here.
        return None

    def table_cell(self, row, column):
        """wxMSW draws the rows itself inside one window: only the first row's place is known,
        at the top of that window. The columns are as wide as their texts in the program's
        font; the first one is at least as wide as its width here, and the last one, Delay,
        takes the rest of the row."""
        check(row == 0, "only the first row of the table can be found under Wine")
        main = wait_until("the main window", lambda: self._top_level(MAIN_TITLE), 10)
        rows = next(r for r in self._records("children", main.hwnd) if r.class_name == "wxDataView")
        top = rows.top + round(6 * self.scale)
        if column == "Delay":
            return rows.right - round(12 * self.scale), top
        check(column == "#", f"the {column} column cannot be found under Wine")
        return rows.left + round(FIRST_COLUMN_WIDTH / 2 * self.scale), top

    def screenshot(self, path):
        # Wine draws the frame itself, inside the window's rectangle.
        window = wait_until("the main window", lambda: self._top_level(MAIN_TITLE), 10)
        self.session.screenshot_area(window.left, window.top, window.right, window.bottom, path)

    def stop(self):
        super().stop()
        subprocess.run(["wineserver", "-k"], env=self.env, capture_output=True)
