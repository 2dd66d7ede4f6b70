#!/usr/bin/python3
"""Runs the end-to-end scenario against one real program on a private X server.

  run_e2e.py linux   --app BUILD/app/Tapwright++ --fixture BUILD/.../x11_target --screenshot PNG
  run_e2e.py windows --bin WINBUILD/bin [--prefix WINEPREFIX] [--dpi 144] --screenshot PNG
  run_e2e.py linux|windows ... --timing

--timing runs the timing measurement (timing.py) instead of the story: F9 plays presses 20 ms
apart into the picked fixture, and the intervals are printed and checked against loose bounds.

At a display scale above 100 % (--dpi, Wine's LogPixels) the screen and the scenario's positions
grow by the same factor, and a prefix of its own keeps the scale (default: WINEPREFIX-<dpi>dpi).

Exits 77 (skipped) when a program it needs has not been built."""

import os
import sys
import tempfile
import traceback
from pathlib import Path

SKIP = 77
sys.dont_write_bytecode = True  # no caches in the source tree
sys.path.insert(0, str(Path(__file__).resolve().parent))

from programs import (default_prefix, missing_programs, platform_parser,  # noqa: E402
                      remove_unless_failed, show_logs)


def parse_arguments():
    parser, linux, windows = platform_parser()
    windows.add_argument("--dpi", type=int, default=96, help="display scale: 96 is 100 %%")
    for p in (linux, windows):
        p.add_argument("--screenshot", help="where the story saves its screenshot")
        p.add_argument("--timing", action="store_true", help="measure the playback's timing")
        p.add_argument("--keep", action="store_true", help="keep the work folder")
    args = parser.parse_args()
    if not args.timing and not args.screenshot:
        parser.error("the story needs --screenshot")
    if args.platform == "windows" and not args.prefix:
        args.prefix = default_prefix(args.dpi)
    return args


def display_scale(args):
    return args.dpi / 96 if args.platform == "windows" else 1.0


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


def main():
    args = parse_arguments()
    missing = missing_programs(args, ("Tapwright++.exe", "win32_target.exe", "list_windows.exe"))
    if missing:
        print("skipped: not built: " + ", ".join(missing))
        return SKIP
    if args.platform == "linux":
        ensure_private_session_bus()

    from scenario import SCREEN, Scenario, scaled
    from timing import TimingRun
    from tray_host import TrayHost
    from xsession import XSession

    workdir = tempfile.mkdtemp(prefix=f"tapwright-e2e-{args.platform}-")
    scale = display_scale(args)
    session = XSession(*scaled(SCREEN, scale))
    driver = None
    ok = False
    try:
        # Before any program: Wine's icons docked in a tray that started after Wine's desktop
        # process opened no menu in about half of the runs (measured); with the tray there
        # first, every menu opened.
        tray_host = None if args.timing else TrayHost(session)
        driver = make_driver(args, session, workdir)
        if args.timing:
            TimingRun(driver).run()
        else:
            Scenario(driver, Path(args.screenshot), scale, tray_host).run()
        ok = True
    except Exception:
        traceback.print_exc()
        show_logs(workdir)
    finally:
        if driver is not None:
            driver.stop()
        session.close()
        remove_unless_failed(workdir, ok and not args.keep)
    return 0 if ok else 1


if __name__ == "__main__":
    sys.exit(main())
