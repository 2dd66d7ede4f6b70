"""Playback timing as a person meets it: the fixture picked in the program's window, then F9
under a window manager, COUNT presses GAP_MS apart into the fixture, the first at once. Played
twice: right after the pick, with the fixture brought to the front (the click that picked it is
the program's own and activates nothing), and from the program's window, so that the playback
brings the fixture to the front itself.

The times checked are when the fixture got each press (on X11 its CLOCK_MONOTONIC receive times,
in microseconds; under Wine the messages' time stamps, in milliseconds): a window manager that
takes each click first, to focus and raise the window, may pass it on late, and the X server's
stamps, printed beside them on X11, do not show that. The bounds are loose sanity bounds for a
busy machine; the speed targets belong to bench/."""

import json
import time

from fixture import TITLE
from scenario import TARGET_AT, Scenario, check
from xsession import wait_until

COUNT, GAP_MS = 200, 20
# Where the presses go, in client coordinates of the fixture.
POINT = (100, 100)
SEQUENCE = "Timing"
# A first press that loses time shortens the first interval: by 10 to 20 ms right after the pick
# when the playback did not wait for the window manager to settle. A late wake-up makes an
# interval uneven. Idle runs stay within about 1 ms of the gap; busy ones within a few.
FIRST_INTERVAL_TOLERANCE_MS = 6
MEDIAN_ERROR_LIMIT_MS = 1.0
DRIFT_LIMIT_MS = 10


def timing_actions():
    """COUNT presses GAP_MS apart, the first at once, each released at once."""
    actions = []
    for i in range(COUNT):
        actions.append({"b": 0, "d": GAP_MS if i else 0, "dn": True, "t": 1, "x": POINT[0],
                        "y": POINT[1]})
        actions.append({"b": 0, "d": 0, "dn": False, "t": 1, "x": POINT[0], "y": POINT[1]})
    return actions


def percentile(values, fraction):
    ordered = sorted(values)
    return ordered[round(fraction * (len(ordered) - 1))]


class Timing:
    """The intervals between press times, against the gap they were played with."""

    def __init__(self, times):
        self.errors = [abs(b - a - GAP_MS) for a, b in zip(times, times[1:])]
        self.first_interval = times[1] - times[0]
        # From the second press, so that a late first press does not read as drift.
        self.drift = times[-1] - times[1] - (len(times) - 2) * GAP_MS
        self.median_error = percentile(self.errors, 0.5)

    def __str__(self):
        return (f"first interval {self.first_interval:.3f} ms, interval error median "
                f"{self.median_error:.3f} ms, p95 {percentile(self.errors, 0.95):.3f} ms, worst "
                f"{max(self.errors):.3f} ms, drift {self.drift:+.3f} ms over "
                f"{len(self.errors)} intervals")


class TimingRun:
    """Writes the sequence into a fresh data folder, starts the fixture and the program, picks
    the fixture and plays with F9 twice."""

    def __init__(self, driver):
        self.driver = driver
        self.story = Scenario(driver, screenshot_path=None)
        self.report = self.story.report
        self.x = driver.session

    def write_sequence(self):
        sequences = self.story.app_dir / "Profiles" / "Default" / "sequences"
        sequences.mkdir(parents=True)
        document = {"actions": timing_actions(), "name": SEQUENCE}
        (sequences / f"{SEQUENCE}.json").write_text(json.dumps(document, indent=4))
        (self.story.app_dir / "config.json").write_text(json.dumps(
            {"activeProfile": "Default", "activeSequence": SEQUENCE}, indent=4))

    def run(self):
        self.report.stage(f"1. a sequence of {COUNT} presses {GAP_MS} ms apart, the fixture, "
                          "the program")
        self.write_sequence()
        self.target = self.story.target = self.driver.start_target(*TARGET_AT)
        self.story.start_program()
        self.story.pick()
        self.report.stage("3. F9 right after the pick, the fixture in front")
        self.x.activate(wait_until("the fixture's X window",
                                   lambda: self.x.find_windows(f"^{TITLE}$"), 10)[0])
        after_pick = self.play()
        self.report.stage("4. F9 from the program's window: the playback activates the fixture")
        self.x.activate(wait_until("the main X window", self.driver.main_window_id, 10))
        from_program = self.play()
        # Checked once both are printed.
        self.check("right after the pick", after_pick)
        self.check("from the program's window", from_program)

    def play(self):
        self.x.xdotool("mousemove", "--sync", *self.story.parking_spot)
        before = len(self.target.logged())
        self.x.key("F9")
        # Polling the log competes with the playback for the processors: wait out most of it.
        time.sleep(COUNT * GAP_MS / 1000)
        wait_until(f"{COUNT} presses", lambda: self.presses(self.target.logged()[before:]), 30)
        wait_until("the status line to say nothing runs", lambda: not self.story.status(), 10)
        return self.measure(before)

    @staticmethod
    def presses(events):
        presses = [e for e in events if e.kind == "down"]
        return presses if len(presses) >= COUNT else None

    def measure(self, before):
        """The timing of the presses as the fixture got them, printed with the server's."""
        received = self.presses(self.target.logged()[before:])
        check(len(received) == COUNT and
              all((e.x, e.y, e.button) == (*POINT, "left") for e in received),
              f"{len(received)} presses arrived, not {COUNT} left presses at {POINT}")
        timing = Timing([e.t for e in received])
        self.report.note(f"as the fixture got them: {timing}")
        stamped = self.presses(self.target.events()[before:])
        if any(r.t != s.t for r, s in zip(received, stamped)):
            self.report.note(f"the X server's stamps: {Timing([e.t for e in stamped])}")
        return timing

    @staticmethod
    def check(label, timing):
        check(abs(timing.first_interval - GAP_MS) <= FIRST_INTERVAL_TOLERANCE_MS,
              f"{label}: the first interval is {timing.first_interval:.1f} ms, not {GAP_MS}: "
              "the first press came late")
        check(timing.median_error <= MEDIAN_ERROR_LIMIT_MS,
              f"{label}: the median interval error is {timing.median_error:.2f} ms")
        check(abs(timing.drift) <= DRIFT_LIMIT_MS,
              f"{label}: the presses drifted {timing.drift:+.1f} ms")
