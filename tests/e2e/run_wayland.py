#!/usr/bin/python3
"""The Linux program in a Wayland session, as on a GNOME or KDE desktop: weston with XWayland,
the program started with WAYLAND_DISPLAY and XDG_SESSION_TYPE=wayland and no GDK_BACKEND. It
must start on XWayland, show its notice, play a sequence into an X11 window on F9 and hand a
second start over to the first.

  run_wayland.py --app BUILD/app/Tapwright++ --fixture BUILD/.../x11_target

Exits 77 (skipped) when a program it needs has not been built."""

import argparse
import ctypes
import os
import re
import signal
import subprocess
import sys
import tempfile
import traceback
from pathlib import Path

SKIP = 77
sys.dont_write_bytecode = True  # no caches in the source tree
sys.path.insert(0, str(Path(__file__).resolve().parent))

from fixture import TITLE, TargetProcess  # noqa: E402
from program_driver import ProgramDriver  # noqa: E402
from programs import missing_programs, remove_unless_failed, show_logs  # noqa: E402
from run_cli import CLICKS, SEQUENCE, actions, check, presses, write_sequence  # noqa: E402
from scenario import SCREEN, Report  # noqa: E402
from xsession import XSession, wait_until  # noqa: E402

NOTICE = "Wayland session"


class WestonSession(XSession):
    """weston with XWayland; XSession's tools (xdotool, window search) work on the XWayland
    display. weston draws into a private Xvfb and takes its seat from it: the headless backend
    has no seat, and without one weston activates no window, so no program can bring its
    target to the front (weston ignores _NET_ACTIVE_WINDOW requests and takes back focus set
    by an X client)."""

    def __init__(self, folder, width, height):
        # Not XSession's own server and window manager: weston is both here.
        self.host = XSession(width, height, window_manager=False)
        self.weston = None
        try:
            runtime = folder / "runtime"
            runtime.mkdir(mode=0o700)
            self.log = folder / "weston.log"
            socket = f"tapwright-e2e-{os.getpid()}"
            with open(folder / "weston-output.log", "w") as output:
                self.weston = subprocess.Popen(
                    ["weston", "--backend=x11-backend.so", "--use-pixman", f"--width={width}",
                     f"--height={height}", "--xwayland", f"--socket={socket}", "--no-config",
                     "--idle-time=0", f"--log={self.log}"],
                    env=dict(self.host.env, XDG_RUNTIME_DIR=str(runtime)), stdout=output,
                    stderr=subprocess.STDOUT, start_new_session=True)
            # weston listens for X clients at once and starts XWayland on the first one.
            self.display = wait_until("weston's XWayland display", self._xwayland_display, 30)
        except BaseException:
            self.close()
            raise
        self.env = dict(os.environ, DISPLAY=self.display, WAYLAND_DISPLAY=socket,
                        XDG_RUNTIME_DIR=str(runtime), XDG_SESSION_TYPE="wayland")
        self.env.pop("GDK_BACKEND", None)

    def _xwayland_display(self):
        if self.weston.poll() is not None:
            raise RuntimeError(f"weston ended with status {self.weston.returncode}")
        found = self.log.exists() and re.search(r"xserver listening on display (:\d+)",
                                                self.log.read_text(errors="replace"))
        return found and found.group(1)

    def close(self):
        if self.weston is not None:
            self.weston.terminate()
            try:
                self.weston.wait(10)
            except subprocess.TimeoutExpired:
                self.weston.kill()
                self.weston.wait()
            # weston ends XWayland and its own clients; whatever of its group is left goes too.
            try:
                os.killpg(self.weston.pid, signal.SIGKILL)
            except ProcessLookupError:
                pass
        self.host.close()


class ActivationRequests:
    """The _NET_ACTIVE_WINDOW requests sent to the root window: a client that selects
    SubstructureNotify there receives them as the window manager does."""

    class _ClientMessage(ctypes.Structure):
        _fields_ = [("type", ctypes.c_int), ("serial", ctypes.c_ulong),
                    ("send_event", ctypes.c_int), ("display", ctypes.c_void_p),
                    ("window", ctypes.c_ulong), ("message_type", ctypes.c_ulong),
                    ("rest", ctypes.c_long * 24)]  # the rest of an XEvent, and more

    CLIENT_MESSAGE = 33
    SUBSTRUCTURE_NOTIFY_MASK = 1 << 19

    def __init__(self, display_name):
        self.lib = lib = ctypes.CDLL("libX11.so.6")
        lib.XOpenDisplay.restype = ctypes.c_void_p
        lib.XOpenDisplay.argtypes = [ctypes.c_char_p]
        lib.XDefaultRootWindow.restype = ctypes.c_ulong
        lib.XDefaultRootWindow.argtypes = [ctypes.c_void_p]
        lib.XInternAtom.restype = ctypes.c_ulong
        lib.XInternAtom.argtypes = [ctypes.c_void_p, ctypes.c_char_p, ctypes.c_int]
        lib.XSelectInput.argtypes = [ctypes.c_void_p, ctypes.c_ulong, ctypes.c_long]
        lib.XSync.argtypes = [ctypes.c_void_p, ctypes.c_int]
        lib.XPending.argtypes = [ctypes.c_void_p]
        lib.XNextEvent.argtypes = [ctypes.c_void_p, ctypes.c_void_p]
        lib.XCloseDisplay.argtypes = [ctypes.c_void_p]
        self.display = lib.XOpenDisplay(display_name.encode())
        if not self.display:
            raise RuntimeError(f"cannot open display {display_name}")
        self.atom = lib.XInternAtom(self.display, b"_NET_ACTIVE_WINDOW", False)
        self.asked = []
        lib.XSelectInput(self.display, lib.XDefaultRootWindow(self.display),
                         self.SUBSTRUCTURE_NOTIFY_MASK)
        lib.XSync(self.display, False)

    def windows(self):
        """The windows asked for so far."""
        event = self._ClientMessage()
        while self.lib.XPending(self.display):
            self.lib.XNextEvent(self.display, ctypes.byref(event))
            if event.type == self.CLIENT_MESSAGE and event.message_type == self.atom:
                self.asked.append(event.window)
        return self.asked

    def close(self):
        self.lib.XCloseDisplay(self.display)


