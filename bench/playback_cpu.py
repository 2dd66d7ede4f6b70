#!/usr/bin/python3
"""Processor time of a playback of dense moves through the real program: `--play` of moves 10 ms
apart (the recorder keeps at most one move per 10 ms) for SECONDS into the target fixture, on a
private X server with openbox. Reads the program's processor time (user and system, all its
threads, from /proc: a Wine program is a Linux process too) a few seconds into the playback and
a few seconds before its end, and prints the share of one core between the two readings, and
that of its busiest thread.

  playback_cpu.py linux   --app BUILD/app/Tapwright++ --fixture BUILD/tests/fixtures/x11_target
                          [--seconds 60]
  playback_cpu.py windows --bin WINBUILD/bin [--prefix WINEPREFIX] [--seconds 60]

Prints its figures and never fails on them."""

import os
import sys
import tempfile
import time
from pathlib import Path

sys.dont_write_bytecode = True  # no caches in the source tree
sys.path.insert(0, str(Path(__file__).resolve().parent.parent / "tests" / "e2e"))

from fixture import TITLE  # noqa: E402
from programs import default_prefix, platform_parser, remove_unless_failed  # noqa: E402
from run_cli import Linux, Windows, write_sequence  # noqa: E402
from xsession import XSession, wait_until  # noqa: E402

GAP_MS = 10
# Readings this long after the first move and before the last: start-up and exit stay out.
MARGIN_S = 5
TICKS = os.sysconf("SC_CLK_TCK")


def dense_moves(seconds):
    """Moves GAP_MS apart over the fixture's client area, each to another point."""
    return [{"b": 0, "d": GAP_MS, "dn": False, "t": 0, "x": 20 + i % 300, "y": 40 + i % 200}
            for i in range(seconds * 1000 // GAP_MS)]


def cpu_seconds(stat_path):
    """User plus system time of a process or thread from its stat file."""
    fields = Path(stat_path).read_text().rsplit(")", 1)[1].split()
    return (int(fields[11]) + int(fields[12])) / TICKS


def reading(pid):
    """The process's processor seconds, each thread's by id, and the monotonic time."""
    threads = {}
    for task in Path(f"/proc/{pid}/task").iterdir():
        try:
            threads[task.name] = cpu_seconds(task / "stat")
        except (FileNotFoundError, ProcessLookupError):
            pass
    return cpu_seconds(f"/proc/{pid}/stat"), threads, time.monotonic()


def measure(platform, seconds):
    write_sequence(platform.roaming, "Default", "Dense", dense_moves(seconds))
    target = platform.start_target()
    try:
        playing = platform.start("--play", "Dense", "--target-title", TITLE)
        wait_until("the first move", lambda: target.logged(), 60, interval=0.01)
        time.sleep(MARGIN_S)
        first = reading(playing.pid)
        time.sleep(seconds - 2 * MARGIN_S)
        last = reading(playing.pid)
        status = playing.wait(seconds + 60)
    finally:
        target.stop()
    wall = last[2] - first[2]
    busiest = max((last[1][t] - first[1].get(t, 0.0) for t in last[1]), default=0.0)
    print(f"{platform.__class__.__name__}: moves {GAP_MS} ms apart, {seconds} s; over the "
          f"{wall:.1f} s between the readings: the program {100 * (last[0] - first[0]) / wall:.2f}"
          f" % of one core, its busiest thread {100 * busiest / wall:.2f} %; exit status "
          f"{status}")


def main():
    parser, linux, windows = platform_parser()
    for p in (linux, windows):
        p.add_argument("--seconds", type=int, default=60)
    args = parser.parse_args()
    if args.platform == "windows" and not args.prefix:
        args.prefix = default_prefix()
    workdir = Path(tempfile.mkdtemp(prefix=f"tapwright-cpu-{args.platform}-"))
    session = XSession()
    platform = None
    try:
        if args.platform == "linux":
            platform = Linux(session, workdir, args.app, args.fixture)
        else:
            platform = Windows(session, workdir, args.bin, args.prefix)
        measure(platform, args.seconds)
    finally:
        if platform is not None:
            platform.stop()
        session.close()
        remove_unless_failed(workdir, True)
    return 0


if __name__ == "__main__":
    sys.exit(main())
