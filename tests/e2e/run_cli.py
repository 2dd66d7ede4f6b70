#!/usr/bin/python3
"""The command line end to end: --play and --list of the real program on a private X server
with openbox, into the target fixture, from a sequence file written into a fresh data folder.

  run_cli.py linux   --app BUILD/app/Tapwright++ --fixture BUILD/.../x11_target
  run_cli.py windows --bin WINBUILD/bin [--prefix WINEPREFIX]

Exits 77 (skipped) when a program it needs has not been built."""

import json
import shutil
import subprocess
import sys
import tempfile
import time
import traceback
from pathlib import Path

SKIP = 77
sys.dont_write_bytecode = True  # no caches in the source tree
sys.path.insert(0, str(Path(__file__).resolve().parent))

from fixture import BLOCK, BLOCK_COLOUR, TITLE, TargetProcess  # noqa: E402
from programs import (default_prefix, missing_programs, platform_parser,  # noqa: E402
                      remove_unless_failed, show_logs)
from xsession import XSession, wait_until  # noqa: E402

# Two left clicks at these client points, 150 ms apart.
CLICKS = [(40, 50), (120, 80)]
SEQUENCE = "Sequence 1"
# Names beyond ASCII: the output carries them as UTF-8, byte for byte, when redirected.
CAFE = "Caf\u00e9"
TEA = "Th\u00e9 \u2013 \u03a9"


def check(condition, message):
    if not condition:
        raise AssertionError(message)


def actions(points, first_delay=100, between=150):
    result = []
    for i, (x, y) in enumerate(points):
        delay = first_delay if i == 0 else between
        result.append({"b": 0, "d": delay, "dn": True, "t": 1, "x": x, "y": y})
        result.append({"b": 0, "d": 20, "dn": False, "t": 1, "x": x, "y": y})
    return result


def colour_wait(x, y, colour, timeout_ms):
    return {"b": 0, "c": colour, "d": 0, "dn": True, "t": 4, "to": timeout_ms, "tol": 24,
            "x": x, "y": y}


def write_sequence(roaming, profile, name, sequence_actions, target=None):
    folder = roaming / "TapwrightWx" / "Profiles" / profile / "sequences"
    folder.mkdir(parents=True, exist_ok=True)
    document = {"actions": sequence_actions, "name": name}
    if target:
        document["target"] = target
    (folder / f"{name}.json").write_text(json.dumps(document, indent=4))


class Platform:
    """Runs the program and the fixture on one platform; subclasses know how."""

    def __init__(self, session, workdir):
        self.session = session
        self.workdir = workdir

    def run(self, *args, timeout=120):
        """The program's exit status, standard output and standard error."""
        # Files, not pipes: under Wine the wineserver may inherit a pipe and hold it open.
        with tempfile.TemporaryFile() as out, tempfile.TemporaryFile() as err:
            status = subprocess.run([*self.program, *args], env=self.env, stdout=out, stderr=err,
                                    timeout=timeout).returncode
            out.seek(0)
            err.seek(0)
            return status, out.read().decode(), err.read().decode()

    def start(self, *args):
        self.log = open(self.workdir / "program.log", "w")
        return subprocess.Popen([*self.program, *args], env=self.env, stdout=self.log,
                                stderr=subprocess.STDOUT)

    def start_target(self):
        return TargetProcess(self.target_command, self.env, self.workdir / "target.log", 200, 150)

    def stop(self):
        pass


class Linux(Platform):
    def __init__(self, session, workdir, app, fixture):
        super().__init__(session, workdir)
        self.program = [app]
        self.target_command = [fixture]
        self.target_exe = Path(fixture).name
        self.roaming = workdir / "config"
        self.roaming.mkdir()
        self.env = dict(session.env, XDG_CONFIG_HOME=str(self.roaming), GDK_BACKEND="x11",
                        NO_AT_BRIDGE="1")


class Windows(Platform):
    def __init__(self, session, workdir, bin_dir, prefix):
        from windows_driver import ensure_prefix, wine_env
        super().__init__(session, workdir)
        bin_dir = Path(bin_dir)
        # Wine reads the arguments and the file names in the locale's character set.
        self.env = dict(wine_env(session.env, prefix), LC_ALL="C.UTF-8")
        ensure_prefix(self.env, prefix)
        self.program = ["wine", str(bin_dir / "Tapwright++.exe")]
        self.target_command = ["wine", str(bin_dir / "win32_target.exe")]
        self.target_exe = "win32_target.exe"
        users = [p for p in (Path(prefix) / "drive_c" / "users").iterdir() if p.name != "Public"]
        self.roaming = users[0] / "AppData" / "Roaming"
        shutil.rmtree(self.roaming / "TapwrightWx", ignore_errors=True)

    def stop(self):
        shutil.rmtree(self.roaming / "TapwrightWx", ignore_errors=True)
        subprocess.run(["wineserver", "-k"], env=self.env, capture_output=True)


def presses(target):
    return [(e.x, e.y) for e in target.logged() if e.kind == "down"]