class WaylandDriver(ProgramDriver):
    # Starting the toolkit on a loaded machine; the limit only ends a start that hangs.
    second_start_timeout = 60

    def __init__(self, session, workdir, app, fixture):
        super().__init__(session, workdir)
        self.app_path = app
        self.fixture = fixture
        self.roaming = workdir / "config"
        home = workdir / "home"
        for folder in (self.roaming, home):
            folder.mkdir()
        self.env = dict(session.env, HOME=str(home), XDG_CONFIG_HOME=str(self.roaming),
                        NO_AT_BRIDGE="1")

    def start_app(self):
        self._launch([self.app_path, *self.language_arguments()], self.env)
        return wait_until("the main window on XWayland",
                          lambda: self.check_running() or self.main_window_id(), 30)

    def start_target(self):
        self.target = TargetProcess([self.fixture], self.session.env, self.workdir / "target.log",
                                    200, 150)
        return self.target

    def check_running(self):
        check(self.app.poll() is None, f"the program ended with status {self.app.returncode}")

    def window_titles(self):
        """The visible X windows' titles, for a failure's report."""
        return [subprocess.run(["xdotool", "getwindowname", str(w)], env=self.session.env,
                               capture_output=True, text=True).stdout.strip()
                for w in self.session.find_windows(".")]


def scenario(driver, report):
    x = driver.session
    write_sequence(driver.roaming, "Default", SEQUENCE, actions(CLICKS),
                   {"exe": Path(driver.fixture).name, "title": TITLE})

    report.stage(f"1. the program starts on XWayland {x.display} in a Wayland session")
    main = driver.start_app()

    report.stage(f"2. the {NOTICE!r} notice shows, and Return dismisses it")
    notice = wait_until("the notice", lambda: x.find_windows(f"^{NOTICE}$"), 30)[0]
    # weston activates a window when it maps it; XTEST keys go to the focused window.
    wait_until("the notice to be active", lambda: x.active_window() == notice, 30)
    x.key("Return")
    wait_until("the notice to close", lambda: not x.find_windows(f"^{NOTICE}$"), 30)
    driver.check_running()

    report.stage("3. F9 plays the sequence into the X11 target it remembers")
    target = driver.start_target()
    wait_until("the target to be active", lambda: x.active_window() == target.window, 30)
    x.key("F9")
    wait_until("the sequence's clicks in the target", lambda: len(presses(target)) >= 2, 30)
    check(presses(target) == CLICKS, f"the target logged {presses(target)}")
    driver.check_running()

    report.stage("4. a second start asks for the first window to come to the front and ends")
    requests = ActivationRequests(x.display)
    try:
        status, seconds = driver.start_second_instance()
        check(status == 0, f"the second start ended with status {status}")
        wait_until("a request to activate the main window", lambda: main in requests.windows(),
                   10)
    finally:
        requests.close()
    check(driver.main_windows() == [main], f"main windows: {driver.main_windows()}")
    driver.check_running()
    report.note(f"the second start ended after {seconds:.1f} s with status 0")


def parse_arguments():
    parser = argparse.ArgumentParser()
    parser.add_argument("--app", default="")
    parser.add_argument("--fixture", default="")
    parser.set_defaults(platform="linux")
    return parser.parse_args()


def main():
    # A terminated run ends through the clean-up below, as a failed one does.
    signal.signal(signal.SIGTERM, lambda *_: sys.exit(1))
    args = parse_arguments()
    missing = missing_programs(args, ())
    if missing:
        print("skipped: not built: " + ", ".join(missing))
        return SKIP
    workdir = Path(tempfile.mkdtemp(prefix="tapwright-wayland-"))
    session = None
    driver = None
    ok = False
    try:
        session = WestonSession(workdir, *SCREEN)
        driver = WaylandDriver(session, workdir, args.app, args.fixture)
        scenario(driver, Report("wayland"))
        ok = True
    except Exception:
        traceback.print_exc()
        if driver is not None:
            print(f"windows on XWayland: {driver.window_titles()}")
        show_logs(workdir)
    finally:
        if driver is not None:
            driver.stop()
        if session is not None:
            session.close()
        remove_unless_failed(workdir, ok)
    return 0 if ok else 1


if __name__ == "__main__":
    sys.exit(main())
