#!/usr/bin/env python3
"""End-to-end runs of the real program on an X display (Xvfb under CTest).

    run_e2e.py PROGRAM OUTPUT_DIR

1. A fresh configuration folder: the program starts, stays up, writes no
   warning and shows the setup wizard, whose header has the window buttons;
   a click on its Close button ends the program.
2. A prepared settings file and database folder: the program shows Today
   and stores today's new day record with its exact bytes; once as it
   chooses its renderer (the software one on a display without a graphics
   device, as here) and once told to draw with OpenGL.
3. Notes typed on Today and left focused are on disk after the window is
   closed by the window manager (WM_DELETE_WINDOW), by Ctrl+Q, and after
   SIGTERM and SIGHUP; the program ends with status 0 each time.
4. A task added while the database folder is replaced by a file is kept
   and announced as not saved, then reaches the disk by itself once the
   folder is back.
5. A file system that never answers: SIGTERM still ends the program
   within the bound, with status 1 and the abandoned request in the log.
6. A synced folder with copies left by sync clients and a half-synced
   file: History says so, the review merges one day and keeps one version
   of another, and afterwards the folder holds the day records with the
   merged content (the unreadable file untouched).
7. Another computer changes today's record while the program shows it (a
   sync client writing a temporary file and renaming it over the record):
   the window shows the other computer's task and notes without Refresh,
   and a task added in the window afterwards is stored beside them.
8. Today's new, empty record meets the other computer's record of the day,
   which the sync client brings in as a conflict copy: the content wins by
   itself, the copy is gone and the window shows the other computer's day.
9. A past day deleted from History (its Delete day button, then Yes): its
   file is in the Trash of XDG_DATA_HOME, the same bytes, with an
   information file naming where it was and when it was deleted.
10. Today's record, shown, meets a copy that changed something else (a task
   beside the record's new notes): both are merged within five seconds, the
   copy is gone, and the window shows the task, the notes and a notice.
11. At scale factor 2 (QT_SCALE_FACTOR=2) on the 1280 x 900 screen the window
   opens inside the screen, not at twice its 700 x 600 design size.
12. The keyboard alone (key events, no pointer) sets the program up from
   the wizard on a folder that already holds days, plans today (three
   tasks, one moved up, one edited, one ticked, one deleted, a blocker, a
   question, the office, notes), opens History and a day from it, picks a
   date range in the calendar, pages, opens Reports and another year; the
   History and Reports cells read back from the accessibility tree match
   the files; a deleted task comes back with Ctrl+Z and goes again with
   Ctrl+Shift+Z.
13. A change the disk refused survives SIGTERM (status 1) and is offered and
   saved at the next start; notes typed and never left survive SIGKILL; a
   day deleted in History comes back with Undo.
14. By the keyboard, Settings imports holidays from a calendar file written
   by python3-icalendar (through the system's open-file dialog), then
   chooses "Working days" and a weekly target of 3; Reports' row of the
   month and Today's office panel, read from the accessibility tree, show
   the figures of `morvanta --report --month ... --json`.
A screenshot of each is written to OUTPUT_DIR. The program tells which
screen it shows through its "morvanta.route" log category.
"""

import datetime
import json
import os
import re
import shutil
import signal
import subprocess
import sys
import tempfile
import time
import urllib.parse

import desktop
import pyatspi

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


def stacks(process):
    """The program's threads' stacks (eu-stack), for a failure that may be a hang."""
    if process.poll() is not None or shutil.which("eu-stack") is None:
        return ""
    found = subprocess.run(["eu-stack", "-p", str(process.pid)], capture_output=True, text=True, check=False)
    return "\n  the program's threads:\n    " + "\n    ".join(found.stdout.splitlines()[:80])


def start(home, extra_env=None):
    env = dict(os.environ)
    env.pop("QT_QPA_PLATFORM", None)
    runtime = os.path.join(home, "runtime")
    os.makedirs(runtime, mode=0o700, exist_ok=True)
    env.update(XDG_CONFIG_HOME=os.path.join(home, "config"), XDG_RUNTIME_DIR=runtime,
               XDG_DATA_HOME=os.path.join(home, "data"), XDG_STATE_HOME=os.path.join(home, "state"),
               QT_QPA_PLATFORM="xcb", QT_LOGGING_RULES="morvanta.route.debug=true",
               QT_LINUX_ACCESSIBILITY_ALWAYS_ON="1")
    env.update(extra_env or {})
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


def finish(case, process, log, expected_lines=()):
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
                  if not line.startswith(ROUTE_PREFIX) and line not in EXPECTED_LINES
                  and not any(line.startswith(e) for e in expected_lines) and line.strip()]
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
        app = desktop.application(process.pid)
        buttons = {name: desktop.wait_find(lambda: app, desktop.named(name, pyatspi.ROLE_PUSH_BUTTON), limit=10)
                   if app is not None else None for name in ("Minimize", "Maximize", "Close")}
        missing = [name for name, node in buttons.items() if node is None]
        if missing:
            fail(case, f"the setup wizard has no window button {', '.join(missing)}")
            finish(case, process, log)
            return
        desktop.click(buttons["Close"])
        ended(case, process, log)


def scale_two_case():
    case = "scale factor 2"
    with tempfile.TemporaryDirectory() as home:
        prepare(home)
        process, log = start(home, {"QT_SCALE_FACTOR": "2"})
        window = desktop.window_of(process.pid)
        if window is None:
            fail(case, "the main window was not found")
            finish(case, process, log)
            return
        screen = desktop.screen_size()

        def geometry():
            shell = desktop.xdotool("getwindowgeometry", "--shell", window).stdout
            values = dict(line.split("=", 1) for line in shell.split() if "=" in line)
            return tuple(int(values.get(k, -1)) for k in ("X", "Y", "WIDTH", "HEIGHT"))

        def inside(box):
            x, y, width, height = box
            return width > 0 and height > 0 and x >= 0 and y >= 0 and x + width <= screen[0] and y + height <= screen[1]

        # The window system may place it after it has been mapped, later on
        # a busy machine: given time to, it must come to lie on the screen.
        wait_for(lambda: routes(log)[-1:] == ["/"], limit=STARTUP_LIMIT)
        wait_for(lambda: inside(geometry()), limit=10)
        x, y, width, height = geometry()
        if width <= 0 or height <= 0:
            fail(case, f"the window's geometry could not be read ({x}, {y}, {width} x {height})")
        elif x < 0 or y < 0 or x + width > screen[0] or y + height > screen[1]:
            fail(case, f"the window at ({x}, {y}), {width} x {height}, reaches past the {screen[0]} x {screen[1]} screen")
        screenshot(case, "e2e-today-scale2.png")
        finish(case, process, log)


def prepare(home):
    """A settings file naming a new database folder; returns the folder."""
    database = os.path.join(home, "database")
    os.makedirs(database)
    os.makedirs(os.path.join(home, "config", "morvanta"))
    with open(os.path.join(home, "config", "morvanta", "settings.json"), "w") as f:
        json.dump({"database": {"url": database}, "theme": "light", "labelDisplay": "icon-text"}, f)
    return database


def today_case(case="prepared database", extra_env=None, shot="e2e-today.png"):
    with tempfile.TemporaryDirectory() as home:
        database = prepare(home)
        before = datetime.date.today().isoformat()
        process, log = start(home, extra_env)

        def record_file():
            days = os.path.join(database, "days")
            for day in {before, datetime.date.today().isoformat()}:
                path = os.path.join(days, day + ".json")
                if os.path.exists(path):
                    return path
            return None

        if not wait_for(lambda: record_file() is not None or process.poll() is not None):
            fail(case, f"today's record file was not created (screens: {routes(log)}){stacks(process)}")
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
        screenshot(case, shot)
        finish(case, process, log)


def today_record(database):
    path = os.path.join(database, "days", datetime.date.today().isoformat() + ".json")
    try:
        with open(path, "rb") as f:
            return json.loads(f.read())
    except (OSError, ValueError):
        return None


def open_today(case, home, seed=None):
    """Starts the program on a prepared database (given its first files by
    `seed`) and waits for Today's controls in the accessibility tree;
    returns (process, log, database, app)."""
    database = prepare(home)
    if seed:
        seed(database)
    process, log = start(home)
    if not wait_for(lambda: today_record(database) is not None or process.poll() is not None):
        fail(case, f"today's record was not created (screens: {routes(log)}){stacks(process)}")
    app = desktop.application(process.pid)
    if app is None:
        fail(case, "the program is not in the accessibility tree")
    return process, log, database, app


