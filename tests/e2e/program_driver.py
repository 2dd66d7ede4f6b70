"""What both drivers do alike: start, find, close and stop the program and its target."""

import subprocess
import time

from xsession import wait_until

MAIN_TITLE = "Tapwright++"


class ProgramDriver:
    """A platform driver provides _top_level(title, text), _controls_of(window) and
    start_app(); the rest is shared."""

    # How long closing the program may take; Wine is slower to close a window.
    close_timeout = 15
    # How long a second start may take to hand over and end; Wine is slower to start.
    second_start_timeout = 10
    # The window's language: English, whatever the machine's, as the tests find controls by
    # their labels; None leaves it to the system's.
    language = "en"

    def __init__(self, session, workdir):
        self.session = session
        self.workdir = workdir
        self.app = None
        self.target = None
        self.runs = 0

    def language_arguments(self):
        return ["--lang", self.language] if self.language else []

    def _launch(self, argv, env):
        self.argv, self.env_of_app = argv, env
        self.runs += 1
        self.app_log = open(self.workdir / f"app-{self.runs}.log", "w")
        self.app = subprocess.Popen(argv, env=env, stdout=self.app_log, stderr=subprocess.STDOUT)

    def start_second_instance(self):
        """Starts the program again while it runs and waits for that start to end: its exit
        status and the seconds it ran."""
        started = time.monotonic()
        with open(self.workdir / "second-start.log", "w") as log:
            status = subprocess.run(self.argv, env=self.env_of_app, stdout=log,
                                    stderr=subprocess.STDOUT,
                                    timeout=self.second_start_timeout).returncode
        return status, time.monotonic() - started

    def window_exists(self, title, text=None):
        return self._top_level(title, text) is not None

    def wait_window(self, title, text=None):
        window = wait_until(f"the window {title!r}", lambda: self._top_level(title, text), 10)
        # The window exists before its buttons are laid out and shown.
        return wait_until(f"the buttons of {title!r}", lambda: [
            c for c in self._controls_of(window) if c.kind == "button"] and
            self._controls_of(window), 10)

    def main_windows(self):
        """The visible X windows titled as the main window, among those the window manager
        manages where one runs: GTK names a tooltip's window and the tray icon's after the
        program too."""
        found = self.session.find_windows(f"^{MAIN_TITLE.replace('+', '[+]')}$")
        managed = self.session.managed_windows()
        return [w for w in found if managed is None or w in managed]

    def main_window_active(self):
        """Whether the window manager names the main window active."""
        main = self.main_window_id()
        return main is not None and self.session.active_window() == main

    def main_window_id(self):
        windows = self.main_windows()
        return windows[0] if windows else None

    def close_app(self):
        self.session.close_window(wait_until("the main X window", self.main_window_id, 10))
        self.app.wait(self.close_timeout)
        self.app_log.close()

    def stop(self):
        if self.app is not None and self.app.poll() is None:
            self.app.terminate()
            self.app.wait(10)
        if self.target is not None:
            self.target.stop()
