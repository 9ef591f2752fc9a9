#!/usr/bin/env python3
"""End-to-end runs of the real program on an X display (Xvfb under CTest).

    run_e2e.py PROGRAM OUTPUT_DIR

1. A fresh configuration folder: the program starts, stays up, writes no
   warning and shows the setup wizard.
2. A prepared settings file and database folder: the program shows Today
   and stores today's new day record with its exact bytes.
A screenshot of each is written to OUTPUT_DIR. The program tells which
screen it shows through its "morvanta.route" log category.
"""

import datetime
import json
import os
import subprocess
import sys
import tempfile
import time

PROGRAM, OUTPUT = sys.argv[1], sys.argv[2]
STARTUP_LIMIT = 30  # seconds; generous for a loaded CI machine
STAY_UP = 3

NEW_DAY_RECORD = (b'{\n  "blockers": [],\n  "dayType": "work",\n  "inOffice": false,\n'
                  b'  "questions": [],\n  "tasks": []\n}')
# The default look asks the host for rounded corners, which this host does not offer.
EXPECTED_LINES = ("morvanta: Rounded corners plugin not available: Unknown command: enable_modern_window_style",)

failures = []


def fail(case, text):
    failures.append(f"{case}: {text}")
    print(f"FAIL {case}: {text}", flush=True)


def start(home):
    env = dict(os.environ)
    env.pop("QT_QPA_PLATFORM", None)
    runtime = os.path.join(home, "runtime")
    os.makedirs(runtime, mode=0o700, exist_ok=True)
    env.update(XDG_CONFIG_HOME=os.path.join(home, "config"), XDG_RUNTIME_DIR=runtime,
               QT_QPA_PLATFORM="xcb", QT_LOGGING_RULES="morvanta.route.debug=true")
    log = open(os.path.join(home, "stderr.txt"), "w+b")
    process = subprocess.Popen([PROGRAM], env=env, stdout=subprocess.DEVNULL, stderr=log)
    return process, log


def log_lines(log):
    log.flush()
    log.seek(0)
    return log.read().decode("utf-8", "replace").splitlines()


def wait_for(condition, limit=STARTUP_LIMIT):
    deadline = time.monotonic() + limit
    while time.monotonic() < deadline:
        if condition():
            return True
        time.sleep(0.1)
    return False


ROUTE_PREFIX = "morvanta.route: showing "


def routes(log):
    """The paths shown so far, in order."""
    return [line[len(ROUTE_PREFIX):] for line in log_lines(log) if line.startswith(ROUTE_PREFIX)]


def screenshot(case, name):
    path = os.path.join(OUTPUT, name)
    subprocess.run(["import", "-window", "root", path], check=False)
    if not os.path.exists(path):
        fail(case, "no screenshot could be taken")
        return
    colours = subprocess.run(["identify", "-format", "%k", path], capture_output=True, text=True).stdout.strip()
    if not colours.isdigit() or int(colours) < 16:
        fail(case, f"the screenshot is nearly blank ({colours} colours)")


def finish(case, process, log):
    if process.poll() is not None:
        fail(case, f"the program ended early with status {process.returncode}")
    else:
        process.terminate()
        try:
            process.wait(10)
        except subprocess.TimeoutExpired:
            process.kill()
            process.wait()
    unexpected = [line for line in log_lines(log)
                  if not line.startswith(ROUTE_PREFIX) and line not in EXPECTED_LINES and line.strip()]
    if unexpected:
        fail(case, "unexpected output on standard error:\n  " + "\n  ".join(unexpected))


def setup_wizard_case():
    case = "fresh configuration"
    with tempfile.TemporaryDirectory() as home:
        process, log = start(home)
        if not wait_for(lambda: "/setup-wizard" in routes(log) or process.poll() is not None):
            fail(case, f"the setup wizard was not shown (screens: {routes(log)})")
        time.sleep(STAY_UP)
        if routes(log)[-1:] != ["/setup-wizard"]:
            fail(case, f"the last screen shown is not the setup wizard: {routes(log)}")
        screenshot(case, "e2e-setup-wizard.png")
        finish(case, process, log)


def today_case():
    case = "prepared database"
    with tempfile.TemporaryDirectory() as home:
        database = os.path.join(home, "database")
        os.makedirs(database)
        os.makedirs(os.path.join(home, "config", "morvanta"))
        with open(os.path.join(home, "config", "morvanta", "settings.json"), "w") as f:
            json.dump({"database": {"url": database}, "theme": "light", "labelDisplay": "icon-text"}, f)
        before = datetime.date.today().isoformat()
        process, log = start(home)

        def record_file():
            days = os.path.join(database, "days")
            for day in {before, datetime.date.today().isoformat()}:
                path = os.path.join(days, day + ".json")
                if os.path.exists(path):
                    return path
            return None

        if not wait_for(lambda: record_file() is not None or process.poll() is not None):
            fail(case, "today's record file was not created")
        time.sleep(STAY_UP)
        path = record_file()
        if path:
            with open(path, "rb") as f:
                data = f.read()
            if data != NEW_DAY_RECORD:
                fail(case, f"today's record file holds {data!r}, expected {NEW_DAY_RECORD!r}")
        shown = routes(log)
        if "/setup-wizard" in shown or shown[-1:] != ["/"]:
            fail(case, f"Today is not the screen shown: {shown}")
        screenshot(case, "e2e-today.png")
        finish(case, process, log)


os.makedirs(OUTPUT, exist_ok=True)
setup_wizard_case()
today_case()
if failures:
    print(f"{len(failures)} end-to-end check(s) failed", flush=True)
    sys.exit(1)
print("end-to-end runs passed", flush=True)
