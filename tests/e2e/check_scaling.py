#!/usr/bin/python3
"""Tapwright++.exe under Wine at several display scales, on a 1920 x 1080 screen with a window
manager, as a person would look at it: the frame fits the screen and keeps its fixed style, and
every control is whole inside the visible client area, or becomes so when the left column is
scrolled with its scroll bar; every button and label is wide enough for its text. Control sizes
grow with the scale as they do at 100 %. A screenshot of the screen at each scale goes to a
folder. --lang runs the program in another language (German is the longest).

  check_scaling.py --bin WINBUILD/bin [--prefix WINEPREFIX] --dpi 96 144 192 --screenshots DIR

With --whole, on a smaller screen (--screen 1366x768), every control must be in view without
scrolling. --app runs the Linux program instead, at 100 %, found through the accessibility tree.

  check_scaling.py --app build/Tapwright++ --screen 1366x768 --whole --screenshots DIR

Exits 77 (skipped) when a program it needs has not been built."""

import argparse
import gettext
import os
import sys
import tempfile
import time
import traceback
from dataclasses import dataclass
from pathlib import Path

SKIP = 77
sys.dont_write_bytecode = True  # no caches in the source tree
sys.path.insert(0, str(Path(__file__).resolve().parent))

from program_driver import MAIN_TITLE  # noqa: E402
from programs import remove_unless_failed  # noqa: E402
from run_e2e import ensure_private_session_bus  # noqa: E402
from windows_driver import BS_GROUPBOX, BS_TYPEMASK, WindowsDriver  # noqa: E402
from xsession import XSession, wait_until  # noqa: E402

WS_VSCROLL = 0x00200000
BS_CHECKBOX_TYPES = (0x2, 0x3, 0x5, 0x6)  # check boxes and three-state ones
BS_PUSHLIKE = 0x1000
SS_ELLIPSIS = 0xC000  # SS_ENDELLIPSIS, SS_PATHELLIPSIS and SS_WORDELLIPSIS
WS_THICKFRAME = 0x00040000
WS_MAXIMIZEBOX = 0x00010000
DEFAULT_SCREEN = (1920, 1080)
# A control's height at a scale, against its height at 100 % times the scale: text does not
# grow exactly with the scale, a squashed control is far outside.
SIZE_RATIO = (0.75, 1.35)


@dataclass(frozen=True)
class Rect:
    left: int
    top: int
    right: int
    bottom: int

    @classmethod
    def of(cls, record):
        return cls(record.left, record.top, record.right, record.bottom)

    @classmethod
    def client_of(cls, driver, window):
        x, y, width, height = map(int, driver.helper("client", window.hwnd).split())
        return cls(x, y, x + width, y + height)

    def holds(self, other):
        return (self.left <= other.left and self.top <= other.top and
                other.right <= self.right and other.bottom <= self.bottom)

    @property
    def size(self):
        return f"{self.right - self.left} x {self.bottom - self.top}"


class ScalingError(AssertionError):
    pass


def check(condition, message):
    if not condition:
        raise ScalingError(message)


def describe(record):
    return f"{record.class_name} {record.text!r} at {Rect.of(record)}"


def is_group_box(record):
    return record.class_name == "Button" and record.style & BS_TYPEMASK == BS_GROUPBOX


def text_room(record, text_width, scale):
    """The width a control needs to show its whole text, None where it may cut it short."""
    if record.class_name == "Static":
        return None if record.style & SS_ELLIPSIS else text_width
    if record.class_name != "Button" or is_group_box(record):
        return None
    box = (record.style & BS_TYPEMASK in BS_CHECKBOX_TYPES and
           not record.style & BS_PUSHLIKE)
    # The check box and its gap, or a push button's edges.
    return text_width + round((16 if box else 4) * scale)


def translation(program_dir, language):
    """The program's own catalogue of the language, or English."""
    mo = Path(program_dir) / "locale" / language / "LC_MESSAGES" / "tapwright.mo"
    if language == "en":
        return gettext.NullTranslations()
    with open(mo, "rb") as data:
        return gettext.GNUTranslations(data)


def keyed(records):
    """Controls keyed by what they show and the how-manieth of that kind they are, so that the
    same control can be found at another scale."""
    seen, result = {}, {}
    for r in records:
        key = (r.class_name, r.text)
        seen[key] = seen.get(key, 0) + 1
        result[key + (seen[key],)] = r
    return result