def ended(case, process, log, expected_lines=()):
    """Waits for the program to end by itself; checks status 0 and the log."""
    try:
        status = process.wait(20)
    except subprocess.TimeoutExpired:
        fail(case, f"the program did not end within 20 s{stacks(process)}")
        process.kill()
        process.wait()
        return
    if status != 0:
        fail(case, f"the program ended with status {status}")
    unexpected = [line for line in log_lines(log)
                  if not line.startswith(ROUTE_PREFIX) and line not in EXPECTED_LINES
                  and not any(line.startswith(e) for e in expected_lines) and line.strip()]
    if unexpected:
        fail(case, "unexpected output on standard error:\n  " + "\n  ".join(unexpected))


def click_into(case, node):
    """Clicks a field and waits until it has the keyboard focus."""
    desktop.click(node)
    if not wait_for(lambda: has_focus(node), limit=10):
        fail(case, f"{node.name!r} did not take the focus when clicked")
        return False
    return True


def type_notes(case, app, text):
    """Types into the notes box and waits for the proof that the program
    handled the keys: the text, read back from the accessibility tree."""
    notes = desktop.wait_find(lambda: app, desktop.named("Jot down notes for the day…"))
    if notes is None:
        fail(case, "the notes box is not in the accessibility tree")
        return False
    if not click_into(case, notes):
        return False
    desktop.type_text(text)
    if not wait_for(lambda: desktop.text_of(notes) == text, limit=20):
        fail(case, f"the typed text did not reach the notes box: it holds {desktop.text_of(notes)!r}")
        return False
    return True


def close_by_window_manager(process):
    window = desktop.window_of(process.pid)
    if window is None:
        return "the main window was not found"
    desktop.close_window(window)
    return None


def close_by_ctrl_q(process):
    desktop.key("ctrl+q")
    return None


def close_by_signal(signal_number):
    def close(process):
        process.send_signal(signal_number)
        return None
    return close


# How a desktop ends the program, and the notes typed just before.
CLOSERS = [
    ("the window manager closes the window", close_by_window_manager, "Typed just before closing"),
    ("Ctrl+Q", close_by_ctrl_q, "Typed, then Ctrl+Q"),
    ("SIGTERM (logout)", close_by_signal(signal.SIGTERM), "Typed before the logout"),
    ("SIGHUP (terminal closed)", close_by_signal(signal.SIGHUP), "Typed in a terminal session"),
]


def notes_kept_on_close_cases():
    for how, close, text in CLOSERS:
        case = f"notes kept when {how}"
        with tempfile.TemporaryDirectory() as home:
            process, log, database, app = open_today(case, home)
            if app is None or not type_notes(case, app, text):
                finish(case, process, log)
                continue
            problem = close(process)
            if problem:
                fail(case, problem)
                finish(case, process, log)
                continue
            ended(case, process, log)
            record = today_record(database) or {}
            if record.get("notes") != text:
                fail(case, f"the notes on disk are {record.get('notes')!r}, expected {text!r}")


def failed_save_case():
    case = "a failed save is shown and written once the folder is back"
    with tempfile.TemporaryDirectory() as home:
        process, log, database, app = open_today(case, home)
        if app is None:
            finish(case, process, log)
            return
        add = desktop.wait_find(lambda: app, desktop.named("Add a task…"))
        if add is None:
            fail(case, "the add-task field is not in the accessibility tree")
            finish(case, process, log)
            return
        # The drive goes away: the folder's place is taken by a file.
        away = database + ".away"
        os.rename(database, away)
        with open(database, "w") as f:
            f.write("not a folder")
        if not click_into(case, add):
            finish(case, process, log)
            return
        title = "Task typed while the folder was gone"
        desktop.type_text(title)
        desktop.key("Return")
        notice = desktop.wait_find(lambda: app, desktop.named("Changes not saved"))
        if notice is None:
            fail(case, "no notice says that the change is not saved")
        elif "Not a directory" not in (notice.description or ""):
            fail(case, f"the notice does not give the store's reason: {notice.description!r}")
        if desktop.wait_find(lambda: app, desktop.named(title)) is None:
            fail(case, "the task is not shown in the window")
        screenshot(case, "e2e-not-saved.png")
        # The drive comes back; nothing is typed again.
        os.remove(database)
        os.rename(away, database)

        def task_on_disk():
            record = today_record(database) or {}
            return any(task.get("title") == title for task in record.get("tasks", []))

        if not wait_for(task_on_disk, limit=20):
            fail(case, "the task did not reach the disk after the folder came back")
        if not wait_for(lambda: desktop.find(app, desktop.named("Changes not saved")) is None, limit=10):
            fail(case, "the notice stays after the task was saved")
        process.send_signal(signal.SIGTERM)
        ended(case, process, log, expected_lines=("morvanta: Failed to save day",))


def journal_path(home):
    return os.path.join(home, "state", "morvanta")


def journal_text(home):
    text = ""
    folder = journal_path(home)
    for name in sorted(os.listdir(folder)) if os.path.isdir(folder) else []:
        if not (name.startswith("journal") and name.endswith(".jsonl")):
            continue
        with open(os.path.join(folder, name), encoding="utf-8", errors="replace") as f:
            text += f.read()
    return text


def save_offered(case, home, database, expect, on_disk):
    """Starts the program again on the same folders: the changes an earlier
    run left unsaved are offered, naming `expect`; "Save them" writes them."""
    process, log = start(home)
    app = desktop.application(process.pid)
    if app is None:
        fail(case, "the program is not in the accessibility tree")
        finish(case, process, log)
        return
    line = desktop.wait_find(lambda: app, lambda node: expect in (node.name or ""))
    if line is None:
        fail(case, f"the unsaved change is not offered at the next start ({expect!r})")
        finish(case, process, log)
        return
    save = desktop.wait_find(lambda: app, desktop.named("Save them", pyatspi.ROLE_PUSH_BUTTON))
    if save is None:
        fail(case, "no Save them button")
        finish(case, process, log)
        return
    desktop.click(save)
    if not wait_for(lambda: on_disk(today_record(database) or {}), limit=20):
        fail(case, f"the offered change did not reach the disk: {today_record(database)}")
    def offered():
        button = desktop.find(app, desktop.named("Save them", pyatspi.ROLE_PUSH_BUTTON))
        return button is not None and button.getState().contains(pyatspi.STATE_SHOWING)

    if not wait_for(lambda: not offered(), limit=10):
        fail(case, "the offer stays after the changes were saved")
    process.send_signal(signal.SIGTERM)
    ended(case, process, log)


def journal_after_logout_case():
    case = "a change the disk refused survives the logout and is offered at the next start"
    with tempfile.TemporaryDirectory() as home:
        process, log, database, app = open_today(case, home)
        add = app and desktop.wait_find(lambda: app, desktop.named("Add a task…"))
        if add is None:
            fail(case, "the add-task field is not in the accessibility tree")
            finish(case, process, log)
            return
        away = database + ".away"
        os.rename(database, away)
        if not click_into(case, add):
            finish(case, process, log)
            return
        title = "Task typed while the disk refused it"
        desktop.type_text(title)
        desktop.key("Return")
        if desktop.wait_find(lambda: app, desktop.named("Changes not saved")) is None:
            fail(case, "no notice says that the change is not saved")
        process.send_signal(signal.SIGTERM)
        try:
            status = process.wait(20)
        except subprocess.TimeoutExpired:
            fail(case, f"the program did not end within 20 s after SIGTERM{stacks(process)}")
            process.kill()
            return
        if status == 0:
            fail(case, "the program ended with status 0 although a change was not saved")
        if not any("Ending with changes that could not be saved" in line for line in log_lines(log)):
            fail(case, "the log does not say that changes were left unsaved")
        os.rename(away, database)
        if title not in journal_text(home):
            fail(case, "the journal does not hold the task")
        save_offered(case, home, database, f"Added task “{title}”",
                     lambda record: any(t.get("title") == title for t in record.get("tasks", [])))


