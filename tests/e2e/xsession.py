"""A private X session for one scenario run: Xvfb, openbox and the input and screen tools a
person would use (xdotool, ImageMagick's import), plus the few Xlib queries that no tool
offers (pointer button state, window-to-root coordinates)."""

import ctypes
import os
import shutil
import select
import subprocess
import tempfile
import threading
import time
from pathlib import Path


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


class _XIEventMask(ctypes.Structure):
    _fields_ = [("deviceid", ctypes.c_int), ("mask_len", ctypes.c_int),
                ("mask", ctypes.POINTER(ctypes.c_ubyte))]


class _GenericEventCookie(ctypes.Structure):
    _fields_ = [("type", ctypes.c_int), ("serial", ctypes.c_ulong), ("send_event", ctypes.c_int),
                ("display", ctypes.c_void_p), ("extension", ctypes.c_int),
                ("evtype", ctypes.c_int), ("cookie", ctypes.c_uint), ("data", ctypes.c_void_p)]


class _XIRawEvent(ctypes.Structure):
    _fields_ = [("type", ctypes.c_int), ("serial", ctypes.c_ulong), ("send_event", ctypes.c_int),
                ("display", ctypes.c_void_p), ("extension", ctypes.c_int),
                ("evtype", ctypes.c_int), ("time", ctypes.c_ulong), ("deviceid", ctypes.c_int),
                ("sourceid", ctypes.c_int), ("detail", ctypes.c_int), ("flags", ctypes.c_int)]


class _XMotionEvent(ctypes.Structure):
    _fields_ = [("type", ctypes.c_int), ("serial", ctypes.c_ulong), ("send_event", ctypes.c_int),
                ("display", ctypes.c_void_p), ("window", ctypes.c_ulong),
                ("root", ctypes.c_ulong), ("subwindow", ctypes.c_ulong), ("time", ctypes.c_ulong),
                ("x", ctypes.c_int), ("y", ctypes.c_int)]


class ServerTimes:
    """The X server's own time stamps (ms) of pointer input. A client's receive time lags the
    input by its scheduling delay, tens of ms on a loaded machine; the server's does not.
    Buttons come from XInput2 raw events on the root window (a button press can be selected
    by one client only, the window's own). Motion comes from MotionNotify on watched windows,
    which the server sends to every client that asks, alike (raw motion misses XTEST's
    absolute moves)."""

    GENERIC_EVENT = 35
    MOTION_NOTIFY = 6
    POINTER_MOTION_MASK = 1 << 6
    RAW_BUTTONS = {15: "down", 16: "up"}  # XI_RawButtonPress, XI_RawButtonRelease

    def __init__(self, display_name):
        self.x11 = ctypes.CDLL("libX11.so.6")
        self.xi = ctypes.CDLL("libXi.so.6")
        self.x11.XOpenDisplay.restype = ctypes.c_void_p
        self.x11.XOpenDisplay.argtypes = [ctypes.c_char_p]
        for name in ("XDefaultRootWindow", "XConnectionNumber", "XPending", "XCloseDisplay",
                     "XFlush"):
            getattr(self.x11, name).argtypes = [ctypes.c_void_p]
        self.x11.XDefaultRootWindow.restype = ctypes.c_ulong
        self.x11.XNextEvent.argtypes = [ctypes.c_void_p, ctypes.c_void_p]
        self.x11.XGetEventData.argtypes = [ctypes.c_void_p, ctypes.c_void_p]
        self.x11.XFreeEventData.argtypes = [ctypes.c_void_p, ctypes.c_void_p]
        self.x11.XQueryExtension.argtypes = [ctypes.c_void_p, ctypes.c_char_p] + [
            ctypes.c_void_p] * 3
        self.x11.XSelectInput.argtypes = [ctypes.c_void_p, ctypes.c_ulong, ctypes.c_long]
        self.xi.XIQueryVersion.argtypes = [ctypes.c_void_p] * 3
        self.xi.XISelectEvents.argtypes = [ctypes.c_void_p, ctypes.c_ulong, ctypes.c_void_p,
                                           ctypes.c_int]
        self.lock = threading.Lock()
        self.display = self.x11.XOpenDisplay(display_name.encode())
        opcode, event, error = ctypes.c_int(), ctypes.c_int(), ctypes.c_int()
        if not self.x11.XQueryExtension(self.display, b"XInputExtension", ctypes.byref(opcode),
                                        ctypes.byref(event), ctypes.byref(error)):
            raise RuntimeError("the X server has no XInput extension")
        self.opcode = opcode.value
        # 2.2: raw events reach us even while another client holds a grab.
        major, minor = ctypes.c_int(2), ctypes.c_int(2)
        self.xi.XIQueryVersion(self.display, ctypes.byref(major), ctypes.byref(minor))
        bits = (ctypes.c_ubyte * 3)()
        for evtype in self.RAW_BUTTONS:
            bits[evtype >> 3] |= 1 << (evtype & 7)
        mask = _XIEventMask(1, 3, bits)  # XIAllMasterDevices
        self.xi.XISelectEvents(self.display, self.x11.XDefaultRootWindow(self.display),
                               ctypes.byref(mask), 1)
        self.x11.XFlush(self.display)
        self.button_log = []
        self.motion_log = []
        self.running = True
        self.thread = threading.Thread(target=self._run, daemon=True)
        self.thread.start()

    def watch_motion(self, window):
        with self.lock:
            self.x11.XSelectInput(self.display, window, self.POINTER_MOTION_MASK)
            self.x11.XFlush(self.display)

    def _run(self):
        fd = self.x11.XConnectionNumber(self.display)
        event = ctypes.create_string_buffer(192)  # sizeof(XEvent)
        while self.running:
            select.select([fd], [], [], 0.05)
            with self.lock:
                while self.x11.XPending(self.display):
                    self.x11.XNextEvent(self.display, event)
                    self._take(event)

    def _take(self, event):
        cookie = _GenericEventCookie.from_buffer(event)
        if cookie.type == self.MOTION_NOTIFY:
            motion = _XMotionEvent.from_buffer(event)
            self.motion_log.append((motion.window, motion.x, motion.y, motion.time))
        elif (cookie.type == self.GENERIC_EVENT and cookie.extension == self.opcode and
              self.x11.XGetEventData(self.display, event)):
            raw = ctypes.cast(cookie.data, ctypes.POINTER(_XIRawEvent)).contents
            if raw.evtype in self.RAW_BUTTONS:
                self.button_log.append((self.RAW_BUTTONS[raw.evtype], raw.detail, raw.time))
            self.x11.XFreeEventData(self.display, event)

    def buttons(self):
        """(down|up, button number, server ms) of every button event so far."""
        return list(self.button_log)

    def motions(self, window):
        """(x, y, server ms) of every motion over a watched window so far."""
        return [(x, y, t) for w, x, y, t in list(self.motion_log) if w == window]

    def close(self):
        self.running = False
        self.thread.join()
        self.x11.XCloseDisplay(self.display)


class XSession:
    """Xvfb on a display of its own choosing, with openbox so that frames, stacking and
    activation behave as on a desktop."""

    def __init__(self, width=1280, height=1024):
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
        self.env.pop("WAYLAND_DISPLAY", None)
        self.xlib = _Xlib(self.display)
        self.server_times = ServerTimes(self.display)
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
        """X windows whose title matches the regular expression `name`."""
        result = subprocess.run(["xdotool", "search", "--onlyvisible", "--name", name],
                                env=self.env, capture_output=True, text=True)
        return [int(w) for w in result.stdout.split()]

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
