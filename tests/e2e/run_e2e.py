#!/usr/bin/python3
"""Runs the end-to-end scenario against one real program on a private X server.

  run_e2e.py linux   --app BUILD/app/Tapwright++ --fixture BUILD/.../x11_target --screenshot PNG
  run_e2e.py windows --bin WINBUILD/bin [--prefix WINEPREFIX] [--dpi 144] --screenshot PNG

At a display scale above 100 % (--dpi, Wine's LogPixels) the screen and the scenario's positions
grow by the same factor, and a prefix of its own keeps the scale (default: WINEPREFIX-<dpi>dpi).

Exits 77 (skipped) when a program it needs has not been built."""

import argparse
import os
import shutil
import sys
import tempfile
import traceback
from pathlib import Path

SKIP = 77
sys.dont_write_bytecode = True  # no caches in the source tree
sys.path.insert(0, str(Path(__file__).resolve().parent))


def parse_arguments():
    parser = argparse.ArgumentParser()
    sub = parser.add_subparsers(dest="platform", required=True)
    linux = sub.add_parser("linux")
    linux.add_argument("--app", default="")
    linux.add_argument("--fixture", default="")
    windows = sub.add_parser("windows")
    windows.add_argument("--bin", default="")
    windows.add_argument("--prefix", help="Wine prefix, created on first use")
    windows.add_argument("--dpi", type=int, default=96, help="display scale: 96 is 100 %%")
    for p in (linux, windows):
        p.add_argument("--screenshot", required=True)
        p.add_argument("--keep", action="store_true", help="keep the work folder")
    args = parser.parse_args()
    if args.platform == "windows" and not args.prefix:
        args.prefix = default_prefix(args.dpi)
    return args


def default_prefix(dpi):
    prefix = os.environ.get("TAPWRIGHT_E2E_WINEPREFIX") or str(
        Path(os.environ.get("XDG_CACHE_HOME") or Path.home() / ".cache") / "tapwright" /
        "wine-e2e")
    return prefix if dpi == 96 else f"{prefix}-{dpi}dpi"


def display_scale(args):
    return args.dpi / 96 if args.platform == "windows" else 1.0


def missing_programs(args):
    if args.platform == "linux":
        needed = {"Tapwright++": args.app, "x11_target": args.fixture}
    else:
        needed = {name: args.bin and Path(args.bin) / name for name in
                  ("Tapwright++.exe", "win32_target.exe", "list_windows.exe")}
    return [name for name, path in needed.items() if not path or not Path(path).is_file()]


def ensure_private_session_bus():
    """AT-SPI lives on the D-Bus session bus: run inside a private one, never the user's."""
    if os.environ.get("TAPWRIGHT_E2E_PRIVATE_BUS") != "1":
        os.environ["TAPWRIGHT_E2E_PRIVATE_BUS"] = "1"
        os.execvp("dbus-run-session", ["dbus-run-session", "--", sys.executable, *sys.argv])


def make_driver(args, session, workdir):
    if args.platform == "linux":
        from linux_driver import LinuxDriver
        return LinuxDriver(session, args.app, args.fixture, workdir)
    from windows_driver import WindowsDriver
    return WindowsDriver(session, args.bin, args.prefix, workdir, args.dpi)


def show_logs(workdir):
    for log in sorted(Path(workdir).glob("*.log")):
        text = log.read_text(errors="replace")
        print(f"--- {log.name} (last 40 lines)\n" + "\n".join(text.splitlines()[-40:]))


def main():
    args = parse_arguments()
    missing = missing_programs(args)
    if missing:
        print("skipped: not built: " + ", ".join(missing))
        return SKIP
    if args.platform == "linux":
        ensure_private_session_bus()

    from scenario import SCREEN, Scenario, scaled
    from xsession import XSession

    workdir = tempfile.mkdtemp(prefix=f"tapwright-e2e-{args.platform}-")
    scale = display_scale(args)
    session = XSession(*scaled(SCREEN, scale))
    driver = None
    ok = False
    try:
        driver = make_driver(args, session, workdir)
        Scenario(driver, Path(args.screenshot), scale).run()
        ok = True
    except Exception:
        traceback.print_exc()
        show_logs(workdir)
    finally:
        if driver is not None:
            driver.stop()
        session.close()
        if ok and not args.keep:
            shutil.rmtree(workdir, ignore_errors=True)
        else:
            print(f"work folder kept: {workdir}")
    return 0 if ok else 1


if __name__ == "__main__":
    sys.exit(main())