def notes_survive_kill_case():
    case = "notes typed and never left survive SIGKILL"
    with tempfile.TemporaryDirectory() as home:
        process, log, database, app = open_today(case, home)
        text = "Half a thought, never left"
        if app is None or not type_notes(case, app, text):
            finish(case, process, log)
            return
        # A second after typing pauses the notes are in the journal.
        if not wait_for(lambda: text in journal_text(home), limit=10):
            fail(case, "the notes being typed did not reach the journal")
        process.send_signal(signal.SIGKILL)
        process.wait()
        if (today_record(database) or {}).get("notes") == text:
            fail(case, "the notes were written to the record without leaving the box")
        save_offered(case, home, database, "Notes of ", lambda record: record.get("notes") == text)


def history_deletion_undone_case():
    case = "a day deleted in History comes back with Undo"
    with tempfile.TemporaryDirectory() as home:
        past = (datetime.date.today() - datetime.timedelta(days=3)).isoformat()
        bytes_before = json.dumps(day_record(True, tasks=["Kept task"], notes="Kept notes"), indent=2)

        def seed(database):
            os.makedirs(os.path.join(database, "days"))
            with open(os.path.join(database, "days", past + ".json"), "w") as f:
                f.write(bytes_before)

        process, log, database, app = open_today(case, home, seed)
        ok = app is not None
        history = ok and desktop.wait_find(lambda: app, desktop.named("History"))
        if not history:
            fail(case, "the History item is not in the accessibility tree")
            finish(case, process, log)
            return
        desktop.click(history)
        delete = desktop.wait_find(lambda: app, desktop.named("Delete day", pyatspi.ROLE_PUSH_BUTTON))
        if delete is None:
            fail(case, "History shows no Delete day button")
            finish(case, process, log)
            return
        desktop.click(delete)
        yes = desktop.wait_find(lambda: desktop.application(process.pid),
                                lambda n: n.name in ("Yes", "&Yes") and n.getRole() == pyatspi.ROLE_PUSH_BUTTON)
        if yes is None:
            fail(case, "the question has no Yes button")
            finish(case, process, log)
            return
        # The first row's day goes (today's, or the seeded one).
        files = {name: open(os.path.join(database, "days", name)).read()
                 for name in os.listdir(os.path.join(database, "days"))}
        desktop.click(yes)

        def gone():
            return [name for name in files if not os.path.exists(os.path.join(database, "days", name))]

        if not wait_for(lambda: len(gone()) == 1, limit=10):
            fail(case, f"no day's file went with the deletion: {sorted(os.listdir(os.path.join(database, 'days')))}")
            finish(case, process, log)
            return
        path = os.path.join(database, "days", gone()[0])
        bytes_before = files[gone()[0]]
        undo = desktop.wait_find(lambda: app, desktop.named("Undo", pyatspi.ROLE_PUSH_BUTTON))
        if undo is None:
            fail(case, "no Undo is offered after the deletion")
            finish(case, process, log)
            return
        screenshot(case, "e2e-history-undo.png")
        desktop.click(undo)
        if not wait_for(lambda: os.path.exists(path), limit=10):
            fail(case, "Undo did not bring the day's file back")
        else:
            with open(path) as f:
                if json.load(f) != json.loads(bytes_before):
                    fail(case, "the day came back with other content")
        finish(case, process, log, expected_lines=("morvanta: Writing back the deleted record",))


def hung_file_system_case():
    case = "a file system that hangs does not keep the program alive"
    with tempfile.TemporaryDirectory() as home:
        database = prepare(home)
        # Reading today's record never returns: opening a FIFO for reading
        # waits for a writer that never comes, as a dead network share does.
        os.makedirs(os.path.join(database, "days"))
        os.mkfifo(os.path.join(database, "days", datetime.date.today().isoformat() + ".json"))
        process, log = start(home)
        if not wait_for(lambda: waits_to_open_fifo(process.pid) or process.poll() is not None):
            fail(case, "the program never began to read today's record")
        began = time.monotonic()
        process.send_signal(signal.SIGTERM)
        try:
            status = process.wait(30)
        except subprocess.TimeoutExpired:
            fail(case, "the program was still running 30 s after SIGTERM")
            process.kill()
            process.wait()
            return
        took = time.monotonic() - began
        if took > 20:
            fail(case, f"the program took {took:.1f} s to end")
        if status != 1:
            fail(case, f"the program ended with status {status}, expected 1 (work abandoned)")
        lines = log_lines(log)
        if not any("abandoned: db_get days/" in line for line in lines):
            fail(case, "the abandoned read is not in the log:\n  " + "\n  ".join(lines))


def waits_to_open_fifo(pid):
    """Whether one of the process's threads waits in open() for a FIFO's writer."""
    try:
        tasks = os.listdir(f"/proc/{pid}/task")
    except OSError:
        return False
    for task in tasks:
        try:
            with open(f"/proc/{pid}/task/{task}/wchan") as f:
                if f.read().strip() == "wait_for_partner":
                    return True
        except OSError:
            continue
    return False


def day_record(office, tasks=(), notes=None):
    record = {"blockers": [], "dayType": "work", "inOffice": office, "questions": [],
              "tasks": [{"completed": False, "id": f"task-{title}", "title": title} for title in tasks]}
    if notes is not None:
        record["notes"] = notes
    return record


def synced_folder_case():
    case = "copies left by sync clients are shown and settled"
    with tempfile.TemporaryDirectory() as home:
        days = None
        half = '{"blockers": [], "dayType": "wo'

        def put(name, content):
            with open(os.path.join(days, name), "w") as f:
                f.write(content if isinstance(content, str) else json.dumps(content, indent=2))

        def seed(database):
            # January 2025: ten days, six in the office; three copies; one
            # half-synced file.
            nonlocal days
            days = os.path.join(database, "days")
            os.makedirs(days)
            for day, office in [("02", True), ("03", True), ("04", True), ("06", True), ("07", True),
                                ("08", True), ("09", False), ("10", False), ("13", False), ("14", False)]:
                put(f"2025-01-{day}.json", day_record(office, tasks=["Desk task"], notes="From the desk"))
            put("2025-01-09.sync-conflict-20250110-101010-ABCDEFG.json", day_record(True))
            put("2025-01-10 (conflicted copy 2025-01-11 101010).json", day_record(False, tasks=["Other desk task"]))
            put("2025-01-13 (Laptop's conflicted copy 2025-01-14).json",
                day_record(False, tasks=["Desk task", "Laptop task"], notes="From the laptop"))
            put("2025-01-15.json", half)

        process, log, _, app = open_today(case, home, seed)
        if app is None:
            finish(case, process, log)
            return
        expected = ("morvanta: Days folder:", "morvanta: Settled the copies of")

        def step(what, node):
            if node is None:
                fail(case, what)
                return False
            desktop.click(node)
            return True

        def answer_yes():
            yes = desktop.wait_find(lambda: desktop.application(process.pid),
                                    lambda n: n.name in ("Yes", "&Yes") and n.getRole() == desktop.pyatspi.ROLE_PUSH_BUTTON)
            return step("the question has no Yes button", yes)

        ok = step("the History item is not in the accessibility tree",
                  desktop.wait_find(lambda: app, desktop.named("History")))
        notice = desktop.wait_find(lambda: app, desktop.named("3 days have conflicting copies")) if ok else None
        if notice is None:
            fail(case, "History does not say that 3 days have conflicting copies")
        elif "1 record file could not be read" not in (notice.description or ""):
            fail(case, f"the notice does not name the unreadable file: {notice.description!r}")
        screenshot(case, "e2e-synced-history.png")
        if ok and step("there is no Review button", desktop.wait_find(lambda: app, desktop.named("Review"))):
            if not wait_for(lambda: "/history/conflicts" in routes(log), limit=10):
                fail(case, f"Review did not open the review (screens: {routes(log)})")
            # Newest day first: the 13th is merged, then the 10th keeps its own record.
            if step("there is no Merge button", desktop.wait_find(lambda: app, desktop.named("Merge"))) \
                    and answer_yes():
                if not wait_for(lambda: not os.path.exists(
                        os.path.join(days, "2025-01-13 (Laptop's conflicted copy 2025-01-14).json")), limit=10):
                    fail(case, "the merged copy is still there")
            merged_copy = "2025-01-13 (Laptop's conflicted copy 2025-01-14).json"
            if not wait_for(lambda: desktop.find(app, desktop.named(merged_copy)) is None, limit=10):
                fail(case, "the review still shows the merged copy")
            if step("there is no Keep this version button",
                    desktop.wait_find(lambda: app, desktop.named("Keep this version"))) and answer_yes():
                if not wait_for(lambda: not os.path.exists(
                        os.path.join(days, "2025-01-10 (conflicted copy 2025-01-11 101010).json")), limit=10):
                    fail(case, "the copy of the 10th is still there")
            screenshot(case, "e2e-synced-review.png")
        finish(case, process, log, expected_lines=expected)

        with open(os.path.join(days, "2025-01-13.json")) as f:
            merged = json.load(f)
        if [t["title"] for t in merged.get("tasks", [])] != ["Desk task", "Laptop task"] \
                or merged.get("notes") != "From the desk\n\nFrom the laptop":
            fail(case, f"the merged record is {merged!r}")
        with open(os.path.join(days, "2025-01-10.json")) as f:
            kept = json.load(f)
        if [t["title"] for t in kept.get("tasks", [])] != ["Desk task"]:
            fail(case, f"the kept record of the 10th is {kept!r}")
        with open(os.path.join(days, "2025-01-15.json")) as f:
            if f.read() != half:
                fail(case, "the half-synced file was changed")
        left = sorted(name for name in os.listdir(days) if not name.startswith("2025-01-") or len(name) != 15)
        today_file = datetime.date.today().isoformat() + ".json"
        if left != sorted([today_file, "2025-01-09.sync-conflict-20250110-101010-ABCDEFG.json"]):
            fail(case, f"the folder holds {left}")


