#!/usr/bin/python3
"""The real program started in German and in Japanese, as a person of either language meets it:
the command buttons and other labels in that language, from the catalogues that the build put
beside the program, and a message box saying its text in that language. German is asked for
with --lang on an English system, Japanese comes from the system's language (LANGUAGE on Linux,
Wine's locale, from LANG, on Windows). A screenshot of each window goes to a folder.

  check_languages.py linux   --app BUILD/app/Tapwright++ --screenshots DIR
  check_languages.py windows --bin WINBUILD/bin [--prefix WINEPREFIX] --screenshots DIR

Exits 77 (skipped) when a program it needs has not been built."""

import gettext
import sys
import tempfile
import traceback
from pathlib import Path

SKIP = 77
sys.dont_write_bytecode = True  # no caches in the source tree
sys.path.insert(0, str(Path(__file__).resolve().parent))

from programs import (default_prefix, missing_programs, platform_parser,  # noqa: E402
                      remove_unless_failed, show_logs)
from scenario import same_text  # noqa: E402
from xsession import XSession, wait_until  # noqa: E402

LANGUAGES = ("de", "ja")
# Labels of the main window, in English, that every language translates.
LABELS = ("[ RECORD ]", "[ PLAY ]", "[ PAUSE ]", "[ STOP ]", "[ RESTART ]", "[ LOOP ]",
          "[ PICK WINDOW ]", "Set", "Clear", "Record keys", "Clicks only", "Loop: Inactive",
          "Target: (none)")
NOTHING_TO_PLAY = "Nothing to play: '%s' has no actions yet. Press [ RECORD ] first."
FIRST_SEQUENCE = "Sequence 1"
# The system's language, where the program is to follow it rather than --lang. In a Japanese
# locale Wine also draws its interface with a font that has Japanese letters.
SYSTEM_LANGUAGES = {
    ("ja", "linux"): {"LANGUAGE": "ja"},
    ("ja", "windows"): {"LANG": "ja_JP.UTF-8", "LC_ALL": "ja_JP.UTF-8"},
}


class LanguageError(AssertionError):
    pass


def check(condition, message):
    if not condition:
        raise LanguageError(message)


def catalogue(program_dir, language):
    mo = Path(program_dir) / "locale" / language / "LC_MESSAGES" / "tapwright.mo"
    check(mo.is_file(), f"no catalogue {mo}")
    with open(mo, "rb") as data:
        return gettext.GNUTranslations(data)


def check_language(driver, language, translations, screenshots):
    tr = translations.gettext
    system = SYSTEM_LANGUAGES.get((language, driver.platform))
    if system:
        driver.language = None
        driver.env.update(system)
    else:
        driver.language = language
    driver.start_app()
    wanted = {tr(label) for label in LABELS}
    check(tr("[ PICK WINDOW ]") != "[ PICK WINDOW ]", f"no {language} translations")
    controls = wait_until("the translated labels", lambda: (
        lambda shown: shown if wanted <= {c.name for c in shown} else None)(driver.controls()),
        30)
    names = {c.name for c in controls}
    check(not names & set(LABELS) - wanted, "English labels left: " +
          ", ".join(sorted(names & set(LABELS) - wanted)))
    driver.screenshot(screenshots / f"window-{language}-{driver.platform}.png")
    print(f"[{language}] {len(wanted)} labels translated, " +
          (f"from the system's {system}" if system else f"from --lang {language}") + ": " +
          ", ".join(sorted(wanted)), flush=True)

    # [ PLAY ] with nothing recorded says so in a message box.
    play = next(c for c in controls if c.name == tr("[ PLAY ]"))
    driver.session.click(*play.center)
    message = tr(NOTHING_TO_PLAY) % FIRST_SEQUENCE
    caption = tr("Play")
    box = driver.wait_window(caption, message)
    check(any(c.kind == "label" and same_text(c.name, message) for c in box),
          f"the message box does not say {message!r}: {box}")
    print(f"[{language}] message box {caption!r}: {message!r}", flush=True)
    buttons = [c for c in box if c.kind == "button"]
    check(len(buttons) == 1, f"the message box has other buttons than OK: {buttons}")
    driver.session.click(*buttons[0].center)
    wait_until("the message box to close", lambda: not driver.window_exists(caption, message),
               10)
    # The window takes input again, and so its close, once the modal box has ended.
    wait_until("the window enabled again", lambda: any(
        c.name == tr("[ PLAY ]") and c.enabled for c in driver.controls()), 10)
    driver.close_app()


def parse_arguments():
    parser, linux, windows = platform_parser()
    for p in (linux, windows):
        p.add_argument("--screenshots", required=True)
    args = parser.parse_args()
    if args.platform == "windows" and not args.prefix:
        args.prefix = default_prefix() + "-languages"
    return args


def main():
    args = parse_arguments()
    if args.platform == "linux":
        args.fixture = args.fixture or args.app  # no target window needed
    missing = missing_programs(args, ("Tapwright++.exe", "list_windows.exe"))
    if missing:
        print("skipped: not built: " + ", ".join(missing))
        return SKIP
    screenshots = Path(args.screenshots)
    screenshots.mkdir(parents=True, exist_ok=True)
    workdir = Path(tempfile.mkdtemp(prefix=f"tapwright-languages-{args.platform}-"))
    session = XSession()
    ok = True
    try:
        for language in LANGUAGES:
            run = workdir / language
            run.mkdir()
            if args.platform == "linux":
                from linux_driver import LinuxDriver
                driver = LinuxDriver(session, args.app, args.fixture, run)
                program_dir = Path(args.app).parent
            else:
                from windows_driver import WindowsDriver
                driver = WindowsDriver(session, args.bin, args.prefix, run)
                program_dir = args.bin
            try:
                check_language(driver, language, catalogue(program_dir, language), screenshots)
            except Exception:
                traceback.print_exc()
                show_logs(run)
                ok = False
            finally:
                driver.stop()
    finally:
        session.close()
        remove_unless_failed(workdir, ok)
    return 0 if ok else 1


if __name__ == "__main__":
    if len(sys.argv) > 1 and sys.argv[1] == "linux":
        from run_e2e import ensure_private_session_bus
        ensure_private_session_bus()
    sys.exit(main())