class ScaleCheck:
    def __init__(self, driver, dpi, screen, screenshots, whole, tr):
        self.pick = tr.gettext("[ PICK WINDOW ]")
        self.driver = driver
        self.dpi = dpi
        self.screen = screen
        self.screenshots = screenshots
        self.whole = whole

    def children(self):
        return self.driver._records("children", self.frame.hwnd)

    def run(self):
        self.driver.start_app()
        self.frame = wait_until("the main window",
                                lambda: self.driver._top_level(MAIN_TITLE), 60)
        wait_until(self.pick, lambda: [
            r for r in self.children() if r.text == self.pick and r.visible], 30)
        self.frame = self.driver._top_level(MAIN_TITLE)
        frame = Rect.of(self.frame)
        client = Rect.client_of(self.driver, self.frame)
        check(Rect(0, 0, *self.screen).holds(frame), f"the frame {frame} leaves the screen")
        check(not self.frame.style & (WS_THICKFRAME | WS_MAXIMIZEBOX),
              f"the frame can be resized or maximised: style {self.frame.style:#x}")

        records = [r for r in self.children() if r.visible]
        by_handle = {r.hwnd: r for r in records}

        def ancestors(record):
            while record.parent in by_handle:
                record = by_handle[record.parent]
                yield record

        # The left column: the window around the boxes that hold "[ PICK WINDOW ]".
        pick = next(r for r in records if r.text == self.pick)
        pane = next(r for r in ancestors(pick) if not is_group_box(r))
        pane_view = Rect.client_of(self.driver, pane)
        containers = {r.parent for r in records}
        controls = [r for r in records if r.hwnd not in containers and not is_group_box(r)]
        in_pane = {r.hwnd for r in controls if pane in ancestors(r)}
        scrolls = bool(pane.style & WS_VSCROLL)
        print(f"[{self.dpi} dpi] frame {frame.size} at ({frame.left}, {frame.top}), client "
              f"{client.size}; left column {Rect.of(pane).size}, its view {pane_view.size}, "
              f"{'with' if scrolls else 'without'} a scroll bar; {len(controls)} controls",
              flush=True)

        widths = dict(tuple(map(int, line.split("\t"))) for line in
                      self.driver.helper("textwidths", self.frame.hwnd).splitlines() if line)
        rooms = [(r, widths[r.hwnd], text_room(r, widths[r.hwnd], self.dpi / 96))
                 for r in controls if r.hwnd in widths]
        texted = [(r, width, room) for r, width, room in rooms if room is not None]
        cut = [(r, width) for r, width, room in texted if room > r.right - r.left]

        hidden = []
        for r in controls:
            view = pane_view if r.hwnd in in_pane else client
            if not view.holds(Rect.of(r)):
                check(r.hwnd in in_pane, f"{describe(r)} is outside the client area {client}")
                hidden.append(r.hwnd)
        self.driver.session.screenshot_area(0, 0, *self.screen, self.screenshots /
                                            screenshot_name(self.screen, f"dpi-{self.dpi}",
                                                            self.driver.language))
        check(not cut, "texts cut short: " + ", ".join(
            f"{describe(r)}, its text {width} pixels wide" for r, width in cut))
        check(not hidden or not self.whole,
              f"{len(hidden)} controls need scrolling: " + ", ".join(
                  describe(by_handle[h]) for h in hidden))
        check(not hidden or scrolls, f"{len(hidden)} controls below the view and no scroll bar")
        if hidden:
            self.scroll_to(set(hidden), pane, pane_view)
        print(f"[{self.dpi} dpi] every control in view" +
              (f"; {len(hidden)} of them after scrolling" if hidden else "") +
              f"; the texts of all {len(texted)} buttons and labels whole", flush=True)
        self.driver.close_app()
        return controls, frame, client

    def scroll_to(self, hidden, pane, view):
        """Pages the left column down with clicks on its scroll bar's track, just above the
        down arrow, until every hidden control has been wholly in view or the column ends."""
        bar = Rect.of(pane).right - view.right
        x, y = view.right + bar // 2, view.bottom - bar - 4
        def current():
            return {r.hwnd: Rect.of(r) for r in self.children()}

        positions = current()
        for _ in range(50):
            hidden -= {h for h, rect in positions.items() if h in hidden and view.holds(rect)}
            if not hidden:
                break
            before = positions
            self.driver.session.click(x, y)
            try:
                positions = wait_until("the column to scroll", lambda: (
                    lambda now: now if now != before else None)(current()), 3)
            except TimeoutError:
                break  # the end of the column
        self.driver.session.screenshot_area(0, 0, *self.screen, self.screenshots /
                                            screenshot_name(self.screen,
                                                            f"dpi-{self.dpi}-scrolled",
                                                            self.driver.language))
        check(not hidden, "not reachable by scrolling: " + ", ".join(
            f"{h}: {positions[h]}" for h in hidden))


def screenshot_name(screen, name, language):
    """The screenshots of the usual screen in English keep their names; others say their
    screen's size and their language."""
    if language != "en":
        name += f"-{language}"
    return (f"{name}.png" if screen == DEFAULT_SCREEN else
            f"{name}-{screen[0]}x{screen[1]}-windows.png")