def replace_behind(path, record):
    """Writes `record` over `path` as a sync client does: a temporary file
    in the same folder, renamed over the record."""
    temporary = os.path.join(os.path.dirname(path), ".sync-" + os.path.basename(path) + ".part")
    with open(temporary, "w") as f:
        f.write(json.dumps(record, indent=2))
    os.rename(temporary, path)


def other_computer_changes_today_case():
    case = "another computer's change of today is shown and kept"
    with tempfile.TemporaryDirectory() as home:
        process, log, database, app = open_today(case, home)
        if app is None:
            finish(case, process, log)
            return
        add = desktop.wait_find(lambda: app, desktop.named("Add a task…"))
        if add is None:
            fail(case, "the add-task field is not in the accessibility tree")
            finish(case, process, log)
            return
        path = os.path.join(database, "days", datetime.date.today().isoformat() + ".json")
        theirs = today_record(database)
        theirs["tasks"].append({"completed": False, "id": "laptop-1", "labels": [],
                                "title": "Task typed on the laptop"})
        theirs["notes"] = "Notes from the laptop"
        replace_behind(path, theirs)
        changed_at = time.monotonic()
        shown = desktop.wait_find(lambda: app, desktop.named("Task typed on the laptop"))
        if shown is None:
            fail(case, "the other computer's task is not shown without Refresh")
        else:
            print(f"{case}: shown {time.monotonic() - changed_at:.1f} s after the file changed", flush=True)
        notes = desktop.find(app, desktop.named("Jot down notes for the day…"))
        if notes is None or "Notes from the laptop" not in desktop.text_of(notes):
            fail(case, "the notes box does not show the other computer's notes")
        screenshot(case, "e2e-live-refresh.png")

        if not click_into(case, add):
            finish(case, process, log)
            return
        desktop.type_text("Task typed here")
        desktop.key("Return")

        def both_on_disk():
            record = today_record(database) or {}
            titles = [task.get("title") for task in record.get("tasks", [])]
            return titles == ["Task typed on the laptop", "Task typed here"] \
                and record.get("notes") == "Notes from the laptop"

        if not wait_for(both_on_disk, limit=10):
            fail(case, f"the file does not hold both changes: {today_record(database)!r}")
        finish(case, process, log)


def empty_new_day_gives_way_case():
    case = "today's empty new record gives way to the other computer's"
    with tempfile.TemporaryDirectory() as home:
        process, log, database, app = open_today(case, home)
        if app is None:
            finish(case, process, log)
            return
        if desktop.wait_find(lambda: app, desktop.named("Add a task…")) is None:
            fail(case, "Today is not shown")
        today = datetime.date.today().isoformat()
        days = os.path.join(database, "days")
        copy = os.path.join(days, f"{today} (desktop's conflicted copy).json")
        theirs = day_record(True, tasks=["Task of the desktop"], notes="Planned on the desktop")
        replace_behind(copy, theirs)

        def settled():
            record = today_record(database) or {}
            return not os.path.exists(copy) and record.get("notes") == "Planned on the desktop"

        if not wait_for(settled, limit=10):
            fail(case, f"the copy was not taken: {sorted(os.listdir(days))}, today {today_record(database)!r}")
        elif today_record(database) != theirs:
            fail(case, f"today's record is {today_record(database)!r}")
        if desktop.wait_find(lambda: app, desktop.named("Task of the desktop")) is None:
            fail(case, "the window does not show the other computer's day")
        screenshot(case, "e2e-empty-day-gives-way.png")
        finish(case, process, log, expected_lines=("morvanta: Days folder:", "morvanta: Day "))


def deleted_day_in_trash_case():
    case = "a day deleted in History goes to the Trash"
    with tempfile.TemporaryDirectory() as home:
        day_id = "2025-01-06"
        record = day_record(True, tasks=["Task of the day"], notes="Kept in the Trash")

        def seed(database):
            os.makedirs(os.path.join(database, "days"))
            with open(os.path.join(database, "days", day_id + ".json"), "w") as f:
                f.write(json.dumps(record, indent=2))

        process, log, database, app = open_today(case, home, seed)
        if app is None:
            finish(case, process, log)
            return
        path = os.path.join(database, "days", day_id + ".json")
        with open(path, "rb") as f:
            original = f.read()
        history = desktop.wait_find(lambda: app, desktop.named("History"))
        if history is None:
            fail(case, "the History item is not in the accessibility tree")
            finish(case, process, log)
            return
        desktop.click(history)
        spoken = spoken_date(datetime.date.fromisoformat(day_id))

        def delete_button():
            for row in nodes(app, pyatspi.ROLE_TABLE_ROW):
                if spoken in [cell.name for cell in nodes(row, pyatspi.ROLE_TABLE_CELL)]:
                    buttons = [b for b in nodes(row, pyatspi.ROLE_PUSH_BUTTON) if b.name == "Delete day"]
                    return buttons[0] if buttons else None
            return None

        wait_for(lambda: delete_button() is not None, limit=10)
        button = delete_button()
        if button is None:
            fail(case, f"History has no Delete day button in the row of {spoken}")
            finish(case, process, log)
            return
        desktop.click(button)
        question = desktop.wait_find(lambda: desktop.application(process.pid),
                                     desktop.named("Are you sure you want to delete this day?"))
        if question is None:
            fail(case, "the question before deleting does not read \"Are you sure you want to delete this day?\"")
        yes = desktop.wait_find(lambda: desktop.application(process.pid),
                                lambda n: n.name in ("Yes", "&Yes") and n.getRole() == pyatspi.ROLE_PUSH_BUTTON)
        if yes is None:
            fail(case, "the question has no Yes button")
            finish(case, process, log)
            return
        desktop.click(yes)
        trash = os.path.join(home, "data", "Trash")
        trashed = os.path.join(trash, "files", day_id + ".json")
        if not wait_for(lambda: not os.path.exists(path) and os.path.exists(trashed), limit=10):
            fail(case, f"the day's file did not go to the Trash: in the folder {os.path.exists(path)}, "
                       f"in the Trash {sorted(os.listdir(os.path.join(trash, 'files'))) if os.path.isdir(trash) else None}")
        else:
            with open(trashed, "rb") as f:
                if f.read() != original:
                    fail(case, "the file in the Trash is not the day's record as it was")
            info_path = os.path.join(trash, "info", day_id + ".json.trashinfo")
            try:
                with open(info_path) as f:
                    info = f.read()
            except OSError as error:
                info = f"<{error}>"
            lines = info.split("\n")
            fields = dict(line.split("=", 1) for line in lines[1:] if "=" in line)
            if lines[0] != "[Trash Info]" or len(lines) != 4 or lines[3] != "":
                fail(case, f"the information file is not three lines: {info!r}")
            if urllib.parse.unquote(fields.get("Path", "")) != os.path.realpath(path) \
                    and urllib.parse.unquote(fields.get("Path", "")) != path:
                fail(case, f"the information file's Path is {fields.get('Path')!r}, the file was {path!r}")
            if urllib.parse.quote(urllib.parse.unquote(fields.get("Path", "")), safe="/-._~") != fields.get("Path"):
                fail(case, f"the Path is not percent-encoded: {fields.get('Path')!r}")
            try:
                deleted = datetime.datetime.strptime(fields.get("DeletionDate", ""), "%Y-%m-%dT%H:%M:%S")
                if abs((datetime.datetime.now() - deleted).total_seconds()) > 120:
                    fail(case, f"the DeletionDate {deleted} is not now")
            except ValueError:
                fail(case, f"the DeletionDate is {fields.get('DeletionDate')!r}")
        screenshot(case, "e2e-deleted-day.png")
        finish(case, process, log)


