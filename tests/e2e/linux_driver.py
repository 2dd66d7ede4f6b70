"""Drives the Linux program as a person's assistive tools would: controls are found in the
accessibility tree (AT-SPI), and input goes through the X server."""

import os
import subprocess
from pathlib import Path

import gi

gi.require_version("Atspi", "2.0")
from gi.repository import Atspi  # noqa: E402

from fixture import BUTTON_NAMES, TargetProcess  # noqa: E402
from program_driver import MAIN_TITLE, ProgramDriver  # noqa: E402
from scenario import Control, check, same_text  # noqa: E402
from xsession import wait_until  # noqa: E402

KINDS = {
    "push button": "button",
    "toggle button": "toggle",
    "check box": "toggle",
    "label": "label",
    "combo box": "choice",
    "text": "text",
    "spin button": "text",  # read and typed into as a text field, as under Windows
    "table": "table",
    "tree table": "table",
}
TOP_LEVEL_ROLES = ("frame", "dialog", "alert")


def _text_of(accessible):
    count = Atspi.Text.get_character_count(accessible)
    return Atspi.Text.get_text(accessible, 0, count)


def _control(accessible, kind):
    box = accessible.get_extents(Atspi.CoordType.SCREEN)
    name = accessible.get_name() or ""
    states = accessible.get_state_set()
    items = ()
    if kind == "text":
        name = _text_of(accessible)
    elif kind == "choice":
        # The popup menu of a combo box lists its entries.
        menus = [accessible.get_child_at_index(i) for i in range(accessible.get_child_count())]
        items = tuple(m.get_child_at_index(j).get_name() for m in menus
                      for j in range(m.get_child_count()))
    return Control(kind, name, box.x, box.y, box.width, box.height,
                   checked=states.contains(Atspi.StateType.CHECKED), items=items,
                   enabled=states.contains(Atspi.StateType.SENSITIVE))


def _walk(accessible, found):
    kind = KINDS.get(accessible.get_role_name())
    if kind and accessible.get_state_set().contains(Atspi.StateType.SHOWING):
        found.append(_control(accessible, kind))
    if kind in ("choice", "table"):
        return  # their children are entries and cells, not controls
    for i in range(accessible.get_child_count()):
        child = accessible.get_child_at_index(i)
        if child is not None:
            _walk(child, found)


class X11Target(TargetProcess):
    """The X11 fixture, its events timed by the server: the fixture logs when it got round to
    each event, the server's stamp says when the input happened."""

    def __init__(self, session, program, log_path, x, y):
        self.session = session
        super().__init__([program], session.env, log_path, x, y)
        session.server_times.watch_motion(self.window)

    def events(self):
        events = self.logged()
        self._time_motions([e for e in events if e.kind == "move"])
        self._time_buttons([e for e in events if e.kind != "move"])
        return events

    def _time_motions(self, moves):
        # The watcher gets the same motion events as the fixture, in the same order, except
        # while a button is held: the fixture's implicit grab keeps those to the fixture, and
        # they keep their receive time.
        stamps = self.session.server_times.motions(self.window)
        next_stamp = 0
        for e in moves:
            received = e.t % 2**32
            for i in range(next_stamp, len(stamps)):
                x, y, t = stamps[i]
                if received - t > 500:
                    continue
                if (x, y) == (e.x, e.y) and received - t >= -2:
                    e.t = float(t)
                    next_stamp = i + 1
                break

    def _time_buttons(self, presses):
        # Raw button events also cover clicks elsewhere: pair each of the fixture's with the
        # latest unpaired one of the same button shortly before it was received.
        stamps = self.session.server_times.buttons()
        used = set()
        for e in presses:
            received = e.t % 2**32
            candidates = [i for i, (kind, button, t) in enumerate(stamps) if
                          i not in used and kind == e.kind and BUTTON_NAMES.get(button) == e.button
                          and -2 <= received - t < 500]
            check(candidates, f"no server stamp for the fixture's {e} at {e.t:.1f}")
            used.add(candidates[-1])
            e.t = float(stamps[candidates[-1]][2])

    def origin(self):
        return self.session.to_root(self.window, 0, 0)

    def move(self, x, y):
        self.session.move_window(self.window, x, y)


