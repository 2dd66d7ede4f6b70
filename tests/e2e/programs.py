"""What the end-to-end runners share: the platform sub-commands with the programs under test,
the default Wine prefix, the programs that have not been built, and the end of a run."""

import argparse
import os
import shutil
from pathlib import Path


def platform_parser():
    """A parser with the sub-commands "linux" (--app, --fixture) and "windows" (--bin,
    --prefix); returns it with the two sub-parsers, to which a runner adds its own options."""
    parser = argparse.ArgumentParser()
    sub = parser.add_subparsers(dest="platform", required=True)
    linux = sub.add_parser("linux")
    linux.add_argument("--app", default="")
    linux.add_argument("--fixture", default="")
    windows = sub.add_parser("windows")
    windows.add_argument("--bin", default="")
    windows.add_argument("--prefix", help="Wine prefix, created on first use")
    return parser, linux, windows


def default_prefix(dpi=96):
    prefix = os.environ.get("TAPWRIGHT_E2E_WINEPREFIX") or str(
        Path(os.environ.get("XDG_CACHE_HOME") or Path.home() / ".cache") / "tapwright" /
        "wine-e2e")
    return prefix if dpi == 96 else f"{prefix}-{dpi}dpi"


def missing_programs(args, windows_programs):
    """The names of the programs the run needs that are not there."""
    if args.platform == "linux":
        needed = {"Tapwright++": args.app, "x11_target": args.fixture}
    else:
        needed = {name: args.bin and Path(args.bin) / name for name in windows_programs}
    return [name for name, path in needed.items() if not path or not Path(path).is_file()]


def show_logs(workdir):
    """Prints the end of every log in the work folder, for a run that failed."""
    for log in sorted(Path(workdir).glob("*.log")):
        text = log.read_text(errors="replace")
        print(f"--- {log.name} (last 40 lines)\n" + "\n".join(text.splitlines()[-40:]))


def remove_unless_failed(workdir, ok):
    """Deletes the work folder of a run that passed; a failed run's is kept for a look."""
    if ok:
        shutil.rmtree(workdir, ignore_errors=True)
    else:
        print(f"work folder kept: {workdir}")