def copy_merged_by_itself_cases():
    """Today's record is shown; the sync client then leaves the other
    version of the day in a copy beside it, one holding a task, the record
    notes: the two are one record within five seconds, the copy is gone and
    the window shows both. The task comes into the copy two ways: written
    there as another computer's (the program only showed the day), or typed
    in the window and moved aside by the sync client when the other
    computer's record came in (the program wrote it)."""
    for typed in (False, True):
        case = "a copy that collides with nothing is merged by itself" + (", the task typed here" if typed else "")
        with tempfile.TemporaryDirectory() as home:
            today = datetime.date.today().isoformat()
            shown = day_record(False, tasks=["Shared task"])

            def seed(database):
                os.makedirs(os.path.join(database, "days"))
                with open(os.path.join(database, "days", today + ".json"), "w") as f:
                    json.dump(shown, f, indent=2)

            process, log, database, app = open_today(case, home, seed)
            if app is None:
                finish(case, process, log)
                continue
            if desktop.wait_find(lambda: app, desktop.named("Shared task")) is None:
                fail(case, "today's record is not shown")
            days = os.path.join(database, "days")
            record = os.path.join(days, today + ".json")
            copy = os.path.join(days, f"{today}.sync-conflict-{today.replace('-', '')}-101010-LAPTOP.json")
            title = "Task typed here" if typed else "Task typed on the desktop"
            if typed:
                add = desktop.wait_find(lambda: app, desktop.named("Add a task…"))
                if add is None or not click_into(case, add):
                    fail(case, "the add-task field cannot be typed into")
                    finish(case, process, log)
                    continue
                desktop.type_text(title)
                desktop.key("Return")
                if not wait_for(lambda: title in [t.get("title") for t in (today_record(database) or {}).get("tasks", [])],
                                limit=10):
                    fail(case, "the typed task did not reach the disk")
                # The sync client moves our version aside for the other computer's.
                os.rename(record, copy)
            else:
                mine = json.loads(json.dumps(shown))
                mine["tasks"].append({"completed": False, "id": "desktop-1", "labels": [], "title": title})
                replace_behind(copy, mine)
            theirs = json.loads(json.dumps(shown))
            theirs["notes"] = "Notes from the laptop"
            replace_behind(record, theirs)
            left_at = time.monotonic()

            def merged():
                held = today_record(database) or {}
                return not os.path.exists(copy) and held.get("notes") == "Notes from the laptop" \
                    and [t.get("title") for t in held.get("tasks", [])] == ["Shared task", title]

            if not wait_for(merged, limit=5):
                fail(case, f"not merged within 5 s: {sorted(os.listdir(days))}, today {today_record(database)!r}")
            else:
                print(f"{case}: merged {time.monotonic() - left_at:.1f} s after the copy was left", flush=True)
            if desktop.wait_find(lambda: app, desktop.named(title), limit=10) is None:
                fail(case, "the window does not show the copy's task")
            notes = desktop.find(app, desktop.named("Jot down notes for the day…"))
            if notes is None or not wait_for(lambda: desktop.text_of(notes) == "Notes from the laptop", limit=10):
                fail(case, f"the notes box does not show the record's notes: {desktop.text_of(notes) if notes else None!r}")
            notice = desktop.wait_find(lambda: app, lambda n: (n.name or "").startswith("Merged the two versions of"),
                                       limit=10)
            if notice is None:
                fail(case, "no notice says that the two versions were merged")
            screenshot(case, "e2e-copy-merged-typed.png" if typed else "e2e-copy-merged.png")
            finish(case, process, log, expected_lines=("morvanta: Days folder:", "morvanta: Day "))


def has_focus(node):
    try:
        return node.getState().contains(pyatspi.STATE_FOCUSED)
    except Exception:  # gone from the tree meanwhile
        return False


def focused(app):
    """The object that has the keyboard focus, or None. A focus scope (a
    popup, say) counts as focused with the control in it, so the deepest
    focused object is the one."""
    found = None
    root = app
    while True:
        deeper = desktop.find(root, lambda node: node is not root and has_focus(node)
                              and node.getRole() != pyatspi.ROLE_FRAME)
        if deeper is None:
            return found
        found = root = deeper


def tab_to(app, accept, limit=60, backwards=False):
    """Presses Tab (Shift+Tab) until the focused object is accepted; returns
    it, or None after `limit` presses."""
    for _ in range(limit):
        node = focused(app)
        if node is not None and accept(node):
            return node
        before = focus_key(node)
        desktop.key("shift+Tab" if backwards else "Tab")
        wait_for(lambda: focus_key(focused(app)) != before, limit=2)
    return None


def describe(node):
    """An object's name and role, for a failure message."""
    try:
        return f"{node.name!r} ({node.getRoleName()})" if node is not None else "nothing"
    except Exception:
        return "an object that went away"


def focus_key(node):
    """What tells one focused object from the next."""
    if node is None:
        return None
    try:
        return node.name, node.getRole(), node.getIndexInParent(), node.parent.name if node.parent else None
    except Exception:
        return None


def children(node, role=None):
    found = []
    for i in range(node.childCount):
        child = node.getChildAtIndex(i)
        if child is not None and (role is None or child.getRole() == role):
            found.append(child)
    return found


def nodes(root, role):
    """Every object under root with the role, in tree order."""
    found = []
    stack = [root]
    while stack:
        node = stack.pop()
        try:
            if node.getRole() == role:
                found.append(node)
            stack.extend(reversed(children(node)))
        except Exception:
            continue
    return found


def table_rows(app, name):
    """The rows of the named table as lists of cell texts; the first is the
    column headers."""
    table = desktop.wait_find(lambda: app, desktop.named(name, pyatspi.ROLE_TABLE))
    if table is None:
        return None
    rows = []
    for row in nodes(table, pyatspi.ROLE_TABLE_ROW):
        cells = nodes(row, pyatspi.ROLE_TABLE_COLUMN_HEADER) or nodes(row, pyatspi.ROLE_TABLE_CELL)
        rows.append([cell.name for cell in cells])
    return rows


def is_quarter(cells):
    """Whether a Reports row is a quarter's ("Q1 2025")."""
    return bool(cells) and re.fullmatch(r"Q[1-4] \d{4}", cells[0]) is not None


def read_days(database):
    days = {}
    folder = os.path.join(database, "days")
    for name in os.listdir(folder):
        if name.endswith(".json"):
            with open(os.path.join(folder, name)) as f:
                days[name[:-5]] = json.load(f)
    return days


def spoken_date(date):
    """A date as the program names it for screen readers."""
    return f"{date:%A}, {date:%B} {date.day}, {date.year}"


def history_cells(day_id, record):
    """What the History table's row of a day holds, as a screen reader reads it."""
    date = datetime.date.fromisoformat(day_id)
    spoken = spoken_date(date)
    tasks = record.get("tasks", [])
    done = sum(1 for task in tasks if task.get("completed"))
    count = lambda n: "none" if n == 0 else str(n)
    return [spoken, "Office" if record.get("inOffice") else "Remote",
            f"{done}/{len(tasks)}" if tasks else "none",
            count(len(record.get("blockers", []))), count(len(record.get("questions", []))),
            "Notes" if record.get("notes") else "No notes"]