def check_linux(app, screen, screenshots, language):
    """The Linux program on a screen of that size at 100 %: the frame on the screen, and every
    control that the accessibility tree shows whole inside the frame."""
    from linux_driver import LinuxDriver  # noqa: E402 (needs the GObject bindings)
    workdir = Path(tempfile.mkdtemp(prefix="tapwright-scaling-"))
    session = XSession(*screen)
    driver = LinuxDriver(session, app, "", workdir)
    driver.language = language
    ok = False
    try:
        driver.start_app()
        window = wait_until("the main X window", driver.main_window_id, 10)
        # The frame fits itself again once the window manager has framed it.
        time.sleep(2)
        frame = Rect(*session.window_rect(window))
        check(Rect(0, 0, *screen).holds(frame), f"the window {frame} leaves the screen")
        controls = driver.controls()
        check(len(controls) >= 30, f"only {len(controls)} controls found")
        outside = [c for c in controls
                   if not frame.holds(Rect(c.x, c.y, c.x + c.width, c.y + c.height))]
        suffix = "" if language == "en" else f"-{language}"
        session.screenshot_area(0, 0, *screen, screenshots /
                                f"{screen[0]}x{screen[1]}-linux{suffix}.png")
        check(not outside, "not in view: " + ", ".join(
            f"{c.kind} {c.name!r} at ({c.x}, {c.y}) {c.width} x {c.height}" for c in outside))
        print(f"[linux {screen[0]} x {screen[1]}] frame {frame.size}: all {len(controls)} "
              "controls in view", flush=True)
        ok = True
    finally:
        driver.stop()
        session.close()
        remove_unless_failed(workdir, ok)
    return ok


def compare_sizes(baseline, controls, dpi):
    """Every control keeps its proportions: its height grows with the scale, against the first
    scale checked."""
    base_dpi, baseline = baseline
    scale = dpi / base_dpi
    base = keyed(baseline)
    worst = None
    for key, r in keyed(controls).items():
        # The table's height is what the frame leaves over, not its own.
        if key not in base or r.control() is None:
            continue
        ratio = (r.bottom - r.top) / ((base[key].bottom - base[key].top) * scale)
        if worst is None or abs(ratio - 1) > abs(worst[0] - 1):
            worst = (ratio, r)
        check(SIZE_RATIO[0] <= ratio <= SIZE_RATIO[1],
              f"{describe(r)} is {ratio:.2f} times its height at {base_dpi} dpi scaled by {scale}")
    if worst:
        print(f"[{dpi} dpi] control heights against {base_dpi} dpi x {scale}: furthest "
              f"{worst[0]:.2f} ({worst[1].class_name} {worst[1].text!r})", flush=True)


def parse_arguments():
    parser = argparse.ArgumentParser()
    parser.add_argument("--bin", default="")
    parser.add_argument("--prefix", default=str(Path(
        os.environ.get("TAPWRIGHT_E2E_WINEPREFIX") or
        Path(os.environ.get("XDG_CACHE_HOME") or Path.home() / ".cache") / "tapwright" /
        "wine-e2e")) + "-scaling", help="Wine prefix, created on first use")
    parser.add_argument("--dpi", type=int, nargs="+", default=[96, 144, 192])
    parser.add_argument("--screen", default="x".join(map(str, DEFAULT_SCREEN)))
    parser.add_argument("--whole", action="store_true",
                        help="every control in view without scrolling")
    parser.add_argument("--app", help="the Linux program, checked instead of the Windows one")
    parser.add_argument("--screenshots", required=True)
    parser.add_argument("--lang", default="en", help="the program's language")
    args = parser.parse_args()
    args.screen = tuple(int(v) for v in args.screen.split("x"))
    return args


def main():
    args = parse_arguments()
    screenshots = Path(args.screenshots)
    screenshots.mkdir(parents=True, exist_ok=True)
    if args.app is not None:
        if not args.app or not Path(args.app).is_file():
            print("skipped: the Linux program is not built")
            return SKIP
        ensure_private_session_bus()
        return 0 if check_linux(args.app, args.screen, screenshots, args.lang) else 1
    needed = ("Tapwright++.exe", "list_windows.exe")
    missing = [n for n in needed if not args.bin or not (Path(args.bin) / n).is_file()]
    if missing:
        print("skipped: not built: " + ", ".join(missing))
        return SKIP
    workdir = Path(tempfile.mkdtemp(prefix="tapwright-scaling-"))
    session = XSession(*args.screen)
    ok = True
    baseline = None
    try:
        for dpi in args.dpi:
            driver = WindowsDriver(session, args.bin, args.prefix, workdir, dpi)
            driver.language = args.lang
            try:
                controls, _, _ = ScaleCheck(driver, dpi, args.screen, screenshots, args.whole,
                                            translation(args.bin, args.lang)).run()
                if baseline is None:
                    baseline = (dpi, controls)
                else:
                    compare_sizes(baseline, controls, dpi)
            except Exception:
                traceback.print_exc()
                ok = False
            finally:
                driver.stop()
    finally:
        session.close()
        remove_unless_failed(workdir, ok)
    return 0 if ok else 1


if __name__ == "__main__":
    sys.exit(main())
