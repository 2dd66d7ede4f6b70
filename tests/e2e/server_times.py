"""The X server's own time stamps of pointer input, read beside the programs under test."""

import ctypes
import select
import threading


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
