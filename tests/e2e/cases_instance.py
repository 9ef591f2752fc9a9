"""One program per session, end to end.

1. Without a window manager: the window is unmapped behind the program's
   back (xdotool windowunmap); a second start exits with status 0 within
   the start-up bound, never shows a window of its own, and the first
   window is mapped again with the keyboard focus.
2. Under a window manager (openbox): the window is minimised through the
   window manager; a second start brings it back, the active window.
   Then `morvanta --today office` while it runs exits with status 0 and
   hands the action to the running program, which logs it.
"""

import datetime
import json
import os
import shutil
import subprocess
import tempfile
import time

import desktop
import pyatspi

# The running program logs what a second start asks of it.
LOG_RULES = "morvanta.route.debug=true\nmorvanta.instance.debug=true"
INSTANCE_LINES = ("morvanta.instance: ",)
# The action of `--today office` reaches the running program (its log
# says so). Whether that program records the day depends on what the
# action is connected to in main(); once it records it, this is True and
# the record on disk and Today's office button are checked as well.
RUNNING_PROGRAM_RECORDS_THE_DAY = True


def program_env(e2e, home):
    """The environment e2e.start gives the program, for the later starts."""
    env = dict(os.environ)
    env.update(XDG_CONFIG_HOME=os.path.join(home, "config"), XDG_RUNTIME_DIR=os.path.join(home, "runtime"),
               XDG_DATA_HOME=os.path.join(home, "data"), XDG_STATE_HOME=os.path.join(home, "state"),
               QT_QPA_PLATFORM="xcb", QT_LINUX_ACCESSIBILITY_ALWAYS_ON="1")
    return env


def visible_windows(pid):
    return [int(w) for w in desktop.xdotool("search", "--onlyvisible", "--pid", pid).stdout.split()]


def start_again(e2e, case, home, arguments=()):
    """Starts the program once more; checks that it ends by itself with
    status 0 within the start-up bound and never shows a window meanwhile.
    Returns its standard error."""
    process = subprocess.Popen([e2e.PROGRAM, *arguments], env=program_env(e2e, home),
                               stdout=subprocess.DEVNULL, stderr=subprocess.PIPE, text=True)
    started = time.monotonic()
    windows = set()
    while process.poll() is None and time.monotonic() - started < e2e.STARTUP_LIMIT:
        windows.update(visible_windows(process.pid))
        time.sleep(0.05)
    if process.poll() is None:
        process.kill()
        e2e.fail(case, f"`morvanta {' '.join(arguments)}` was still running after {e2e.STARTUP_LIMIT} s")
    err = process.communicate()[1]
    took = time.monotonic() - started
    if process.returncode != 0:
        e2e.fail(case, f"`morvanta {' '.join(arguments)}` ended with status {process.returncode}: {err.strip()}")
    if windows:
        e2e.fail(case, f"the second start showed windows of its own: {sorted(windows)}")
    print(f"  {case}: `morvanta {' '.join(arguments)}` ended after {took:.2f} s", flush=True)
    return err


def focused_window():
    found = desktop.xdotool("getwindowfocus").stdout.strip()
    return int(found) if found.isdigit() else None


def active_window():
    found = desktop.xdotool("getactivewindow").stdout.strip()
    return int(found) if found.isdigit() else None


def first_start(e2e, case, home):
    database = e2e.prepare(home)
    process, log = e2e.start(home, {"QT_LOGGING_RULES": LOG_RULES})
    window = desktop.window_of(process.pid)
    if window is None:
        e2e.fail(case, f"the main window was not found{e2e.stacks(process)}")
    elif not e2e.wait_for(lambda: e2e.routes(log)[-1:] == ["/"] or process.poll() is not None):
        e2e.fail(case, f"Today was not shown: {e2e.routes(log)}")
    return process, log, database, window


def unmapped_window_case(e2e):
    case = "second start, no window manager"
    with tempfile.TemporaryDirectory() as home:
        process, log, _, window = first_start(e2e, case, home)
        if window is None:
            e2e.finish(case, process, log, INSTANCE_LINES)
            return
        desktop.xdotool("windowunmap", window)
        if not e2e.wait_for(lambda: window not in visible_windows(process.pid), limit=10):
            e2e.fail(case, "the window could not be unmapped for the test")
        start_again(e2e, case, home)
        if not e2e.wait_for(lambda: "morvanta.instance: Activate" in e2e.log_lines(log), limit=10):
            e2e.fail(case, f"the running program was not asked to show its window: {e2e.log_lines(log)}")
        shown = e2e.wait_for(lambda: visible_windows(process.pid), limit=10)
        if not shown:
            e2e.fail(case, "the first window did not come back")
        elif not e2e.wait_for(lambda: focused_window() in visible_windows(process.pid), limit=10):
            e2e.fail(case, f"the first window came back without the focus (focus on {focused_window()})")
        all_windows = desktop.xdotool("search", "--onlyvisible", "--name", "^Morvanta$").stdout.split()
        if len(all_windows) != 1:
            e2e.fail(case, f"{len(all_windows)} windows named Morvanta are shown")
        e2e.screenshot(case, "e2e-instance-raised.png")
        e2e.finish(case, process, log, INSTANCE_LINES)