def keyboard_only_case():
    case = "the keyboard alone"
    today = datetime.date.today()
    with tempfile.TemporaryDirectory() as home:
        # A folder that already holds days: the last two weeks and three days
        # of last year.
        database = os.path.join(home, "Planner")
        os.makedirs(os.path.join(database, "days"))
        seeded = [today - datetime.timedelta(days=n) for n in range(1, 15)]
        seeded += [datetime.date(today.year - 1, 6, d) for d in (2, 3, 4)]
        for n, day in enumerate(seeded):
            record = day_record(n % 3 != 0, tasks=[f"Seeded task {n}"])
            with open(os.path.join(database, "days", day.isoformat() + ".json"), "w") as f:
                json.dump(record, f)
        process, log = start(home)
        app = desktop.application(process.pid)
        ok = app is not None and wait_for(lambda: "/setup-wizard" in routes(log))

        def step(what, result):
            nonlocal ok
            if ok and not result:
                fail(case, what)
                ok = False
            return ok

        def press(accept, key="space", what=""):
            node = tab_to(app, accept) if ok else None
            if step(what or "no control to press", node is not None):
                desktop.key(key)
            return node

        def button(name):
            return lambda node: node.name == name and node.getRole() == pyatspi.ROLE_PUSH_BUTTON

        def field(name):
            return lambda node: node.name == name and node.getRole() in (pyatspi.ROLE_TEXT, pyatspi.ROLE_ENTRY)

        def today_on_disk():
            return read_days(database).get(today.isoformat(), {})

        def field_emptied():
            """Whether the focused field is emptied (what Return does once the
            item is added)."""
            return wait_for(lambda: focused(app) is not None and desktop.text_of(focused(app)) == "", limit=10)

        step("the program is not in the accessibility tree or shows no wizard", ok)
        press(button("Get Started"), what="no Get Started button")
        press(button("Choose folder"), what="no Choose folder button")
        # The folder dialog: the path typed into its name field.
        dialog = lambda: desktop.find(app, lambda node: node.getRole() == pyatspi.ROLE_DIALOG)
        step("the folder dialog does not open with its name field focused", wait_for(
            lambda: dialog() is not None and (focused(app) or app).getRole() in (pyatspi.ROLE_TEXT, pyatspi.ROLE_ENTRY),
            limit=20))
        desktop.type_text(database)
        step("the folder's path does not reach the dialog's name field",
             wait_for(lambda: desktop.text_of(focused(app) or app) == database, limit=10))
        # Return may first go into the folder; a second one chooses it.
        for _ in range(3):
            desktop.key("Return")
            if wait_for(lambda: dialog() is None, limit=3):
                break
        # Save goes on to the trackers step, its first control focused.
        press(button("Save"), what="no Save button after choosing the folder")
        step("the trackers step does not take the focus",
             wait_for(lambda: (focused(app) or app).name.startswith("Title"), limit=10))
        tracker_title = lambda node: node.name.startswith("Title") and node.getRole() in (pyatspi.ROLE_TEXT, pyatspi.ROLE_ENTRY)
        if press(tracker_title, key="J", what="no tracker title field"):
            desktop.type_text("ira")
            desktop.key("Tab")
            desktop.type_text("https://jira.example/browse/")
            desktop.key("Return")
            step("the tracker is not added", wait_for(lambda: desktop.find(
                app, desktop.named("Jira", pyatspi.ROLE_LIST_ITEM)) is not None, limit=10))
        press(button("Next"), what="no Next button on the trackers step")
        press(button("Finish Setup"), what="no Finish Setup button")
        step("Today is not shown after the wizard", wait_for(lambda: routes(log)[-1:] == ["/"], limit=10))
        step("today's record was not created", wait_for(lambda: today_on_disk() != {}, limit=10))

        # Three tasks, typed in the add field.
        if press(field("Add a task…"), key="F", what="no add-task field"):
            desktop.type_text("irst task")
            desktop.key("Return")
            for title in ("Second task", "Third task"):
                step("the add field is not emptied for the next task", field_emptied())
                desktop.type_text(title)
                desktop.key("Return")
        titles = lambda: [task["title"] for task in today_on_disk().get("tasks", [])]
        step(f"the three tasks are not stored: {titles()}",
             wait_for(lambda: titles() == ["First task", "Second task", "Third task"], limit=10))
        # The third moves up, then is edited.
        row = lambda title: lambda node: node.name == title and node.getRole() == pyatspi.ROLE_LIST_ITEM
        if press(row("Third task"), key="alt+Up", what="the third task's row takes no focus"):
            step(f"Alt+Up did not move the task: {titles()}",
                 wait_for(lambda: titles() == ["First task", "Third task", "Second task"], limit=10))
        if ok:
            desktop.key("F2")
            step("F2 does not open the task's title for editing", wait_for(
                lambda: (focused(app) or app).getRole() in (pyatspi.ROLE_TEXT, pyatspi.ROLE_ENTRY)
                and desktop.text_of(focused(app)) == "Third task", limit=10))
            desktop.key("ctrl+a")
            desktop.type_text("Third task, edited")
            desktop.key("Return")
            step(f"the edit is not stored: {titles()}",
                 wait_for(lambda: titles() == ["First task", "Third task, edited", "Second task"], limit=10))
        # The first is ticked, the second deleted.
        if ok:
            press(lambda node: node.name == "Completed" and node.getRole() == pyatspi.ROLE_CHECK_BOX,
                  what="no Completed check box")
            done = lambda: [task.get("completed", False) for task in today_on_disk().get("tasks", [])]
            step(f"the tick is not stored: {done()}", wait_for(lambda: True in done(), limit=10))
        if press(row("Second task"), key="Delete", what="the second task's row takes no focus"):
            step(f"the delete is not stored: {titles()}",
                 wait_for(lambda: titles() == ["First task", "Third task, edited"], limit=10))
            node = focused(app)
            step("the focus is lost after the delete", node is not None and node.getRole() == pyatspi.ROLE_LIST_ITEM)
            step("no Undo is offered after the delete",
                 desktop.wait_find(lambda: app, desktop.named("Undo", pyatspi.ROLE_PUSH_BUTTON)) is not None)
            # Ctrl+Z puts it back at its place; Ctrl+Shift+Z deletes it again.
            desktop.key("ctrl+z")
            step(f"Ctrl+Z did not bring the task back: {titles()}",
                 wait_for(lambda: titles() == ["First task", "Third task, edited", "Second task"], limit=10))
            desktop.key("ctrl+shift+z")
            step(f"Ctrl+Shift+Z did not delete it again: {titles()}",
                 wait_for(lambda: titles() == ["First task", "Third task, edited"], limit=10))
        # A blocker, a question, the office and notes.
        for placeholder, key, text in (("Add a blocker…", "W", "aiting for access"),
                                       ("Add a question…", "W", "ho reviews this?")):
            if press(field(placeholder), key=key, what=f"no field {placeholder}"):
                desktop.type_text(text)
                desktop.key("Return")
                step(f"{placeholder} is not emptied after Return", field_emptied())
        press(lambda node: node.name == "In Office", what="no In Office control")
        if press(field("Jot down notes for the day…"), key="N", what="no notes box"):
            desktop.type_text("otes from the keyboard")
            desktop.key("Tab")
        step(f"the day on disk is not the planned one: {today_on_disk()}", wait_for(lambda: (
            today_on_disk().get("inOffice") is True and today_on_disk().get("notes") == "Notes from the keyboard"
            and [b["title"] for b in today_on_disk().get("blockers", [])] == ["Waiting for access"]
            and [q["title"] for q in today_on_disk().get("questions", [])] == ["Who reviews this?"]), limit=10))
        screenshot(case, "e2e-keyboard-today.png")

        # History: the first page read back from the tree.
        if ok:
            desktop.key("ctrl+2")
            step("History is not shown", wait_for(lambda: routes(log)[-1:] == ["/history"], limit=10))
        days = read_days(database)
        newest = sorted(days, reverse=True)
        expected = [history_cells(day, days[day]) for day in newest]
        rows = table_rows(app, "Days") if ok else None
        if step("no History table in the tree", rows):
            step(f"History's header reads {rows[0]}",
                 rows[0] == ["Date", "Location", "Tasks", "Blockers", "Questions", "Notes"])
            step(f"History's first page reads {rows[1:]}, the files say {expected[:10]}", rows[1:] == expected[:10])
        # The next page.
        press(button("Older"), what="no Older button")
        step("the second page is not what the files say", ok and wait_for(
            lambda: (table_rows(app, "Days") or [[]])[1:] == expected[10:20], limit=10))
        # A date range: the last seven days, picked in the calendar.
        if press(button("Pick a date range"), what="no date-range button"):
            # Each arrow once the focus is on the day it leads to.
            on_day = lambda day: wait_for(lambda: (focused(app) or app).name == spoken_date(day), limit=10)
            opened = on_day(today)
            step(f"the calendar does not open with today focused (the focus is on {describe(focused(app))})", opened)
            for key, day in [("Left", today - datetime.timedelta(days=n)) for n in range(1, 8)] + [("Return", None)] \
                    + [("Right", today - datetime.timedelta(days=n)) for n in range(6, -1, -1)] + [("Return", None)]:
                if ok:
                    desktop.key(key)
                    if day is not None and not on_day(day):
                        step(f"{key} does not move the calendar's focus to {day} "
                             f"(the focus is on {describe(focused(app))})", False)
            desktop.key("Escape")
        week = [day for day in newest if day >= (today - datetime.timedelta(days=7)).isoformat()]
        step(f"the picked range shows {(table_rows(app, 'Days') or [[]])[1:]}", ok and wait_for(
            lambda: (table_rows(app, "Days") or [[]])[1:] == [history_cells(day, days[day]) for day in week],
            limit=10))
        # Today's row opens its day.
        day_row = lambda node: node.getRole() == pyatspi.ROLE_TABLE_ROW and node.name == history_cells(
            today.isoformat(), days[today.isoformat()])[0]
        press(day_row, key="Return", what="today's History row takes no focus")
        step("Enter on the row does not open the day",
             wait_for(lambda: routes(log)[-1:] == ["/history/" + today.isoformat()], limit=10))
        screenshot(case, "e2e-keyboard-day.png")

        # Reports: this year, then last year from the year menu.
        def report_expected(year):
            months = {}
            for day, record in days.items():
                if day.startswith(str(year)):
                    recorded, office = months.get(day[:7], (0, 0))
                    months[day[:7]] = (recorded + 1, office + (1 if record.get("inOffice") else 0))
            return {month: f"{office}/{recorded}" for month, (recorded, office) in months.items()}

        def report_read():
            # Rows with cells: the forecast under the year row has none; the
            # quarters' rows stand between the months and the year.
            rows = [row for row in table_rows(app, "In Office") or [[]] if row and not is_quarter(row)] or [[]]
            header = rows[0]
            if "Office Days" not in header:
                return None
            column = header.index("Office Days")
            return [row[column] for row in rows[1:-1]], rows[-1]

        if ok:
            desktop.key("ctrl+3")
            step("Reports is not shown", wait_for(lambda: routes(log)[-1:] == ["/reports"], limit=10))
        for year in (today.year, today.year - 1):
            if year != today.year:
                if press(lambda node: node.name == f"Year {today.year}", what="no year menu"):
                    menu_item = lambda name: wait_for(lambda: (focused(app) or app).name == name and focused(app).getRole()
                                                      in (pyatspi.ROLE_MENU_ITEM, pyatspi.ROLE_CHECK_MENU_ITEM, pyatspi.ROLE_LIST_ITEM),
                                                      limit=10)
                    opened = menu_item(str(today.year))
                    step(f"the year menu does not open on this year (the focus is on {describe(focused(app))})", opened)
                    desktop.key("Down")
                    moved = menu_item(str(year))
                    step(f"Down does not move to last year (the focus is on {describe(focused(app))})", moved)
                    desktop.key("Return")
            want = report_expected(year)
            months = [want[month] for month in sorted(want, reverse=True)]
            total = f"{sum(int(v.split('/')[0]) for v in months)}/{sum(int(v.split('/')[1]) for v in months)}"
            step(f"Reports of {year} reads {report_read()}, the files say {months} and {total}", ok and wait_for(
                lambda: report_read() is not None and report_read()[0] == months and total in report_read()[1],
                limit=10))
        screenshot(case, "e2e-keyboard-reports.png")
        # Qt's folder dialog fills its tree of folders from a thread of its
        # own; when the walk through the accessibility tree (looking for the
        # dialog) reads that tree while its rows are still coming in, Qt
        # reports the cell it could not find. That depends on timing only.
        finish(case, process, log, expected_lines=("QAccessibleTree::indexFromLogical: invalid index: ",))