def scenario(p):
    remembered = {"exe": p.target_exe, "title": TITLE}
    write_sequence(p.roaming, "Default", SEQUENCE, actions(CLICKS), remembered)
    write_sequence(p.roaming, "Default", "Unbound", actions(CLICKS))
    write_sequence(p.roaming, CAFE, TEA, actions(CLICKS))
    write_sequence(p.roaming, "Work", "Long", actions(CLICKS[:1]) + [
        {"b": 0, "d": 60000, "dn": True, "t": 0, "x": 1, "y": 1}], remembered)
    # The fixture's block, hidden by a press on it, shown again 0.5 to 3 s after a press
    # elsewhere: the last press waits for it. Another colour never shows, and the press held
    # before it is let go when its wait ends the playback.
    block = (BLOCK[0] + BLOCK[2] // 2, BLOCK[1] + BLOCK[3] // 2)
    write_sequence(p.roaming, "Waits", "Slow",
                   actions([block, CLICKS[0]]) + [colour_wait(*block, BLOCK_COLOUR, 5000)] +
                   actions([block], first_delay=0), remembered)
    write_sequence(p.roaming, "Waits", "Never",
                   actions(CLICKS[:1])[:1] + [colour_wait(*block, "#FF00FF", 1000)], remembered)

    status, out, err = p.run("--list")
    listed = (f"{CAFE}/{TEA}\nDefault/Sequence 1\nDefault/Unbound\nWaits/Never\nWaits/Slow\n"
              "Work/Long\n")
    check((status, out, err) == (0, listed, ""), f"--list: {status} {out!r} {err!r}")

    status, _, err = p.run("--play", "Nope")
    check(status == 2, f"an unknown sequence exits {status}: {err!r}")
    check(err == "Tapwright++: unknown sequence 'Nope' in profile 'Default'\n", repr(err))
    status, _, err = p.run("--play", "N\u00f6pe", "--profile", CAFE)
    check(status == 2, f"an unknown sequence exits {status}: {err!r}")
    check(err == f"Tapwright++: unknown sequence 'N\u00f6pe' in profile '{CAFE}'\n", repr(err))

    # A file cut short, as a crash or a full disk may leave it: it exists but does not read.
    write_sequence(p.roaming, "Default", "Cut", actions(CLICKS))
    cut = p.roaming / "TapwrightWx" / "Profiles" / "Default" / "sequences" / "Cut.json"
    cut.write_bytes(cut.read_bytes()[:cut.stat().st_size // 2])
    status, _, err = p.run("--play", "Cut")
    check(status == 1, f"a sequence that does not read exits {status}: {err!r}")
    check(err == "Tapwright++: the sequence 'Cut' in profile 'Default' cannot be read\n",
          repr(err))

    status, _, err = p.run("--play", SEQUENCE)
    check(status == 3 and err.count("\n") == 1, f"without the target window: {status} {err!r}")

    # --wait-target: the window appears a while after the command started, which then plays.
    waiting = p.start("--play", SEQUENCE, "--wait-target", "30")
    time.sleep(1.5)
    check(waiting.poll() is None, f"--wait-target ended before the window came: {waiting.poll()}")
    target = p.start_target()
    try:
        status = waiting.wait(60)
        check(status == 0, f"--wait-target exits {status}: {(p.workdir / 'program.log').read_text()}")
        check(presses(target) == CLICKS, f"the fixture logged {presses(target)}")

        status, _, err = p.run("--play", SEQUENCE, "--repeat", "2")
        check((status, err) == (0, ""), f"--play --repeat 2 exits {status}: {err!r}")
        check(presses(target) == CLICKS * 3, f"the fixture logged {presses(target)}")

        status, _, err = p.run("--play", "Unbound", "--target-exe", "no-such-program")
        check(status == 3, f"a target of another executable: {status} {err!r}")
        status, _, err = p.run("--play", "Unbound", "--target-title", TITLE, "--speed", "4")
        check((status, err) == (0, ""), f"--target-title: {status} {err!r}")
        check(len(presses(target)) == 4 * len(CLICKS), f"the fixture logged {presses(target)}")

        # F10, the profile's Stop hotkey, ends a playback that waits a minute for its move.
        playing = p.start("--play", "Long", "--profile", "Work")
        wait_until("the first click of the long sequence",
                   lambda: len(presses(target)) == 4 * len(CLICKS) + 1, 60)
        started = time.monotonic()
        p.session.key("F10")
        status = playing.wait(30)
        check(status == 5, f"stopped by F10: exit {status}")
        check(time.monotonic() - started < 20, "F10 took too long to stop the playback")

        status, _, err = p.run("--play", "Slow", "--profile", "Waits")
        check((status, err) == (0, ""), f"--play of a wait for the block: {status} {err!r}")
        # The block may already show when the wait begins: what counts is that the press after
        # the wait found it shown.
        check(target.block_hits()[-1],
              "the block was pressed before it showed:\n" + (p.workdir / "target.log").read_text())
        releases = len([e for e in target.logged() if e.kind == "up"])
        status, _, err = p.run("--play", "Never", "--profile", "Waits")
        check(status == 6, f"a wait that times out exits {status}: {err!r}")
        check(err == "Tapwright++: Row 2: the target did not show the expected colour at "
                     f"({block[0]}, {block[1]}) within 1 s.\n", repr(err))
        check(len([e for e in target.logged() if e.kind == "up"]) == releases + 1,
              "the press held before the wait was not let go")
    finally:
        target.stop()


def parse_arguments():
    args = platform_parser()[0].parse_args()
    if args.platform == "windows" and not args.prefix:
        args.prefix = default_prefix()
    return args


def main():
    args = parse_arguments()
    missing = missing_programs(args, ("Tapwright++.exe", "win32_target.exe"))
    if missing:
        print("skipped: not built: " + ", ".join(missing))
        return SKIP
    workdir = Path(tempfile.mkdtemp(prefix=f"tapwright-cli-{args.platform}-"))
    session = XSession()
    platform = None
    ok = False
    try:
        if args.platform == "linux":
            platform = Linux(session, workdir, args.app, args.fixture)
        else:
            platform = Windows(session, workdir, args.bin, args.prefix)
        scenario(platform)
        ok = True
    except Exception:
        traceback.print_exc()
        show_logs(workdir)
    finally:
        if platform is not None:
            platform.stop()
        session.close()
        remove_unless_failed(workdir, ok)
    return 0 if ok else 1


if __name__ == "__main__":
    sys.exit(main())
