"""The user story, told once for every platform: pick a window, record over it, edit the
recording in the table, play it back, loop and stop, play faster and repeated, be refused a
recording during a playback, manage profiles and sequences, restart, play into the remembered
window without a pick, record and play keys, record over a copy and over a damaged file that
were made on disk, wait with a checkpoint for a target that answers slowly, stop a playback
by moving the mouse (under Wine), show the points over the target, and record, play, stop and
quit from the tray icon's menu. A driver (linux_driver, windows_driver) finds the controls and
starts the programs; everything else is the same."""

import json
import re
import shutil
import subprocess
import tempfile
import time
from dataclasses import dataclass
from pathlib import Path

from fixture import BLOCK, TITLE, Event, vk_name
from program_driver import MAIN_TITLE
from xsession import wait_until

# Recorded and replayed delays must match the real gaps to within this many milliseconds. Idle
# runs stay within 0 to 4 ms; the margin keeps a busy scheduler from failing the run.
TOLERANCE_MS = 8
# Wine hands low-level hook events to the program through its server, with a few more ms of
# jitter than the X11 recorder has (measured: up to 6 ms on an idle machine).
RECORD_TOLERANCE_MS = {"linux": TOLERANCE_MS, "windows": 12}

# What the person does while recording, in the fixture's client coordinates: the wait before
# each step in ms, then the step. The long left hold is where the loop is later stopped.
GESTURE = [
    (300, ("move", 40, 50)),
    (150, ("down", "left")),
    (60, ("up", "left")),
    (200, ("move", 150, 90)),
    (150, ("move", 220, 140)),
    (150, ("down", "left")),
    (400, ("up", "left")),
    (200, ("move", 300, 200)),
    (150, ("down", "right")),
    (70, ("up", "right")),
    (200, ("move", 350, 240)),
]
# Typed into the target after a click on it, with key recording on: xdotool's key names, each
# pressed and released, in this order.
KEY_GESTURE = ["k", "e", "y", "5"]
KEY_CLICK = (60, 70)
# Where the recordings over the copied and over the damaged sequence click, in client points.
COPY_CLICK = (90, 60)
DAMAGED_CLICK = (130, 110)
# Where the recording into the restarted fixture clicks, in client points.
RESTARTED_CLICK = (170, 40)
X_BUTTONS = {"left": 1, "middle": 2, "right": 3}
# Wheel turns and side buttons over the target, in client points: X buttons 4 and 5 turn the
# wheel up and down, 6 and 7 left and right, 8 and 9 are the side buttons (X1, X2). Each becomes
# the action after it in the sequence file, less its delay.
WHEEL_GESTURE = [
    ((50, 60), 4, [{"b": 0, "dn": True, "h": 0, "t": 3, "w": 120}]),
    ((120, 80), 5, [{"b": 0, "dn": True, "h": 0, "t": 3, "w": -120}]),
    ((200, 100), 6, [{"b": 0, "dn": True, "h": -120, "t": 3, "w": 0}]),
    ((260, 150), 7, [{"b": 0, "dn": True, "h": 120, "t": 3, "w": 0}]),
    ((300, 200), 8, [{"b": 3, "dn": True, "t": 1}, {"b": 3, "dn": False, "t": 1}]),
    ((330, 220), 9, [{"b": 4, "dn": True, "t": 1}, {"b": 4, "dn": False, "t": 1}]),
]
# The speed and the passes of the faster replay: a choice item and a number typed in. Its gaps
# are checked with a wider margin: a halved gap is still 30 ms or more from a recorded one.
SPEED_ITEM, SPEED = "2×", 2
REPEAT = 2
FASTER_TOLERANCE_MS = 15
JSON_BUTTONS = {0: "left", 1: "right", 2: "middle"}

# Screen positions at 100 %, on a 1280 x 1024 screen; a larger display scale multiplies them and
# the screen, as the program's window grows with it.
SCREEN = (1280, 1024)
TARGET_AT = (600, 100)
TARGET_MOVED_TO = (700, 300)
PROGRAM_AT = (10, 30)
# The background of the table row being played.
PLAYED_ROW_COLOUR = (255, 236, 140)  # room for the frame above and to the left
PARKING_SPOT = (1200, 980)  # outside every window, so no stray move is recorded
# The fill of a left press's mark over the target, and where the last recording pressed beside
# the block, in client points.
LEFT_PRESS_MARK = (220, 40, 40)
MARKED_PRESS = (40, 50)
# The tray menu's items, in order; the keyboard reaches each with Down from the top.
TRAY_MENU = ["Play", "Pause", "Stop", "Record", "Hide", "Minimise to the tray", "Quit"]
# Where the recording made through the tray menu clicks, in client points, and the seconds
# between the clicks.
TRAY_CLICKS = [(210, 70), (240, 110)]
TRAY_CLICK_GAP_S = 3
WINE_TRAY_SETTLE_S = 3
# The screenshot of the open tray menu: this much of the screen left of and above the icon's
# bottom right corner, where either toolkit opens the menu.
TRAY_SHOT = (300, 240)


def scaled(point, scale):
    return tuple(round(v * scale) for v in point)


@dataclass
class Control:
    kind: str  # "button", "toggle", "label", "choice", "text", "table"
    name: str
    x: int
    y: int
    width: int
    height: int
    checked: bool = False
    items: tuple = ()
    enabled: bool = True

    @property
    def center(self):
        return self.x + self.width // 2, self.y + self.height // 2


def pixels_of_colour(image, colour, tolerance=6):
    """How many pixels of an image file are within `tolerance` of an RGB colour."""
    ppm = subprocess.run(["convert", str(image), "-depth", "8", "ppm:-"], check=True,
                         capture_output=True).stdout
    # P6, width, height, maximum value, one whitespace, then the pixels.
    header = re.match(rb"P6\s+(\d+)\s+(\d+)\s+\d+\s", ppm)
    width, height = int(header[1]), int(header[2])
    data = ppm[header.end():]
    count = 0
    for i in range(0, width * height * 3, 3):
        if all(abs(data[i + c] - colour[c]) <= tolerance for c in range(3)):
            count += 1
    return count


class ScenarioError(AssertionError):
    pass


def check(condition, message):
    if not condition:
        raise ScenarioError(message)


def same_text(shown, text):
    """A message as shown against the text meant: toolkits break its lines their own way, and
    the Win32 window lister shows a line break as a space."""
    return shown.split() == text.split()


def without_repeated_moves(events):
    """A cursor placement onto the point where the pointer already is may or may not produce a
    motion event, depending on the system; such repeats carry no information."""
    kept = []
    for e in events:
        if kept and e.kind == "move" and (e.x, e.y) == (kept[-1].x, kept[-1].y):
            continue
        kept.append(e)
    return kept


class Report:
    def __init__(self, platform):
        self.platform = platform
        self.started = time.monotonic()

    def stage(self, text):
        now = time.monotonic()
        print(f"[{self.platform}] {now - self.started:6.1f} s  {text}", flush=True)

    def note(self, text):
        print(f"[{self.platform}]           {text}", flush=True)


