"""The target fixtures (tests/fixtures/x11_target, win32/TargetWindow.cpp) as seen from the
scenario: a process with a window that logs every mouse and key event it receives, one line each:
  ready <window id>
  press|release <button> <client x> <client y> <monotonic ms>
  motion 0 <client x> <client y> <monotonic ms>
  keypress|keyrelease <keysym on X11, virtual-key code on Windows> <x> <y> <ms>
  block 1|0 <x> <y> <ms>
It answers slowly, as a page that loads: a left press outside its block shows the block, green
(#20C040) at BLOCK, 0.5 to 3 s later; a left press on the shown block hides it. A middle press
stalls it, or ends the stall: while stalled, no block shows."""

import subprocess
from dataclasses import dataclass
from pathlib import Path

from xsession import wait_until

TITLE = "Tapwright e2e target"
WIDTH, HEIGHT = 400, 300
BUTTON_NAMES = {1: "left", 2: "middle", 3: "right"}
# The slow block: client x, y, width and height, and its colour.
BLOCK = (250, 150, 80, 60)
BLOCK_COLOUR = "#20C040"


@dataclass
class Event:
    """One mouse event: as the fixture logged it, or as the program recorded it."""

    kind: str  # "move", "down" or "up"
    button: str  # "" for a move
    x: int
    y: int
    t: float = 0.0  # the fixture's monotonic milliseconds, or the recorded delay

    def same_action(self, other):
        return (self.kind, self.button, self.x, self.y) == (other.kind, other.button, other.x,
                                                            other.y)

    def __str__(self):
        return " ".join(filter(None, (self.kind, self.button, f"({self.x}, {self.y})")))


def parse_line(line):
    parts = line.split()
    if len(parts) != 5 or parts[0] not in ("motion", "press", "release"):
        return None
    what, button, x, y, ms = parts[0], int(parts[1]), int(parts[2]), int(parts[3]), parts[4]
    if what == "motion":
        return Event("move", "", x, y, float(ms))
    return Event("down" if what == "press" else "up", BUTTON_NAMES.get(button, str(button)), x, y,
                 float(ms))


def vk_name(code):
    """A letter or digit key by its lower-case character, from a Windows virtual-key code."""
    if ord("0") <= code <= ord("9"):
        return chr(code)
    if ord("A") <= code <= ord("Z"):
        return chr(code).lower()
    return f"vk {code}"


def keysym_name(code):
    """A letter or digit key by its lower-case character, from an X keysym."""
    if ord("0") <= code <= ord("9") or ord("a") <= code <= ord("z"):
        return chr(code)
    return f"keysym {code}"


def parse_any_line(line, key_name):
    """Mouse and key events alike; a key event is "keydown" or "keyup" with the key's name as
    its button and no point."""
    parts = line.split()
    if len(parts) == 5 and parts[0] in ("keypress", "keyrelease"):
        kind = "keydown" if parts[0] == "keypress" else "keyup"
        return Event(kind, key_name(int(parts[1])), 0, 0, float(parts[4]))
    return parse_line(line)


class TargetProcess:
    """Starts a fixture with its output going to a log file; subclasses know the platform's
    coordinates and key codes."""

    key_name = staticmethod(keysym_name)

    def __init__(self, command, env, log_path, x, y):
        self.log_path = Path(log_path)
        with open(self.log_path, "w") as log:
            self.process = subprocess.Popen(
                [*command, TITLE, str(WIDTH), str(HEIGHT), str(x), str(y)],
                env={**env, "TARGET_SLOW_BLOCK": "1"},
                stdout=log, stderr=subprocess.DEVNULL)
        self.window = wait_until("the target fixture's window", self._ready, 30, interval=0.1)

    def _ready(self):
        for line in self.log_path.read_text().splitlines():
            parts = line.split()
            if len(parts) == 2 and parts[0] == "ready":
                return int(parts[1])
        return None

    def logged(self):
        """The events as logged, with the fixture's own times; cheap enough to poll."""
        lines = self.log_path.read_text(errors="replace").splitlines()
        return [e for e in map(parse_line, lines) if e]

    def logged_with_keys(self):
        """Mouse and key events in the order logged."""
        lines = self.log_path.read_text(errors="replace").splitlines()
        return [e for e in (parse_any_line(line, self.key_name) for line in lines) if e]

    def log_lines(self):
        """Every line logged, split: the block's as well as the events."""
        return [line.split() for line in
                self.log_path.read_text(errors="replace").splitlines()]

    @staticmethod
    def on_block(x, y):
        bx, by, bw, bh = BLOCK
        return bx <= x < bx + bw and by <= y < by + bh

    def block_shown(self):
        """Whether the block shows now."""
        states = [parts[1] for parts in self.log_lines() if len(parts) == 5 and
                  parts[0] == "block"]
        return bool(states) and states[-1] == "1"

    def block_hits(self):
        """For each left press on the block's area, whether the block showed then."""
        shown, hits = False, []
        for parts in self.log_lines():
            if len(parts) == 5 and parts[0] == "block":
                shown = parts[1] == "1"
            elif len(parts) == 5 and parts[:2] == ["press", "1"]:
                if self.on_block(int(parts[2]), int(parts[3])):
                    hits.append(shown)
        return hits

    def log_size(self):
        return self.log_path.stat().st_size

    def presses_since(self, offset):
        """Button presses logged after a log size; cheap enough to poll every few ms."""
        with open(self.log_path, "rb") as log:
            log.seek(offset)
            return log.read().count(b"\npress ")

    def events(self):
        """The events with the best times the platform offers."""
        return self.logged()

    def stop(self):
        if self.process.poll() is None:
            self.process.terminate()
            self.process.wait(10)