def start_window_manager(e2e, case):
    """Openbox on the run's display; None when it is not installed or does
    not come up."""
    if shutil.which("openbox") is None:
        e2e.fail(case, "openbox is not installed (scripts/install-deps)")
        return None
    manager = subprocess.Popen(["openbox", "--sm-disable"], stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)

    def running():
        found = subprocess.run(["xprop", "-root", "_NET_SUPPORTING_WM_CHECK"], capture_output=True, text=True)
        return "window id" in found.stdout
    if not e2e.wait_for(lambda: running() or manager.poll() is not None, limit=20) or manager.poll() is not None:
        e2e.fail(case, "openbox did not start")
        stop_window_manager(manager)
        return None
    return manager


def stop_window_manager(manager):
    if manager.poll() is None:
        manager.terminate()
        try:
            manager.wait(10)
        except subprocess.TimeoutExpired:
            manager.kill()
            manager.wait()
    # Openbox leaves its properties on the root window, which a window
    # manager check of a later run would take for a running one.
    subprocess.run(["xprop", "-root", "-remove", "_NET_SUPPORTING_WM_CHECK"], capture_output=True, check=False)


def today_record(database):
    path = os.path.join(database, "days", datetime.date.today().isoformat() + ".json")
    try:
        with open(path) as f:
            return json.load(f)
    except (OSError, ValueError):
        return None


def minimised_window_case(e2e):
    case = "second start, openbox"
    manager = start_window_manager(e2e, case)
    if manager is None:
        return
    try:
        with tempfile.TemporaryDirectory() as home:
            process, log, database, window = first_start(e2e, case, home)
            if window is None:
                e2e.finish(case, process, log, INSTANCE_LINES)
                return
            desktop.xdotool("windowminimize", window)
            if not e2e.wait_for(lambda: window not in visible_windows(process.pid), limit=10):
                e2e.fail(case, "the window manager did not minimise the window")
            start_again(e2e, case, home)
            if not e2e.wait_for(lambda: window in visible_windows(process.pid), limit=10):
                e2e.fail(case, "the minimised window did not come back")
            elif not e2e.wait_for(lambda: active_window() == window, limit=10):
                e2e.fail(case, f"the window came back but is not the active window ({active_window()})")
            e2e.screenshot(case, "e2e-instance-restored.png")

            # The reminder's "In the office", from the command line.
            before = today_record(database)
            err = start_again(e2e, case, home, ("--today", "office"))
            if err.strip():
                e2e.fail(case, f"`morvanta --today office` wrote to standard error: {err.strip()}")
            if not e2e.wait_for(lambda: "morvanta.instance: ActivateAction record-office" in e2e.log_lines(log),
                                limit=10):
                e2e.fail(case, f"the running program did not get the action: {e2e.log_lines(log)}")
            if RUNNING_PROGRAM_RECORDS_THE_DAY:
                if not e2e.wait_for(lambda: (today_record(database) or {}).get("inOffice") is True, limit=10):
                    e2e.fail(case, f"today's record is not an office day: {today_record(database)}")
                app = desktop.application(process.pid)
                button = desktop.wait_find(lambda: app, desktop.named("In Office", pyatspi.ROLE_PUSH_BUTTON)) \
                    if app is not None else None
                if button is None or not e2e.wait_for(
                        lambda: button.getState().contains(pyatspi.STATE_CHECKED), limit=10):
                    e2e.fail(case, "Today's In Office button is not checked")
            elif today_record(database) != before:
                # The second start hands the day to the running program and
                # never writes the record behind its back.
                e2e.fail(case, f"today's record changed from {before} to {today_record(database)}")
            e2e.finish(case, process, log, INSTANCE_LINES)
    finally:
        stop_window_manager(manager)


def run(e2e):
    unmapped_window_case(e2e)
    minimised_window_case(e2e)