def write_holiday_calendar(path, holidays):
    """An iCalendar file of all-day events made by python3-icalendar, as a
    company's calendar export would be: (date, name, yearly) triples."""
    from icalendar import Calendar, Event
    calendar = Calendar()
    calendar.add("prodid", "-//Morvanta end-to-end//Holidays//EN")
    calendar.add("version", "2.0")
    for number, (date, name, yearly) in enumerate(holidays):
        event = Event()
        event.add("uid", f"holiday-{number}@e2e")
        event.add("summary", name)
        event.add("dtstart", date)
        event.add("dtend", date + datetime.timedelta(days=1))
        if yearly:
            event.add("rrule", {"freq": "yearly"})
        calendar.add_component(event)
    with open(path, "wb") as f:
        f.write(calendar.to_ical())


def command_line_report(home, month):
    """`morvanta --report --month YYYY-MM --json` with the run's settings."""
    env = dict(os.environ)
    env.update(XDG_CONFIG_HOME=os.path.join(home, "config"), QT_QPA_PLATFORM="offscreen",
               XDG_RUNTIME_DIR=os.path.join(home, "runtime"))
    done = subprocess.run([PROGRAM, "--report", "--month", month, "--json"], env=env, capture_output=True,
                          text=True, timeout=60, check=False)
    if done.returncode != 0:
        return None, f"exit status {done.returncode}: {done.stderr.strip()}"
    try:
        return json.loads(done.stdout), None
    except ValueError as error:
        return None, f"not JSON ({error}): {done.stdout!r}"


def week_due_text(due):
    if due == 0:
        return "Weekly target met"
    return "1 more office day this week" if due == 1 else f"{due} more office days this week"