class LinuxDriver(ProgramDriver):
    platform = "linux"

    def __init__(self, session, app, fixture, workdir):
        super().__init__(session, Path(workdir))
        self.app_path = app
        self.fixture = fixture
        self.roaming = self.workdir / "config"
        self.roaming.mkdir()
        self.target_name = Path(fixture).name
        self.env = dict(session.env, XDG_CONFIG_HOME=str(self.roaming), GDK_BACKEND="x11")
        self.env.pop("NO_AT_BRIDGE", None)
        # libatspi finds the accessibility bus through the root window of $DISPLAY: it must be
        # the private server's, not one that another session's bus address was left on.
        os.environ["DISPLAY"] = session.display
        # Bring the accessibility bus and its registry up before the program starts: a program
        # that registers while the registry is still starting may never be listed.
        subprocess.run(["dbus-send", "--session", "--print-reply", "--dest=org.a11y.Bus",
                        "/org/a11y/bus", "org.a11y.Bus.GetAddress"],
                       check=True, stdout=subprocess.DEVNULL)
        Atspi.init()
        Atspi.get_desktop(0).get_child_count()

    def start_target(self, x, y):
        self.target = X11Target(self.session, self.fixture, self.workdir / "target.log", x, y)
        return self.target

    def start_app(self):
        self._launch([self.app_path, *self.language_arguments()], self.env)
        wait_until("the program in the accessibility tree", self._main_frame, 30, interval=0.2)

    def _application(self):
        desktop = Atspi.get_desktop(0)
        for i in range(desktop.get_child_count()):
            app = desktop.get_child_at_index(i)
            if app is not None and app.get_process_id() == self.app.pid:
                app.clear_cache()
                return app
        return None

    def _top_level(self, title, text=None):
        """A message box, which the accessibility tree names after its kind ("Warning"), by
        the text it shows; else a frame or dialog by its title. A message box may bear the main
        window's title: with a text, the main window is not the one sought."""
        app = self._application()
        if app is None:
            return None
        windows = [app.get_child_at_index(i) for i in range(app.get_child_count())]
        windows = [w for w in windows if w is not None and w.get_role_name() in TOP_LEVEL_ROLES]
        for window in windows:
            if window.get_role_name() == "alert" and text and any(
                    c.kind == "label" and same_text(c.name, text)
                    for c in self._controls_of(window)):
                return window
        if text and title == MAIN_TITLE:
            return None
        return next((w for w in windows if w.get_role_name() != "alert" and
                     w.get_name() == title), None)

    def _main_frame(self):
        return self._top_level(MAIN_TITLE)

    def _controls_of(self, window):
        found = []
        _walk(window, found)
        return found

    def controls(self):
        return self._controls_of(wait_until("the main window", self._main_frame, 10))

    def _table(self):
        tables = []

        def find(accessible):
            if accessible.get_role_name() in ("table", "tree table"):
                tables.append(accessible)
                return
            for i in range(accessible.get_child_count()):
                find(accessible.get_child_at_index(i))
        find(self._main_frame())
        return tables[0] if tables else None

    def table_rows(self):
        table = self._table()
        return Atspi.Table.get_n_rows(table) if table else None

    def table_cell(self, row, column):
        table = wait_until("the action table", self._table, 10)
        index = next(i for i in range(Atspi.Table.get_n_columns(table))
                     if Atspi.Table.get_column_description(table, i) == column)
        box = Atspi.Table.get_accessible_at(table, row, index).get_extents(
            Atspi.CoordType.SCREEN)
        return box.x + box.width // 2, box.y + box.height // 2

    def screenshot(self, path):
        self.session.screenshot(wait_until("the main X window", self.main_window_id, 10), path)