class Scenario:
    def __init__(self, driver, screenshot_path, scale=1.0, tray_host=None):
        self.driver = driver
        self.tray_host = tray_host
        self.target_at = scaled(TARGET_AT, scale)
        self.target_moved_to = scaled(TARGET_MOVED_TO, scale)
        self.parking_spot = scaled(PARKING_SPOT, scale)
        self.x = driver.session
        self.screenshot_path = screenshot_path
        self.report = Report(driver.platform)
        self.app_dir = driver.roaming / "TapwrightWx"
        self.recorded = []

    # --- helpers -------------------------------------------------------------------------------

    def control(self, kind, name=None, controls=None):
        controls = controls if controls is not None else self.driver.controls()
        found = [c for c in controls if c.kind == kind and (name is None or c.name == name)]
        check(found, f"no {kind} named {name!r} among: " +
              ", ".join(f"{c.kind} {c.name!r}" for c in controls))
        return found[0]

    def wait_control(self, kind, name, timeout=10):
        def find():
            return [c for c in self.driver.controls() if c.kind == kind and c.name == name]
        return wait_until(f"{kind} {name!r}", find, timeout)[0]

    def start_program(self):
        """Starts the program and puts it in the top left corner, clear of the target."""
        self.driver.start_app()
        self.wait_control("button", "[ PICK WINDOW ]", 30)
        window = wait_until("the main X window", self.driver.main_window_id, 10)
        self.x.move_window(window, *PROGRAM_AT)

    def command_button(self, name, controls=None):
        """Record, Pause and Loop are toggles; wxMSW draws a coloured toggle button itself, and
        then it is a plain button to the system, without a pressed state."""
        controls = controls if controls is not None else self.driver.controls()
        return next((c for c in controls if c.kind in ("toggle", "button") and c.name == name),
                    None) or self.control("toggle", name, controls)

    def loop_toggle(self):
        return self.command_button("[ LOOP ]")

    def wait_idle(self):
        """Under Wine the pointer moved here is the hand's, which stops a playback: the moves
        wait for the one under way to end."""
        wait_until("the playback to end", lambda: self.status() == "", 30)

    def park(self):
        self.wait_idle()
        self.x.xdotool("mousemove", "--sync", *self.parking_spot)

    def click(self, control):
        self.wait_idle()
        self.x.click(*control.center)

    def label_starting(self, prefix):
        labels = [c for c in self.driver.controls() if c.kind == "label" and
                  c.name.startswith(prefix)]
        check(labels, f"no label starting with {prefix!r}")
        return labels[0].name

    def choices(self):
        """The profile selector (left column) and the sequence selector (right column)."""
        found = sorted((c for c in self.driver.controls() if c.kind == "choice" and
                        SPEED_ITEM not in c.items), key=lambda c: c.x)
        check(len(found) == 2, f"expected two selectors, found {len(found)}")
        return found[0], found[1]

    def box_buttons(self, box_choice):
        """The three buttons ("➕", "✎", "🗑") of the box that holds the given selector: the
        buttons of those labels nearest to it."""
        found = {}
        cx, cy = box_choice.center
        for c in self.driver.controls():
            if c.kind == "button" and c.name in ("➕", "✎", "🗑"):
                distance = abs(c.center[0] - cx) + abs(c.center[1] - cy)
                if c.name not in found or distance < found[c.name][0]:
                    found[c.name] = (distance, c)
        check(len(found) == 3, f"the buttons beside {box_choice.name!r} were not all found")
        return found["➕"][1], found["✎"][1], found["🗑"][1]

    def files(self):
        profiles_root = self.app_dir / "Profiles"
        return sorted(p.name for p in profiles_root.iterdir() if p.is_dir())

    def sequence_files(self, profile):
        folder = self.app_dir / "Profiles" / profile / "sequences"
        return sorted(p.stem for p in folder.glob("*.json"))

    def sequence_path(self, profile, name):
        return self.app_dir / "Profiles" / profile / "sequences" / f"{name}.json"

    def status(self):
        """The status line under the table; empty while nothing runs."""
        labels = [c.name for c in self.driver.controls() if c.kind == "label" and
                  c.name.startswith(("Recording", "Playing", "Paused", "Waiting",
                                     "Checkpoint recorded", "No checkpoint"))]
        return labels[0] if labels else ""

    def config(self):
        return json.loads((self.app_dir / "config.json").read_text())

    def settings(self, profile):
        return json.loads((self.app_dir / "Profiles" / profile / "profile.json").read_text())

    def answer_dialog(self, title, text, refused=None, reason=None):
        """Waits for the name dialog, replaces its text and presses OK. A `refused` name typed
        first must leave the dialog open with the `reason` under the field."""
        controls = self.driver.wait_window(title)
        if refused is not None:
            self.x.key("End", "shift+Home")
            self.x.type_text(refused)
            self.click(self.control("button", "OK", controls))
            controls = self.driver.wait_window(title, reason)
            check(any(c.kind == "label" and same_text(c.name, reason) for c in controls),
                  f"the dialog {title!r} does not say {reason!r}")
        self.x.key("End", "shift+Home")
        self.x.type_text(text)
        self.click(self.control("button", "OK", controls))
        wait_until(f"{title!r} to close", lambda: not self.driver.window_exists(title), 10)

    def confirm(self, caption, question):
        self.answer_message(caption, question, "Yes")

    def acknowledge(self, caption, text):
        self.answer_message(caption, text, "OK")

    def answer_message(self, caption, text, button):
        """Waits for the message box of this caption and text and presses one of its buttons."""
        controls = self.driver.wait_window(caption, text)
        check(any(c.kind == "label" and same_text(c.name, text) for c in controls),
              f"the message {caption!r} does not say {text!r}")
        self.click(self.control("button", button, controls))
        wait_until(f"the message {caption!r} to close",
                   lambda: not self.driver.window_exists(caption, text), 10)

    def select(self, choice, name):
        """Opens a selector and moves to the entry with the keyboard, as a person would."""
        check(name in choice.items, f"{name!r} is not offered by the selector {choice.items}")
        steps = choice.items.index(name) - choice.items.index(choice.name)
        self.click(choice)
        time.sleep(0.5)
        self.x.key(*(["Down"] * steps if steps > 0 else ["Up"] * -steps), "Return")

    def expect_selectors(self, profile, sequence, remembered=True):
        """The selectors show the current names and list what is on disk; once the user has
        changed either name, config.json remembers them."""
        def agree():
            p, s = self.choices()
            return (p.name, s.name) == (profile, sequence) and p.items and s.items
        wait_until(f"the selectors to show {profile!r} and {sequence!r}", agree, 10)
        p, s = self.choices()
        check(list(p.items) == self.files(),
              f"profile selector {p.items} differs from the folders on disk {self.files()}")
        check(list(s.items) == self.sequence_files(profile),
              f"sequence selector {s.items} differs from the files on disk "
              f"{self.sequence_files(profile)}")
        if not remembered:
            return
        config = self.config()
        check((config["activeProfile"], config["activeSequence"]) == (profile, sequence),
              f"config.json names {config}, the window {profile!r} and {sequence!r}")

    # --- the story -----------------------------------------------------------------------------

    def run(self):
        self.start()
        self.pick()
        self.screenshot()
        self.second_start()
        self.assign_record_key()
        self.record()
        self.edit_table()
        self.play_after_move()
        self.loop_and_stop()
        self.play_faster_twice()
        self.record_during_playback()
        self.running_state()
        self.manage_profiles_and_sequences()
        self.copy_and_damage_on_disk()
        self.restart()
        self.play_remembered_target()
        self.record_and_play_keys()
        self.record_into_copy()
        self.record_over_damaged()
        self.record_after_target_restart()
        self.record_wheel_and_side_buttons()
        self.wait_for_slow_target()
        self.stop_by_hand()
        self.show_points()
        self.drive_from_the_tray()
        self.report.stage("all steps passed")

    def start(self):
        self.report.stage("1. empty roaming folder, start the target fixture and the program")
        check(not self.app_dir.exists(), f"{self.app_dir} exists before the first start")
        self.target = self.driver.start_target(*self.target_at)
        self.start_program()
        check(self.files() == ["Default"], f"profiles on disk after the first start: {self.files()}")
        self.expect_selectors("Default", "Sequence 1", remembered=False)
        check(self.label_starting("Target: ") == "Target: (none)", "a target before any pick")

    def pick(self):
        self.report.stage("2. pick the fixture")
        clicks_before = self.fixture_clicks()
        self.click(self.control("button", "[ PICK WINDOW ]"))
        waiting = "Click the window to record into"
        wait_until("the status asking for the click", lambda: [
            c for c in self.driver.controls() if c.kind == "label" and c.name.startswith(waiting)],
            10)
        ox, oy = self.target.origin()
        self.x.click(ox + 200, oy + 150)
        expected = "Target: " + self.driver.target_name
        wait_until(f"the label {expected!r}", lambda: self.label_starting("Target: ") == expected,
                   10)
        self.report.note(f"label reads {expected!r}")
        # The click that picked is the program's own: the fixture never gets it.
        time.sleep(0.5)
        check(self.fixture_clicks() == clicks_before,
              f"the fixture got the pick's click: {self.fixture_clicks()[len(clicks_before):]}")
        self.report.note("the fixture did not get the pick's click")

    def fixture_clicks(self):
        return [e for e in self.target.logged() if e.kind in ("down", "up")]

    def second_start(self):
        self.report.stage("2b. a second start brings the running window to the front and ends")
        main = wait_until("the main X window", self.driver.main_window_id, 10)
        target = wait_until("the target's X window",
                            lambda: self.x.find_windows(f"^{TITLE}$"), 10)[0]
        self.x.activate(target)
        wait_until("the target to become active", lambda: not self.driver.main_window_active(),
                   10)
        status, seconds = self.driver.start_second_instance()
        check(status == 0, f"the second start ended with status {status}")
        wait_until("the running window to become active", self.driver.main_window_active, 10)
        windows = self.driver.main_windows()
        check(windows == [main], f"main windows after the second start: {windows}")
        self.report.note(f"the second start ended after {seconds:.1f} s with status 0")

    def assign_record_key(self):
        self.report.stage("3a. assign F8 to Record with its Set button")
        record = self.command_button("[ RECORD ]")
        # The Set button of the Record row is the first one below the Record button.
        sets = [c for c in self.driver.controls() if c.kind == "button" and c.name == "Set" and
                c.y > record.y]
        check(sets, "no Set button below [ RECORD ]")
        set_button = min(sets, key=lambda c: c.y)
        self.click(set_button)

        def field_reads(text):
            # The Record row's hotkey field lies between its button and its Set button.
            return any(c.kind == "text" and record.y < c.y < set_button.y and c.name == text
                       for c in self.driver.controls())
        wait_until("the Record field to read 'Press Key...'", lambda: field_reads("Press Key..."),
                   10)
        self.x.key("F8")
        wait_until("the Record field to read 'F8'", lambda: field_reads("F8"), 10)
        hotkey = self.settings("Default")["hotkeys"]["record"]
        check(hotkey == {"mods": 0, "vk": 0x77}, f"profile.json holds {hotkey} for Record")

    def perform_gesture(self, origin):
        """Sends the whole gesture as one xdotool run, so that process start-up does not
        stretch the gaps; the fixture's log tells the real times."""
        ox, oy = origin
        args = []
        for wait_ms, step in GESTURE:
            args += ["sleep", f"{wait_ms / 1000:.3f}"]
            if step[0] == "move":
                args += ["mousemove", ox + step[1], oy + step[2]]
            else:
                args += ["mouse" + step[0], X_BUTTONS[step[1]]]
        self.x.xdotool(*args)

    def expected_events(self):
        events, x, y = [], 0, 0
        for _, step in GESTURE:
            if step[0] == "move":
                x, y = step[1], step[2]
                events.append(Event("move", "", x, y))
            else:
                events.append(Event(step[0], step[1], x, y))
        return events

    def record(self):
        self.report.stage("3b. record with F8, a gesture, F8 again")
        self.park()
        before = len(self.target.logged())
        self.x.key("F8")
        self.perform_gesture(self.target.origin())
        time.sleep(0.2)

        # The status line counts while the recording runs, not only once it has ended.
        def counting():
            text = self.status()
            return text if re.fullmatch("Recording: [1-9][0-9]* actions \u00b7 Checkpoint: no key "
                                        "set", text) else None
        live = wait_until("the status line to read 'Recording: N actions' with N > 0", counting,
                          10)
        self.x.key("F8")
        self.report.note(f"before the second F8 the status line reads {live!r}")
        real = self.target.events()[before:]
        expected = self.expected_events()
        check(len(real) == len(expected) and all(map(Event.same_action, real, expected)),
              "the fixture did not see the gesture as sent:\n" + "\n".join(map(str, real)))
        sequence_file = self.app_dir / "Profiles" / "Default" / "sequences" / "Sequence 1.json"

        def recorded():
            actions = json.loads(sequence_file.read_text())["actions"]
            return actions if actions else None
        actions = wait_until("the recording to be saved", recorded, 10)
        self.recorded = [Event("move" if a["t"] == 0 else ("down" if a["dn"] else "up"),
                               "" if a["t"] == 0 else JSON_BUTTONS[a["b"]], a["x"], a["y"], a["d"])
                         for a in actions]
        check(len(self.recorded) == len(real) and all(map(Event.same_action, self.recorded, real)),
              "recorded actions differ from the events the fixture saw:\n" +
              "\n".join(f"{r}  |  {e}" for r, e in zip(self.recorded, real)))
        errors = [r.t - (e.t - p.t) for r, e, p in zip(self.recorded[1:], real[1:], real)]
        self.report.note("recorded delay minus real gap, ms: " +
                         " ".join(f"{x:+.0f}" for x in errors))
        errors = [abs(x) for x in errors]
        self.report.note(f"{len(self.recorded)} actions recorded in client coordinates; "
                         f"delay error vs real gaps: max {max(errors):.2f} ms, "
                         f"mean {sum(errors) / len(errors):.2f} ms")
        check(max(errors) <= RECORD_TOLERANCE_MS[self.driver.platform],
              "recorded delays differ from the real gaps: " +
              ", ".join(f"{r.t} vs {e.t - p.t:.1f}" for r, e, p in
                        zip(self.recorded[1:], real[1:], real)))
        rows = self.driver.table_rows()
        if rows is None:
            self.report.note("the table's rows are not readable on this platform")
        else:
            check(rows == len(self.recorded), f"the table shows {rows} rows")
            self.report.note(f"the table shows {rows} rows")

    def check_pass(self, played, label, speed=1, tolerance=TOLERANCE_MS):
        """Played events against the recording: same actions, gaps equal to the delays divided
        by the speed."""
        played = without_repeated_moves(played)
        check(len(played) == len(self.recorded) and
              all(map(Event.same_action, played, self.recorded)),
              f"{label}: the fixture received\n" + "\n".join(map(str, played)))
        errors = [(e.t - p.t) - r.t / speed for e, p, r in
                  zip(played[1:], played, self.recorded[1:])]
        self.report.note(f"{label}: gap minus scaled delay, ms: " +
                         " ".join(f"{x:+.0f}" for x in errors))
        errors = [abs(x) for x in errors]
        check(max(errors) <= tolerance, f"{label}: gaps differ from the scaled delays: " +
              ", ".join(f"{e.t - p.t:.1f} vs {r.t / speed}" for e, p, r in
                        zip(played[1:], played, self.recorded[1:])))
        return errors

    def edit_table(self):
        self.report.stage("3c. edit the table: a delay, a deleted row, undone and redone")
        sequence_file = self.app_dir / "Profiles" / "Default" / "sequences" / "Sequence 1.json"
        original = json.loads(sequence_file.read_text())["actions"]
        delayed = [dict(original[0], d=250)] + original[1:]
        deleted = original[1:]

        def expect(actions, what):
            wait_until(f"the file to hold {what}",
                       lambda: json.loads(sequence_file.read_text())["actions"] == actions, 10)

        # The first row: the one place of a row that both toolkits agree on.
        self.x.xdotool("mousemove", "--sync", *self.driver.table_cell(0, "Delay"),
                       "click", "--repeat", 2, "--delay", 80, 1)
        self.answer_dialog("Edit", "250")
        expect(delayed, "the changed delay")
        self.x.click(*self.driver.table_cell(0, "#"))
        self.x.key("Delete")
        expect(deleted, "the rows after the deleted one")
        for key, actions, what in (("ctrl+z", delayed, "the deleted row again"),
                                   ("ctrl+z", original, "the recording"),
                                   ("ctrl+y", delayed, "the changed delay again"),
                                   ("ctrl+y", deleted, "the row deleted again"),
                                   ("ctrl+z", delayed, "the deleted row again"),
                                   ("ctrl+z", original, "the recording again")):
            self.x.key(key)
            expect(actions, what)
        self.report.note("delay changed, row deleted, both undone, redone and undone again")

    def play_after_move(self):
        self.report.stage("4. move the fixture, play with F9")
        old = self.target.origin()
        self.target.move(*self.target_moved_to)
        wait_until("the fixture to move", lambda: self.target.origin() != old, 10)
        self.report.note(f"client origin moved from {old} to {self.target.origin()}")
        self.park()
        before = len(self.target.logged())
        self.x.key("F9")
        count = len(self.recorded)
        wait_until("the playback", lambda: len(without_repeated_moves(
            self.target.logged()[before:])) >= count, 15)
        time.sleep(1.0)
        errors = self.check_pass(self.target.events()[before:], "playback")
        self.report.note(f"{count} actions replayed at the recorded client points; "
                         f"gap error max {max(errors):.2f} ms")

    def loop_and_stop(self):
        self.report.stage("5. loop on, F9, two passes, F10 during the third")
        self.click(self.loop_toggle())
        wait_until("'Loop: Active'", lambda: any(
            c.kind == "label" and c.name == "Loop: Active" for c in self.driver.controls()), 10)
        toggle = self.loop_toggle()
        check(toggle.kind != "toggle" or toggle.checked, "the loop toggle is not pressed")
        check(self.settings("Default")["loop"] is True, "the loop flag was not saved")
        self.park()
        before = len(self.target.logged())
        count = len(self.recorded)
        # Stop while the long hold of the third pass has its button down.
        hold = next(i for i, (_, s) in enumerate(GESTURE) if s[0] == "down" and
                    GESTURE[i + 1][0] >= 300)
        presses = sum(1 for _, s in GESTURE if s[0] == "down")
        presses_to_hold = sum(1 for _, s in GESTURE[:hold + 1] if s[0] == "down")
        offset = self.target.log_size()
        self.x.key("F9")
        wait_until("two passes and the hold of the third", lambda: self.target.presses_since(
            offset - 1) >= 2 * presses + presses_to_hold, 30, interval=0.01)
        at_stop = len(self.target.logged())
        self.x.key("F10")
        time.sleep(2.0)
        events = self.target.events()
        passes = without_repeated_moves(events[before:at_stop])
        errors = self.check_pass(passes[:count], "first pass")
        errors += self.check_pass(passes[count:2 * count], "second pass")
        gap = passes[count].t - passes[count - 1].t
        check(abs(gap - self.recorded[0].t) <= TOLERANCE_MS,
              f"second pass began {gap:.1f} ms after the first, not {self.recorded[0].t}")
        third = passes[2 * count:]
        check(all(map(Event.same_action, third, self.recorded)), "third pass differs")
        held = set()
        for e in third:
            (held.add if e.kind == "down" else held.discard)(e.button)
        after = events[at_stop:]
        check(all(e.kind == "up" and e.button in held for e in after),
              "input arrived after the stop: " + ", ".join(map(str, after)))
        check(not self.x.pointer_buttons(),
              f"buttons {self.x.pointer_buttons()} are still pressed after the stop")
        self.report.note(f"two full passes (gap error max {max(errors):.2f} ms), "
                         f"{len(third)} events of the third before F10, after it: "
                         f"{', '.join(map(str, after)) or 'nothing'}; no button held")

    # --- playback speed and repeat count ------------------------------------------------------

    def control_right_of(self, label):
        """The control a label names: the nearest one to its right on the same line."""
        controls = self.driver.controls()
        named = self.control("label", label, controls)
        beside = [c for c in controls if c.kind != "label" and c.x > named.x and
                  abs(c.center[1] - named.center[1]) < named.height]
        check(beside, f"no control to the right of {label!r}")
        return min(beside, key=lambda c: c.x)

    def play_faster_twice(self):
        self.report.stage(f"5b. loop off, Speed {SPEED_ITEM}, Repeat {REPEAT}, F9: two passes "
                          "at half the gaps")
        self.click(self.loop_toggle())
        wait_until("'Loop: Inactive'", lambda: any(
            c.kind == "label" and c.name == "Loop: Inactive" for c in self.driver.controls()), 10)
        self.select(self.control_right_of("Speed"), SPEED_ITEM)
        self.click(self.control_right_of("Repeat"))
        self.x.key("End", "shift+Home")
        self.x.type_text(str(REPEAT))
        self.x.key("Tab")

        def saved():
            settings = self.settings("Default")
            return (settings.get("speed"), settings.get("repeat")) == (SPEED, REPEAT)
        wait_until("profile.json to hold the speed and the repeat count", saved, 10)
        self.park()
        before = len(self.target.logged())
        count = len(self.recorded)
        self.x.key("F9")
        wait_until("two passes", lambda: len(without_repeated_moves(
            self.target.logged()[before:])) >= 2 * count, 30)
        time.sleep(1.0)
        passes = without_repeated_moves(self.target.events()[before:])
        check(len(passes) == 2 * count, f"{len(passes)} events arrived, not {2 * count}")
        errors = self.check_pass(passes[:count], "first pass", SPEED, FASTER_TOLERANCE_MS)
        errors += self.check_pass(passes[count:], "second pass", SPEED, FASTER_TOLERANCE_MS)
        gap = passes[count].t - passes[count - 1].t
        check(abs(gap - self.recorded[0].t / SPEED) <= FASTER_TOLERANCE_MS,
              f"the second pass began {gap:.1f} ms after the first, not "
              f"{self.recorded[0].t / SPEED}")
        self.report.note(f"two passes at {SPEED_ITEM}, gap error max {max(errors):.2f} ms")

    def record_during_playback(self):
        self.report.stage("5c. F8 during a playback: the 'Record' message, nothing recorded")
        sequence_file = self.sequence_path("Default", "Sequence 1")
        kept = sequence_file.read_bytes()
        self.park()
        before = len(self.target.logged())
        offset = self.target.log_size()
        self.x.key("F9")
        wait_until("the playback's first click", lambda: self.target.presses_since(offset - 1),
                   15, interval=0.01)
        self.x.key("F8")
        message = "A playback is running: stop it before recording."
        self.driver.wait_window("Record", message)
        # Let the playback (REPEAT passes since 5b) end before the message is answered.
        wait_until("the playback to end", lambda: len(without_repeated_moves(
            self.target.logged()[before:])) >= REPEAT * len(self.recorded), 30)
        self.acknowledge("Record", message)
        wait_until("the status line to say nothing runs", lambda: not self.status(), 10)
        check(sequence_file.read_bytes() == kept, "the sequence file changed")
        self.report.note("the message was shown; no recording ran; Sequence 1.json kept its "
                         "bytes")

    def running_state(self):
        self.report.stage("5d. during a looping playback the played row is highlighted and what "
                          "cannot act is disabled; all of it ends with F10")
        self.click(self.loop_toggle())
        wait_until("'Loop: Active'", lambda: any(
            c.kind == "label" and c.name == "Loop: Active" for c in self.driver.controls()), 10)
        self.park()
        self.x.key("F9")
        wait_until("the status line to say it plays", lambda: self.status().startswith("Playing"),
                   10)
        controls = self.driver.controls()
        # The profile and sequence selectors; Speed still applies to the next playback.
        changers = [c for c in controls if c.name in ("Set", "Clear", "[ PICK WINDOW ]") or
                    (c.kind == "choice" and c.name in ("Default", "Sequence 1"))]
        check(len(changers) >= 15, f"only {len(changers)} selectors, Set, Clear and pick found")
        check(not any(c.enabled for c in changers), "enabled during the playback: " + ", ".join(
            f"{c.kind} {c.name!r}" for c in changers if c.enabled))
        check(not self.command_button("[ RECORD ]", controls).enabled,
              "[ RECORD ] is enabled during the playback")
        check(self.command_button("[ STOP ]", controls).enabled, "[ STOP ] is disabled")
        highlighted = wait_until("the played row to be highlighted", self.highlighted_pixels, 10)
        self.x.key("F10")
        wait_until("the status line to say nothing runs", lambda: not self.status(), 10)
        wait_until("the controls to be enabled again", lambda: all(
            c.enabled for c in self.driver.controls()
            if c.name in ("Set", "Clear", "[ PICK WINDOW ]", "[ RECORD ]")), 10)
        wait_until("the highlight to go", lambda: not self.highlighted_pixels(), 10)
        self.click(self.loop_toggle())
        wait_until("'Loop: Inactive'", lambda: any(
            c.kind == "label" and c.name == "Loop: Inactive" for c in self.driver.controls()), 10)
        self.report.note(f"{len(changers)} selectors and buttons disabled while playing, "
                         f"{highlighted} pixels of the played row's colour; all back after F10")

    def highlighted_pixels(self):
        """How many pixels of the window have the played row's background colour."""
        shot = Path(tempfile.mkdtemp(prefix="tapwright-shot-")) / "window.png"
        try:
            self.driver.screenshot(shot)
            return pixels_of_colour(shot, PLAYED_ROW_COLOUR)
        finally:
            shutil.rmtree(shot.parent)

    def screenshot(self):
        """The window as a new user first sees it with a target: the default hotkeys, an empty
        sequence."""
        self.driver.screenshot(self.screenshot_path)
        self.report.note(f"screenshot: {self.screenshot_path}")

    def manage_profiles_and_sequences(self):
        self.report.stage("6. create, rename and delete through the dialogs")
        profile_choice, sequence_choice = self.choices()
        new_profile, rename_profile, _ = self.box_buttons(profile_choice)
        new_sequence, rename_sequence, delete_sequence = self.box_buttons(sequence_choice)

        self.click(new_profile)
        self.answer_dialog("New Profile", "Work", refused="Work/Home",
                           reason="'/' cannot be used in a name")
        self.expect_selectors("Work", "Sequence 1")
        check(self.files() == ["Default", "Work"], f"profiles on disk: {self.files()}")

        self.click(new_sequence)
        self.answer_dialog("New Sequence", "Clicks")
        self.expect_selectors("Work", "Clicks")

        self.click(rename_profile)
        self.answer_dialog("Rename Profile", "Job")
        self.expect_selectors("Job", "Clicks")
        check(self.files() == ["Default", "Job"], f"profiles on disk: {self.files()}")

        self.click(rename_sequence)
        self.answer_dialog("Rename", "Taps")
        self.expect_selectors("Job", "Taps")

        self.select(self.choices()[1], "Sequence 1")
        self.expect_selectors("Job", "Sequence 1")
        self.click(delete_sequence)
        self.confirm("Delete Sequence",
                     "Delete sequence 'Sequence 1' with 0 actions? This cannot be undone.")
        self.expect_selectors("Job", "Taps")
        check(self.sequence_files("Job") == ["Taps"], "sequence files of Job: "
              f"{self.sequence_files('Job')}")
        kept = json.loads((self.app_dir / "Profiles" / "Default" / "sequences" /
                           "Sequence 1.json").read_text())["actions"]
        check(len(kept) == len(self.recorded), "the recording in Default was changed")
        self.report.note("profiles Default, Job; Job holds only Taps; selectors and "
                         "config.json agree with the disk")

    def copy_and_damage_on_disk(self):
        self.report.stage("6b. on disk, as a file manager would: copy Default's Sequence 1, and "
                          "add Sequence 2 with one bad action among good ones")
        shutil.copyfile(self.sequence_path("Default", "Sequence 1"),
                        self.sequence_path("Default", "Sequence 1 - Copy"))
        good = [{"b": 0, "d": 100, "dn": dn, "t": 1, "x": 20, "y": 30} for dn in (True, False)]
        bad = {"b": 0, "d": 100, "dn": True, "t": 1, "x": "twenty", "y": 30}
        document = {"actions": good + [{"b": 0, "d": 100, "dn": False, "t": 0, "x": 25,
                                        "y": 35}, bad] + good, "name": "Sequence 2"}
        self.sequence_path("Default", "Sequence 2").write_text(json.dumps(document, indent=4))

    def restart(self):
        self.report.stage("7. close the program and start it again")
        self.driver.close_app()
        self.start_program()
        self.expect_selectors("Job", "Taps")
        self.report.note("Job and Taps are current again")

    def play_remembered_target(self):
        self.report.stage("8. without a pick, F9 plays Default's recording into the fixture")
        check(self.label_starting("Target: ") == "Target: (none)", "a target after the restart")
        self.select(self.choices()[0], "Default")
        self.expect_selectors("Default", "Sequence 1")
        if self.settings("Default")["loop"]:
            self.click(self.loop_toggle())
            wait_until("the loop flag to be saved off",
                       lambda: self.settings("Default")["loop"] is False, 10)
        self.park()
        before = len(self.target.logged())
        self.x.key("F9")
        # Default plays REPEAT passes since 5b; the next step needs the playback to be over.
        count = len(self.recorded) * REPEAT
        wait_until("the playback into the remembered window", lambda: len(
            without_repeated_moves(self.target.logged()[before:])) >= count, 15)
        wait_until("the status line to say nothing runs", lambda: not any(
            c.kind == "label" and c.name.startswith(("Playing", "Paused"))
            for c in self.driver.controls()), 10)
        expected = "Target: " + self.driver.target_name
        wait_until(f"the label {expected!r}", lambda: self.label_starting("Target: ") == expected,
                   10)
        self.report.note(f"{count} actions replayed into the window the recording remembers; "
                         f"the label shows {expected!r}")

    # --- keys ----------------------------------------------------------------------------------

    def turn_on_key_recording(self):
        """Ticks "Record keys" in the current profile, Default, whose Record key is F8."""
        self.click(self.control("toggle", "Record keys"))
        wait_until("profile.json to turn key recording on",
                   lambda: self.settings("Default").get("recordKeys") is True, 10)

    def record_and_play_keys(self):
        self.report.stage(f"9. Record keys on: record a click and typing with F8, play them with "
                          f"F9 into the moved target at {SPEED_ITEM}, {REPEAT} times")
        self.turn_on_key_recording()
        self.park()
        self.x.key("F8")
        ox, oy = self.target.origin()
        # The pause after the click lets the target become the active window.
        args = ["mousemove", ox + KEY_CLICK[0], oy + KEY_CLICK[1], "click", 1, "sleep", "0.5"]
        for key in KEY_GESTURE:
            args += ["key", key, "sleep", "0.1"]
        self.x.xdotool(*args)
        time.sleep(0.3)
        self.x.key("F8")

        expected = [Event("down", "left", *KEY_CLICK), Event("up", "left", *KEY_CLICK)]
        for key in KEY_GESTURE:
            expected += [Event("keydown", key, 0, 0), Event("keyup", key, 0, 0)]
        sequence_file = self.app_dir / "Profiles" / "Default" / "sequences" / "Sequence 1.json"

        def recorded():
            actions = json.loads(sequence_file.read_text())["actions"]
            kept = [a for a in actions if a["t"] != 0]
            has_keys = any(a["t"] == 2 for a in actions)
            return kept if has_keys and len(kept) >= len(expected) else None
        actions = wait_until("the key recording to be saved", recorded, 10)
        recorded_events = [
            Event(("keydown" if a["dn"] else "keyup") if a["t"] == 2 else
                  ("down" if a["dn"] else "up"),
                  vk_name(a["k"]) if a["t"] == 2 else JSON_BUTTONS[a["b"]],
                  a["x"], a["y"], a["d"]) for a in actions]
        check(len(recorded_events) == len(expected) and
              all(map(Event.same_action, recorded_events, expected)),
              "recorded clicks and keys (F8 must not be among them):\n" +
              "\n".join(map(str, recorded_events)))
        self.report.note("recorded: " + ", ".join(map(str, recorded_events)))

        old = self.target.origin()
        self.target.move(*self.target_at)
        wait_until("the fixture to move", lambda: self.target.origin() != old, 10)
        self.park()
        before = len(self.target.logged_with_keys())

        # On Windows the release of F9 reaches the focused target: only the gesture's keys count.
        def played():
            return [e for e in self.target.logged_with_keys()[before:] if e.kind != "move" and
                    (not e.kind.startswith("key") or e.button in KEY_GESTURE)]
        self.x.key("F9")
        expected *= REPEAT
        wait_until("the keys to be played", lambda: len(played()) >= len(expected), 15)
        time.sleep(0.5)
        events = played()
        check(len(events) == len(expected) and all(map(Event.same_action, events, expected)),
              "the fixture received:\n" + "\n".join(map(str, events)))
        gaps = [f"{e.t - p.t - r.t / SPEED:+.0f}" for e, p, r in
                zip(events[1:], events, (recorded_events * REPEAT)[1:])]
        self.report.note(f"played {REPEAT} times into the moved target in order; gap minus "
                         f"recorded delay / {SPEED}, ms: " + " ".join(gaps))

    # --- files that are not the program's own --------------------------------------------------

    def record_click(self, point, confirm=None):
        """F8, a left click at a client point of the target, F8; `confirm` is a question that
        F8 asks first under the caption "Record", answered Yes."""
        self.park()
        self.x.key("F8")
        if confirm:
            self.confirm("Record", confirm)
        ox, oy = self.target.origin()
        self.x.xdotool("mousemove", ox + point[0], oy + point[1], "sleep", "0.2", "click", 1,
                       "sleep", "0.3")
        self.x.key("F8")

    def expect_recorded_click(self, profile, name, point):
        """Waits until the file of the sequence holds one click at the point (and moves)."""
        path = self.sequence_path(profile, name)
        wanted = [{"b": 0, "dn": True, "t": 1, "x": point[0], "y": point[1]},
                  {"b": 0, "dn": False, "t": 1, "x": point[0], "y": point[1]}]

        def clicks():
            document = json.loads(path.read_text())
            return [{k: v for k, v in a.items() if k != "d"} for a in document["actions"]
                    if a["t"] != 0], document["name"]
        wait_until(f"{path.name} to hold the recorded click", lambda: clicks()[0] == wanted, 10)
        check(clicks()[1] == name, f"{path.name} names itself {clicks()[1]!r}")

    def record_into_copy(self):
        self.report.stage("10. select 'Sequence 1 - Copy', record a click over it with F8: the "
                          "copy gets it, Sequence 1.json keeps its bytes")
        original = self.sequence_path("Default", "Sequence 1")
        kept = original.read_bytes()
        self.select(self.choices()[1], "Sequence 1 - Copy")
        self.expect_selectors("Default", "Sequence 1 - Copy")
        self.record_click(COPY_CLICK)
        self.expect_recorded_click("Default", "Sequence 1 - Copy", COPY_CLICK)
        check(original.read_bytes() == kept, "Sequence 1.json changed")
        self.report.note("the copy holds the click and its own name; the original is unchanged")

    def record_over_damaged(self):
        self.report.stage("11. select Sequence 2, which reads only partly: 'Could not read'; "
                          "F8 asks, Yes, a click, F8: the original kept as .json.unreadable")
        damaged = self.sequence_path("Default", "Sequence 2")
        original = damaged.read_bytes()
        self.select(self.choices()[1], "Sequence 2")
        problem = "Only 3 of the actions in 'Sequence 2' could be read."
        self.acknowledge("Could not read", problem)
        self.record_click(DAMAGED_CLICK, confirm=problem + "\nRecord over it? The file is kept "
                          "beside it as 'Sequence 2.json.unreadable'.")
        self.expect_recorded_click("Default", "Sequence 2", DAMAGED_CLICK)
        kept = damaged.with_name("Sequence 2.json.unreadable")
        check(kept.is_file() and kept.read_bytes() == original,
              f"{kept.name} does not hold the original bytes")
        self.expect_selectors("Default", "Sequence 2")
        self.report.note(f"the recording replaced Sequence 2.json; {kept.name} holds the "
                         "original bytes and is not offered by the selector")

    def record_after_target_restart(self):
        self.report.stage("12. close the fixture: F8 says 'No Target' and Sequence 2 keeps its "
                          "bytes; start it again: F8 records into the new window")
        recorded = self.sequence_path("Default", "Sequence 2")
        kept = recorded.read_bytes()
        self.target.stop()
        self.park()
        self.x.key("F8")
        self.acknowledge("No Target", "Please pick a target window first.")
        check(recorded.read_bytes() == kept, "F8 without a live target changed Sequence 2.json")
        self.target = self.driver.start_target(*self.target_at)
        self.record_click(RESTARTED_CLICK)
        self.expect_recorded_click("Default", "Sequence 2", RESTARTED_CLICK)
        expected = "Target: " + self.driver.target_name
        check(self.label_starting("Target: ") == expected,
              f"the label reads {self.label_starting('Target: ')!r}, not {expected!r}")
        self.report.note("no recording without a window; the restarted fixture, found by its "
                         "title, got the recording")

    def record_wheel_and_side_buttons(self):
        self.report.stage("13. record the wheel turned up, down, left and right and the side "
                          "buttons with F8; move the fixture; F9 replays them at their points")
        path = self.sequence_path("Default", "Sequence 2")
        self.park()
        self.x.key("F8")
        ox, oy = self.target.origin()
        args = []
        for (x, y), button, _ in WHEEL_GESTURE:
            args += ["mousemove", ox + x, oy + y, "sleep", "0.15", "click", button, "sleep", "0.15"]
        self.x.xdotool(*args)
        self.x.key("F8")
        wanted = [dict(action, x=x, y=y) for (x, y), _, actions in WHEEL_GESTURE
                  for action in actions]

        def recorded():
            return [{k: v for k, v in a.items() if k != "d"}
                    for a in json.loads(path.read_text())["actions"] if a["t"] != 0]
        wait_until("Sequence 2.json to hold the wheel turns and side buttons",
                   lambda: recorded() == wanted, 10)
        self.report.note("recorded as " + ", ".join(
            f"w {a['w']} h {a['h']}" if a["t"] == 3 else f"b {a['b']} {'down' if a['dn'] else 'up'}"
            for a in wanted))

        old = self.target.origin()
        self.target.move(*self.target_moved_to)
        wait_until("the fixture to move", lambda: self.target.origin() != old, 10)
        self.park()
        before = len(self.target.logged())
        self.x.key("F9")
        expected = [(str(button), x, y) for (x, y), button, _ in WHEEL_GESTURE]

        def presses():
            return [(e.button, e.x, e.y) for e in self.target.logged()[before:]
                    if e.kind == "down"]
        # The profile still plays the passes asked for earlier: the first one is checked.
        wait_until("the replayed wheel turns and side buttons", lambda: len(presses()) >= 6, 15)
        first = presses()[:6]
        check(first == expected, f"the moved fixture received {first}, not {expected}")
        wait_until("the playback to end", lambda: self.status() == "", 15)
        self.report.note("each turn and side button reached the moved fixture at its client "
                         "point, in order")

    # --- waiting for a slow target ----------------------------------------------------------

    def wait_for_slow_target(self):
        self.report.stage("14. the fixture answers slowly: recorded blind, ten passes miss its "
                          "block; with a checkpoint on F7, all ten press it once shown; stalled, "
                          "the wait times out with a message and holds nothing")
        self.click(self.control_right_of("Repeat"))
        self.x.key("End", "shift+Home")
        self.x.type_text("1")
        self.x.key("Tab")
        wait_until("profile.json to hold one pass", lambda: "repeat" not in self.settings(
            "Default"), 10)
        self.assign_hotkey("Checkpoint", "F7", "checkpoint", 0x76)
        blind = self.record_block_clicks(checkpoint=False)
        waited = self.record_block_clicks(checkpoint=True)
        self.report.note(f"the same recording presses the block once shown in {blind.count(True)} "
                         f"of 10 passes without the checkpoint, {waited.count(True)} of 10 with it")
        check(waited == [True] * 10, f"passes with the checkpoint that missed: {waited}")
        self.time_out_in_the_window()

    def assign_hotkey(self, row, key, json_key, vk):
        """Sets a command's hotkey with the Set button under the row's header."""
        header = [c for c in self.driver.controls() if c.kind in ("label", "button") and
                  c.name == row]
        check(header, f"no row {row!r}")
        sets = [c for c in self.driver.controls() if c.kind == "button" and c.name == "Set" and
                c.y > header[0].y]
        self.click(min(sets, key=lambda c: c.y))
        time.sleep(0.5)
        self.x.key(key)
        wait_until(f"profile.json to hold {key} for {row}", lambda: self.settings("Default")[
            "hotkeys"].get(json_key) == {"mods": 0, "vk": vk}, 10)

    def block_centre(self):
        ox, oy = self.target.origin()
        return ox + BLOCK[0] + BLOCK[2] // 2, oy + BLOCK[1] + BLOCK[3] // 2

    def settle_block(self):
        """Lets a block on its way show (at most 3 s), then hides it with a press on it."""
        time.sleep(3.2)
        if self.target.block_shown():
            self.x.xdotool("mousemove", "--sync", *self.block_centre(), "click", "1")
            wait_until("the block to hide", lambda: not self.target.block_shown(), 10)

    def record_block_clicks(self, checkpoint):
        """Records a press beside the block, then, once it shows, a press on it (F7 first with
        the pointer on it when `checkpoint`); plays ten passes. For each, whether the block
        showed when it was pressed."""
        self.settle_block()
        ox, oy = self.target.origin()
        self.park()
        self.x.key("F8")
        self.x.xdotool("mousemove", "--sync", ox + 40, oy + 50, "click", "1")
        wait_until("the block to show", self.target.block_shown, 10)
        self.x.xdotool("mousemove", "--sync", *self.block_centre())
        time.sleep(0.3)
        if checkpoint:
            self.x.key("F7")
            wait_until("the status to tell the checkpoint", lambda: self.status().startswith(
                "Checkpoint recorded"), 10)
        self.x.xdotool("click", "1")
        time.sleep(0.3)
        self.x.key("F8")
        path = self.sequence_path("Default", "Sequence 2")
        kinds = wait_until("the recording to be saved", lambda: [
            a["t"] for a in json.loads(path.read_text())["actions"]] if self.status() == ""
            else None, 10)
        check((5 in kinds) == checkpoint, f"recorded action kinds {kinds}")
        hits = []
        for _ in range(10):
            self.settle_block()
            self.park()
            before = len(self.target.block_hits())
            self.x.key("F9")
            wait_until("the pass to press the block",
                       lambda: len(self.target.block_hits()) > before, 20)
            wait_until("the playback to end", lambda: self.status() == "", 20)
            hits.append(self.target.block_hits()[-1])
        return hits

    def time_out_in_the_window(self):
        self.settle_block()
        ox, oy = self.target.origin()
        self.x.xdotool("mousemove", "--sync", ox + 40, oy + 50, "click", "2")
        self.park()
        wait = [a for a in json.loads(self.sequence_path("Default", "Sequence 2").read_text())[
            "actions"] if a["t"] == 5][0]
        row = json.loads(self.sequence_path("Default", "Sequence 2").read_text())[
            "actions"].index(wait) + 1
        before = self.target.log_size()
        self.x.key("F9")
        wait_until("the wait's status", lambda: self.status().startswith("Waiting for image"), 10)
        message = (f"Row {row}: the target did not show the expected image at "
                   f"({wait['x']}, {wait['y']}) within 10 s.")
        # The message comes 10 s after the wait began, which the status may have shown late.
        wait_until("the wait to time out", lambda: self.driver.window_exists(
            "Playback stopped", message), 20)
        self.acknowledge("Playback stopped", message)
        logged = [parts[0] for parts in self.target.log_lines() if parts[:2] in (
            ["press", "1"], ["release", "1"])]
        check(logged.count("press") == logged.count("release"), "a press was left held")
        check(self.target.presses_since(before) > 0, "the playback sent nothing before its wait")
        self.report.note(f"row {row} timed out after 10 s with its message; every press released")
        self.x.xdotool("mousemove", "--sync", ox + 40, oy + 50, "click", "2")

    # --- the user's hand ---------------------------------------------------------------------

    def stop_by_hand(self):
        # On X11 xdotool moves the pointer through XTEST, which the watch rightly takes for
        # synthetic input; a nested server with a real device proves that case. Under Wine the
        # same move reaches the hooks as the user's.
        if self.driver.platform != "windows":
            return
        self.report.stage("15. the mouse moved by hand during a looping playback stops it with "
                          "a message; every press is released")
        self.click(self.loop_toggle())
        wait_until("'Loop: Active'", lambda: any(
            c.kind == "label" and c.name == "Loop: Active" for c in self.driver.controls()), 10)
        self.park()
        before = self.target.log_size()
        self.x.key("F9")
        wait_until("the playback to be under way", lambda: self.status().startswith(
            ("Playing", "Waiting")), 10)
        time.sleep(1)
        self.x.xdotool("mousemove_relative", "--", "40", "30")
        self.acknowledge("Playback stopped", "Playback stopped because you moved the mouse.")
        logged = [parts[0] for parts in self.target.log_lines() if parts[:2] in (
            ["press", "1"], ["release", "1"])]
        check(logged.count("press") == logged.count("release"), "a press was left held")
        self.report.note(f"stopped by the hand after {self.target.presses_since(before)} presses; "
                         f"the status read {self.status()!r}")
        self.x.click(*self.loop_toggle().center)
        wait_until("'Loop: Inactive'", lambda: any(
            c.kind == "label" and c.name == "Loop: Inactive" for c in self.driver.controls()), 10)

    # --- showing the points -------------------------------------------------------------------

    def mark_pixels(self, client, origin=None, radius=12):
        """How many pixels of a left press's mark the screen shows around a client point of the
        fixture, whose client area is at `origin` or where the fixture tells."""
        ox, oy = origin or self.target.origin()
        x, y = ox + client[0], oy + client[1]
        shot = Path(tempfile.mkdtemp(prefix="tapwright-shot-")) / "points.png"
        try:
            self.x.screenshot_area(x - radius, y - radius, x + radius, y + radius, shot)
            return pixels_of_colour(shot, LEFT_PRESS_MARK)
        finally:
            shutil.rmtree(shot.parent)

    def show_points(self):
        self.report.stage("16. \"Show points\" marks the sequence over the fixture; a click on a "
                          "mark reaches the fixture; the marks follow its move and hide while it "
                          "is minimised")
        self.park()
        check(self.mark_pixels(MARKED_PRESS) == 0, "a press's mark before \"Show points\"")
        box = self.control("toggle", "Show points")
        check(not box.checked, "\"Show points\" is on before it was ticked")
        self.click(box)
        wait_until("the press's mark over the fixture", lambda: self.mark_pixels(
            MARKED_PRESS) > 50, 10)
        ox, oy = self.target.origin()
        shot = Path(self.screenshot_path).parent / f"show-points-{self.driver.platform}.png"
        self.x.screenshot_area(ox - 10, oy - 10, ox + 410, oy + 310, shot)
        self.report.note(f"{self.mark_pixels(MARKED_PRESS)} pixels of the mark at "
                         f"{MARKED_PRESS}; screenshot: {shot}")

        before = len(self.target.logged())
        self.x.xdotool("mousemove", "--sync", ox + MARKED_PRESS[0], oy + MARKED_PRESS[1],
                       "click", "3")
        wait_until("the click on the mark to reach the fixture", lambda: [
            (e.kind, e.button, e.x, e.y) for e in self.target.logged()[before:]
            if e.kind == "down"] == [("down", "right", *MARKED_PRESS)], 10)
        self.park()

        old = self.target.origin()
        self.target.move(*self.target_at)
        wait_until("the fixture to move", lambda: self.target.origin() != old, 10)
        wait_until("the mark to follow the fixture", lambda: self.mark_pixels(
            MARKED_PRESS) > 50, 10)
        shown_at = self.target.origin()
        window = wait_until("the fixture's X window",
                            lambda: self.x.find_windows(f"^{TITLE}$"), 10)[0]
        self.x.xdotool("windowminimize", "--sync", window)
        wait_until("the mark to hide with the minimised fixture", lambda: self.mark_pixels(
            MARKED_PRESS, shown_at) == 0, 10)
        self.x.activate(window)
        wait_until("the mark to come back with the restored fixture", lambda: self.mark_pixels(
            MARKED_PRESS) > 50, 10)
        self.click(self.control("toggle", "Show points"))
        wait_until("the marks to go", lambda: self.mark_pixels(MARKED_PRESS) == 0, 10)
        # Away from the box, whose tooltip would otherwise take the next click below it.
        self.park()
        self.report.note("the click on the mark reached the fixture; the marks followed its move, "
                         "hid while it was minimised and came back with it")

    # --- the tray -----------------------------------------------------------------------------

    def tray_menu_to_front(self):
        """Wine gives the icon's menu the keyboard only while the program is in front, and
        Wine 8 does not let the program take the front from another process's window
        (measured: with the fixture in front, the keys reached no window), so the program's
        window is brought there first."""
        if self.driver.platform == "windows":
            self.x.activate(wait_until("the main X window", self.driver.main_window_id, 10))

    def choose_in_tray(self, item, screenshot=None):
        """Opens the icon's menu with a right-click and picks the item with the keyboard; with
        a path, first saves the menu and the icon there."""
        self.tray_host.open_menu(self.tray_menu_to_front)
        if screenshot:
            _, _, right, bottom = self.tray_host.icons()[-1]
            self.x.screenshot_area(right - TRAY_SHOT[0], bottom - TRAY_SHOT[1], right, bottom,
                                   screenshot)
        self.x.key(*["Down"] * (TRAY_MENU.index(item) + 1), "Return")

    def tell_the_end_of_a_hidden_playback(self):
        """Without a notification service on the scenario's session bus, GTK's notification
        fails and a message box tells the end instead. Wine shows no balloon for an icon docked
        in an X tray, so there the end is not seen."""
        if self.driver.platform == "linux":
            self.acknowledge(MAIN_TITLE, "The playback has finished.")

    def drive_from_the_tray(self):
        self.report.stage("17. with a tray host, the icon docks; its menu records two clicks, "
                          "plays them, stops a playback between them and quits")
        # The moves to the icon are the hand's: they must not stop the playback there.
        self.click(self.control("toggle", "Stop when I move the mouse"))
        wait_until("profile.json to let the hand move during a playback",
                   lambda: self.settings("Default").get("stopOnUserInput") is False, 10)
        self.driver.close_app()
        wait_until("the icon to leave the tray", lambda: not self.tray_host.icons(), 10)
        self.start_program()
        docked = wait_until("the icon to dock", self.tray_host.icons, 20)
        self.report.note(f"the icon docked in trayer's panel at {docked[0]}")
        if self.driver.platform == "windows":
            # Right-clicks at once after Wine's icon docked were not measured on their own;
            # the runs that passed waited this long.
            time.sleep(WINE_TRAY_SETTLE_S)

        # Two clicks far enough apart for Stop to come between them.
        self.park()
        shot = Path(self.screenshot_path).parent / f"tray-menu-{self.driver.platform}.png"
        self.choose_in_tray("Record", shot)
        self.report.note(f"the menu's screenshot: {shot}")
        wait_until("the recording to start", lambda: self.status().startswith("Recording"), 10)
        ox, oy = self.target.origin()
        for x, y in TRAY_CLICKS:
            self.x.xdotool("mousemove", "--sync", ox + x, oy + y, "sleep", "0.2", "click", 1,
                           "sleep", TRAY_CLICK_GAP_S)
        self.choose_in_tray("Stop")
        path = self.sequence_path("Default", self.choices()[1].name)

        def clicks():
            return [(a["x"], a["y"]) for a in json.loads(path.read_text())["actions"]
                    if a["t"] == 1 and a["dn"]]
        wait_until(f"{path.name} to hold the clicks", lambda: clicks() == TRAY_CLICKS, 10)
        self.report.note("Record and Stop from the menu recorded the clicks")

        def presses(before):
            return [(e.x, e.y) for e in self.target.logged()[before:] if e.kind == "down"]
        before = len(self.target.logged())
        self.choose_in_tray("Play")
        wait_until("the fixture to get the clicks", lambda: presses(before) == TRAY_CLICKS, 20)
        wait_until("the playback to end", lambda: self.status() == "", 15)
        self.report.note("Play from the menu clicked the fixture at the recorded points")

        before = len(self.target.logged())
        self.choose_in_tray("Play")
        wait_until("the first click", lambda: presses(before) == TRAY_CLICKS[:1], 10)
        self.choose_in_tray("Stop")
        wait_until("the playback to stop", lambda: self.status() == "", 10)
        time.sleep(TRAY_CLICK_GAP_S)
        check(presses(before) == TRAY_CLICKS[:1], f"the fixture got {presses(before)}, not "
              "only the click before Stop")
        self.report.note("Stop from the menu ended the playback between its clicks")

        self.click(self.control("toggle", "Hide while playing"))
        wait_until("profile.json to hide the window while playing",
                   lambda: self.settings("Default").get("hideWhilePlaying") is True, 10)
        self.choose_in_tray("Play")
        wait_until("the window to hide", lambda: self.driver.main_window_id() is None, 10)
        wait_until("the window to come back", self.driver.main_window_id, 20)
        self.tell_the_end_of_a_hidden_playback()
        self.report.note("with \"Hide while playing\" the window left the screen for the "
                         "playback and came back")

        self.choose_in_tray("Quit")
        status = self.driver.app.wait(self.driver.close_timeout)
        self.driver.app_log.close()
        wait_until("the icon to leave the tray", lambda: not self.tray_host.icons(), 10)
        check(status == 0, f"the program ended with {status} after Quit")
        self.report.note("Quit ended the program and took the icon away")