def attendance_policy_case():
    """Holidays imported from a calendar file, "Working days" and a weekly
    target of 3 chosen in Settings, all by the keyboard; then Reports' cells
    and the office panel, read from the accessibility tree, against the
    figures of `morvanta --report --json` for the same month."""
    case = "holidays and the attendance policy"
    today = datetime.date.today()
    month = today.strftime("%Y-%m")
    with tempfile.TemporaryDirectory() as home:
        # This month's weekdays but today: office and remote by turns, the
        # second one a sick day, the last weekday a holiday.
        first = today.replace(day=1)
        days_in_month = [first + datetime.timedelta(days=n) for n in range(31)
                         if (first + datetime.timedelta(days=n)).month == today.month]
        weekdays = [day for day in days_in_month if day.weekday() < 5]
        holiday = [day for day in weekdays if day != today][-1]
        seeded = [day for day in weekdays if day not in (today, holiday)]

        def seed(database):
            settings_file = os.path.join(home, "config", "morvanta", "settings.json")
            with open(settings_file) as f:
                settings = json.load(f)
            settings.update(inOfficeTargetDays=40, inOfficeTargetWeekdays=60)
            with open(settings_file, "w") as f:
                json.dump(settings, f)
            os.makedirs(os.path.join(database, "days"))
            for n, day in enumerate(seeded):
                record = day_record(n % 2 == 0)
                if n == 1:
                    record["dayType"] = "sick"
                with open(os.path.join(database, "days", day.isoformat() + ".json"), "w") as f:
                    json.dump(record, f)

        calendar_file = os.path.join(home, "company-holidays.ics")
        write_holiday_calendar(calendar_file, [(datetime.date(2020, 1, 1), "New Year's Day", True),
                                               (holiday, "Company Day", False)])
        process, log, database, app = open_today(case, home, seed)
        ok = app is not None

        def step(what, result):
            nonlocal ok
            if ok and not result:
                fail(case, what)
                ok = False
            return ok

        def press(accept, key="space", what=""):
            node = tab_to(app, accept) if ok else None
            if step(what or "no control to press", node is not None):
                desktop.key(key)
            return node

        def button(name):
            return lambda node: node.name == name and node.getRole() == pyatspi.ROLE_PUSH_BUTTON

        def policy_on_disk():
            try:
                with open(os.path.join(database, "policy", "attendance.json")) as f:
                    return json.load(f)
            except (OSError, ValueError):
                return {}

        def holidays_on_disk():
            folder = os.path.join(database, "holidays")
            found = {}
            for name in os.listdir(folder) if os.path.isdir(folder) else []:
                if name.endswith(".json"):
                    with open(os.path.join(folder, name)) as f:
                        found[name[:-5]] = json.load(f).get("name")
            return found

        # Settings: the import, through the system's open-file dialog.
        if ok:
            desktop.key("ctrl+5")
            step("Settings is not shown", wait_for(lambda: routes(log)[-1:] == ["/settings"], limit=10))
        press(button("Import from a calendar file…"), what="no Import from a calendar file… button")
        dialog = lambda: desktop.find(app, lambda node: node.getRole() == pyatspi.ROLE_DIALOG)
        step("the open-file dialog does not open with its name field focused", wait_for(
            lambda: dialog() is not None and (focused(app) or app).getRole() in (pyatspi.ROLE_TEXT, pyatspi.ROLE_ENTRY),
            limit=20))
        if ok:
            desktop.type_text(calendar_file)
            step("the file's path does not reach the dialog's name field",
                 wait_for(lambda: desktop.text_of(focused(app) or app) == calendar_file, limit=10))
            desktop.key("Return")
            step("the open-file dialog does not close", wait_for(lambda: dialog() is None, limit=10))
        wanted = {holiday.isoformat(): "Company Day", f"{today.year}-01-01": "New Year's Day"}
        add_name = f"Add {len(wanted)} holidays"
        step(f"the preview offers no {add_name!r} button",
             ok and desktop.wait_find(lambda: app, button(add_name), limit=20) is not None)
        screenshot(case, "e2e-holiday-import.png")
        press(button(add_name), what=f"the {add_name} button takes no focus")
        step(f"the holidays on disk are {holidays_on_disk()}, the file holds {wanted}",
             wait_for(lambda: holidays_on_disk() == wanted, limit=10))
        # The policy: the basis, then the weekly target.
        press(button("Working days"), what="no Working days button")
        step(f"the basis is not stored: {policy_on_disk()}",
             wait_for(lambda: policy_on_disk().get("basis") == "workingDays", limit=10))
        weekly = lambda node: node.name == "Weekly target" and node.getRole() in (pyatspi.ROLE_TEXT, pyatspi.ROLE_ENTRY)
        if press(weekly, key="3", what="no Weekly target field"):
            desktop.key("Return")
            step(f"the weekly target is not stored: {policy_on_disk()}",
                 wait_for(lambda: policy_on_disk() == {"basis": "workingDays", "officeDaysPerWeek": 3}, limit=10))
        screenshot(case, "e2e-policy-settings.png")

        figures, problem = command_line_report(home, month) if ok else (None, None)
        step(f"morvanta --report --json failed: {problem}", figures is not None)
        if ok:
            in_month = len([day for day in wanted if day.startswith(month)])
            step(f"the report does not count over working days with {in_month} holidays: {figures}",
                 figures.get("basis") == "workingDays" and figures.get("holidays") == in_month)

        # Reports: the month's row.
        label = f"{today:%B} {today.year}"
        if ok:
            desktop.key("ctrl+3")
            step("Reports is not shown", wait_for(lambda: routes(log)[-1:] == ["/reports"], limit=10))

        def month_cells():
            rows = table_rows(app, "In Office") or [[]]
            header = rows[0]
            for row in rows[1:]:
                if row and row[0] == label:
                    return dict(zip(header, row))
            return None

        if ok:
            share = f"{100 * figures['officeDays'] / figures['recordedDays']:.1f}%" if figures["recordedDays"] else "0.0%"
            want = {"Month": label, "Office Days": f"{figures['officeDays']}/{figures['recordedDays']}",
                    "% of Days": share, "Target Days": str(figures["targetDays"]),
                    "Days Due": str(figures["daysDue"]), "Target Weekdays": str(figures["targetWeekdays"]),
                    "Weekdays Due": str(figures["weekdaysDue"]),
                    "Weeks Met": f"{figures['weeksMet']}/{figures['weeks']}"}
            got = {}

            def matches():
                got.clear()
                got.update(month_cells() or {})
                return all(got.get(key) == value for key, value in want.items())

            step(f"Reports' row of {label} reads {got}, morvanta --report says {want}",
                 wait_for(matches, limit=10))
            # The target's formula is what a screen reader is told of its cell.
            table = desktop.wait_find(lambda: app, desktop.named("In Office", pyatspi.ROLE_TABLE))
            target = desktop.find(table, lambda node: node.getRole() == pyatspi.ROLE_TABLE_CELL
                                  and node.name == want["Target Days"] and "rounded up to" in (node.description or "")
                                  and node.parent is not None and node.parent.name == label) if table else None
            step("the Target Days cell has no formula as its description", target is not None)
            if target is not None:
                print(f"{case}: the Target Days cell says {target.description!r}", flush=True)
            screenshot(case, "e2e-policy-reports.png")

        # Today's office panel, opened by the pointer.
        if ok:
            desktop.key("ctrl+1")
            step("Today is not shown", wait_for(lambda: routes(log)[-1:] == ["/"], limit=10))
        office_button = desktop.wait_find(lambda: app, button("In Office")) if ok else None
        step("Today has no In Office button", office_button is not None)
        panel_title = f"In Office \u00b7 {label}"

        def panel_lines():
            group = desktop.find(app, lambda node: node.name == panel_title and node.getRole() != pyatspi.ROLE_HEADING
                                 and node.childCount > 0)
            if group is None:
                return []
            found = []
            stack = [group]
            while stack:
                node = stack.pop()
                try:
                    if node is not group and node.name:
                        found.append(node.name)
                    stack.extend(reversed(children(node)))
                except Exception:
                    continue
            return found

        if ok:
            x, y, width, height = desktop.visible_box(office_button)
            desktop.xdotool("mousemove", x + width // 2, y + height // 2)
            want_lines = [f"Office days: {figures['officeDays']}/{figures['recordedDays']}",
                          f"Target days: {figures['targetDays']}", f"Days due: {figures['daysDue']}",
                          f"Target weekdays: {figures['targetWeekdays']}", f"Weekdays due: {figures['weekdaysDue']}",
                          f"Weeks met: {figures['weeksMet']}/{figures['weeks']}",
                          f"Due this week: {figures['weekDue']}", week_due_text(figures["weekDue"])]
            step(f"the office panel reads {panel_lines()}, morvanta --report says {want_lines}",
                 wait_for(lambda: all(line in panel_lines() for line in want_lines), limit=15))
            screenshot(case, "e2e-policy-office-panel.png")
        finish(case, process, log)


os.makedirs(OUTPUT, exist_ok=True)
# E2E_ONLY=cases_name runs that module's cases alone (while working on them).
ONLY = os.environ.get("E2E_ONLY")
if not ONLY:
    setup_wizard_case()
    today_case()
    today_case("prepared database, drawn with OpenGL", {"QSG_RHI_BACKEND": "opengl"}, "e2e-today-opengl.png")
    notes_kept_on_close_cases()
    failed_save_case()
    journal_after_logout_case()
    notes_survive_kill_case()
    history_deletion_undone_case()
    hung_file_system_case()
    synced_folder_case()
    other_computer_changes_today_case()
    empty_new_day_gives_way_case()
    deleted_day_in_trash_case()
    copy_merged_by_itself_cases()
    scale_two_case()
    keyboard_only_case()
    attendance_policy_case()
# Further runs live in cases_*.py beside this file, each with a
# run(e2e) that is handed this module (its helpers and its failures list).
for extra in sorted(f for f in os.listdir(os.path.dirname(os.path.abspath(__file__)))
                    if f.startswith("cases_") and f.endswith(".py")):
    if ONLY and extra[:-3] != ONLY:
        continue
    __import__(extra[:-3]).run(sys.modules[__name__])
if failures:
    print(f"{len(failures)} end-to-end check(s) failed", flush=True)
    sys.exit(1)
print("end-to-end runs passed", flush=True)
