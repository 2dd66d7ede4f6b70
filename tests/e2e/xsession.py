"""A private X session for one scenario run: Xvfb, openbox and the input and screen tools a
person would use (xdotool, ImageMagick's import), plus the few Xlib queries that no tool
offers (pointer button state, window-to-root coordinates)."""

import ctypes
import os
import shutil
import subprocess
import tempfile
import time
from pathlib import Path

from server_times import ServerTimes

FAILED_SEARCH_TRIES = 5

def wait_until(what, predicate, timeout, interval=0.05):
    """Polls predicate until it returns something truthy; raises naming `what` on time-out."""
    deadline = time.monotonic() + timeout
    while True:
        value = predicate()
        if value:
            return value
        if time.monotonic() > deadline:
            raise TimeoutError(f"timed out after {timeout} s waiting for {what}")
        time.sleep(interval)


class _Xlib:
    """ctypes bindings of the three Xlib calls the scenario needs."""

    def __init__(self, display_name):
        self.lib = ctypes.CDLL("libX11.so.6")
        self.lib.XOpenDisplay.restype = ctypes.c_void_p
        self.lib.XOpenDisplay.argtypes = [ctypes.c_char_p]
        self.lib.XDefaultRootWindow.restype = ctypes.c_ulong
        self.lib.XDefaultRootWindow.argtypes = [ctypes.c_void_p]
        self.lib.XQueryPointer.argtypes = [ctypes.c_void_p, ctypes.c_ulong] + [
            ctypes.c_void_p
        ] * 7
        self.lib.XTranslateCoordinates.argtypes = [
            ctypes.c_void_p, ctypes.c_ulong, ctypes.c_ulong, ctypes.c_int, ctypes.c_int,
            ctypes.c_void_p, ctypes.c_void_p, ctypes.c_void_p,
        ]
        self.lib.XCloseDisplay.argtypes = [ctypes.c_void_p]
        self.display = self.lib.XOpenDisplay(display_name.encode())
        if not self.display:
            raise RuntimeError(f"cannot open display {display_name}")
        self.root = self.lib.XDefaultRootWindow(self.display)

    def pointer_buttons(self):
        """Buttons 1 to 5 currently held, as a set of button numbers."""
        root, child = ctypes.c_ulong(), ctypes.c_ulong()
        rx, ry, wx, wy = (ctypes.c_int() for _ in range(4))
        mask = ctypes.c_uint()
        self.lib.XQueryPointer(self.display, self.root, ctypes.byref(root), ctypes.byref(child),
                               ctypes.byref(rx), ctypes.byref(ry), ctypes.byref(wx),
                               ctypes.byref(wy), ctypes.byref(mask))
        return {b for b in range(1, 6) if mask.value & (1 << (7 + b))}

    def to_root(self, window, x, y):
        rx, ry, child = ctypes.c_int(), ctypes.c_int(), ctypes.c_ulong()
        if not self.lib.XTranslateCoordinates(self.display, window, self.root, x, y,
                                              ctypes.byref(rx), ctypes.byref(ry),
                                              ctypes.byref(child)):
            raise RuntimeError(f"window {window:#x} is not on this screen")
        return rx.value, ry.value

    def close(self):
        self.lib.XCloseDisplay(self.display)


class XSession:
    """Xvfb on a display of its own choosing, with openbox so that frames, stacking and
    activation behave as on a desktop; without it for a program that manages the screen itself
    (a Wayland compositor drawing into it)."""

    def __init__(self, width=1280, height=1024, window_manager=True):
        self.processes = []
        read_end, write_end = os.pipe()
        xvfb = subprocess.Popen(
            ["Xvfb", "-displayfd", str(write_end), "-screen", "0", f"{width}x{height}x24",
             "-nolisten", "tcp"],
            pass_fds=(write_end,), stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        self.processes.append(xvfb)
        os.close(write_end)
        with os.fdopen(read_end) as pipe:
            number = pipe.readline().strip()
        if not number:
            self.close()
            raise RuntimeError("Xvfb did not start")
        self.display = f":{number}"
        self.env = dict(os.environ, DISPLAY=self.display)
        # Not a Wayland session, or the program would first ask about it.
        self.env.pop("WAYLAND_DISPLAY", None)
        self.env.pop("XDG_SESSION_TYPE", None)
        self.xlib = _Xlib(self.display)
        self.server_times = ServerTimes(self.display)
        if not window_manager:
            return
        # openbox announces itself before it manages windows; a window mapped in between is
        # never mapped. Its start-up command runs once it is ready.
        self.folder = tempfile.mkdtemp(prefix="xsession-")
        ready = Path(self.folder) / "openbox-ready"
        self.processes.append(subprocess.Popen(
            ["openbox", "--sm-disable", "--startup", f"touch '{ready}'"], env=self.env,
            stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL))
        wait_until("openbox", ready.exists, 15)

    def xdotool(self, *args):
        return subprocess.run(["xdotool", *map(str, args)], env=self.env, check=True,
                              capture_output=True, text=True).stdout

    def click(self, x, y, button=1):
        self.xdotool("mousemove", "--sync", x, y, "click", button)

    def key(self, *keys):
        self.xdotool("key", *keys)

    def type_text(self, text):
        self.xdotool("type", "--delay", 30, text)

    def pointer_buttons(self):
        return self.xlib.pointer_buttons()

    def to_root(self, window, x, y):
        return self.xlib.to_root(window, x, y)

    def find_windows(self, name):
        """X windows whose title matches the regular expression `name`. xdotool walks the
        whole tree and dies of an X error when a window goes during the walk (a tooltip, a
        menu), which would read as no match: such a search is made again."""
        for _ in range(FAILED_SEARCH_TRIES):
            result = subprocess.run(["xdotool", "search", "--onlyvisible", "--name", name],
                                    env=self.env, capture_output=True, text=True)
            if result.returncode == 0 or not result.stderr.strip():
                return [int(w) for w in result.stdout.split()]
        raise RuntimeError(f"xdotool search failed: {result.stderr.strip()}")

    def managed_windows(self):
        """The windows the window manager lists as its clients (_NET_CLIENT_LIST); None where
        no window manager publishes the list."""
        listed = subprocess.run(["xprop", "-root", "_NET_CLIENT_LIST"], env=self.env,
                                capture_output=True, text=True).stdout
        if "#" not in listed:
            return None
        return {int(w, 16) for w in listed.split("#", 1)[1].replace(",", " ").split()}

    def activate(self, window):
        self.xdotool("windowactivate", "--sync", window)

    def active_window(self):
        """The window the window manager names active (_NET_ACTIVE_WINDOW), or None."""
        result = subprocess.run(["xdotool", "getactivewindow"], env=self.env,
                                capture_output=True, text=True)
        return int(result.stdout) if result.returncode == 0 and result.stdout.strip() else None

    def window_rect(self, window):
        """A window's inside, without the window manager's frame: left, top, right, bottom.
        xwininfo, as xdotool counts the frame's offset twice under a reparenting manager."""
        info = subprocess.run(["xwininfo", "-id", str(window)], env=self.env, check=True,
                              capture_output=True, text=True).stdout
        values = dict(line.strip().split(":", 1) for line in info.splitlines()
                      if ":" in line and not line.startswith("xwininfo"))
        left = int(values["Absolute upper-left X"])
        top = int(values["Absolute upper-left Y"])
        return left, top, left + int(values["Width"]), top + int(values["Height"])

    def move_window(self, window, x, y):
        self.xdotool("windowmove", "--sync", window, x, y)

    def close_window(self, window):
        """Alt+F4 on the activated window: the window manager asks the program to close."""
        self.xdotool("windowactivate", "--sync", window)
        self.key("alt+F4")

    def screenshot(self, window, path):
        """The window with its frame."""
        subprocess.run(["import", "-window", str(window), "-frame", str(path)], env=self.env,
                       check=True, capture_output=True)

    def screenshot_area(self, left, top, right, bottom, path):
        """A rectangle of the screen, clipped to it."""
        left, top = max(left, 0), max(top, 0)
        subprocess.run(["import", "-window", "root", "-crop",
                        f"{right - left}x{bottom - top}+{left}+{top}", "+repage", str(path)],
                       env=self.env, check=True, capture_output=True)

    def close(self):
        if hasattr(self, "server_times"):
            self.server_times.close()
        if hasattr(self, "xlib"):
            self.xlib.close()
        for process in reversed(self.processes):
            process.terminate()
            try:
                process.wait(5)
            except subprocess.TimeoutExpired:
                process.kill()
                process.wait()
        if hasattr(self, "folder"):
            shutil.rmtree(self.folder, ignore_errors=True)
