"""End-to-end: the program in the background.

With "Keep running when the window is closed" and a reminder at 00:00, on
a desktop with a notification service and a status icon host of the run's
own (fake_desktop_services.py), with the program's clock on a Wednesday:
the status icon is registered; the reminder comes with its three actions
at once; closing the window hides it and the program runs on; the icon's menu records today in the
office with the window closed, and its tooltip then says today is recorded;
a click on the icon brings the window back on Today; the reminder's
"Remote" then records the day again; the menu's Quit ends the
program with status 0.
"""

import datetime
import json
import os
import subprocess
import sys
import tempfile

import desktop

SERVICES = os.path.join(os.path.dirname(os.path.abspath(__file__)), "fake_desktop_services.py")


class Services:
    """The fake desktop services as a child process, and what they saw."""

    def __init__(self, home, *options):
        self.events_file = os.path.join(home, "desktop-events.jsonl")
        open(self.events_file, "w").close()
        self.process = subprocess.Popen([sys.executable, SERVICES, self.events_file, *options],
                                        stdin=subprocess.PIPE, text=True)

    def events(self, kind=None):
        with open(self.events_file) as f:
            found = [json.loads(line) for line in f if line.strip()]
        return [e for e in found if kind is None or e["event"] == kind]

    def send(self, line):
        self.process.stdin.write(line + "\n")
        self.process.stdin.flush()

    def stop(self):
        if self.process.poll() is None:
            self.process.stdin.close()
            try:
                self.process.wait(10)
            except subprocess.TimeoutExpired:
                self.process.kill()
                self.process.wait()


def window_shown(pid):
    return bool(desktop.xdotool("search", "--onlyvisible", "--pid", pid).stdout.split())


def background_case(e2e):
    case = "kept running in the background"
    with tempfile.TemporaryDirectory() as home:
        database = e2e.prepare(home)
        settings_file = os.path.join(home, "config", "morvanta", "settings.json")
        with open(settings_file) as f:
            settings = json.load(f)
        settings.update(keepRunning=True, reminderTime="00:00")
        with open(settings_file, "w") as f:
            json.dump(settings, f)
        services = Services(home)
        try:
            if not e2e.wait_for(lambda: services.events("ready") or services.process.poll() is not None):
                e2e.fail(case, "the fake desktop services did not start")
                return
            if services.events("error"):
                e2e.fail(case, f"the fake desktop services: {services.events('error')}")
                return
            run_in_background(e2e, case, home, database, services)
        finally:
            services.stop()


# The program's clock runs from 10:00 on the last Wednesday, so that the
# reminder is due whatever day of the week the run is on.
_today = datetime.date.today()
CLOCK_DAY = (_today - datetime.timedelta(days=(_today.weekday() - 2) % 7)).isoformat()


def day_record(database):
    try:
        with open(os.path.join(database, "days", CLOCK_DAY + ".json"), "rb") as f:
            return json.loads(f.read())
    except (OSError, ValueError):
        return None


def run_in_background(e2e, case, home, database, services):
    process, log = e2e.start(home, {"MORVANTA_CLOCK_START": CLOCK_DAY + "T10:00:00"})
    if not e2e.wait_for(lambda: day_record(database) is not None or process.poll() is not None):
        e2e.fail(case, f"today's record was not created (screens: {e2e.routes(log)}){e2e.stacks(process)}")
        e2e.finish(case, process, log)
        return
    if not e2e.wait_for(lambda: services.events("item") or process.poll() is not None):
        e2e.fail(case, "no status icon was registered with the StatusNotifierWatcher")
        e2e.finish(case, process, log)
        return

    notification = None
    # The day was opened and left alone: its new record counts as not recorded.
    if not e2e.wait_for(lambda: services.events("notify"), limit=30):
        e2e.fail(case, "no reminder on a weekday with the time passed and the day not recorded")
    else:
        notification = services.events("notify")[0]
        actions = notification["actions"]
        pairs = dict(zip(actions[::2], actions[1::2]))
        if pairs != {"default": "", "office": "In the office", "remote": "Remote", "open": "Open"}:
            e2e.fail(case, f"the reminder's actions are {actions}")

    if not e2e.wait_for(lambda: desktop.window_of(process.pid, limit=1) is not None, limit=30):
        e2e.fail(case, "the window was not shown")
    problem = e2e.close_by_window_manager(process)
    if problem:
        e2e.fail(case, problem)
    if not e2e.wait_for(lambda: not window_shown(process.pid) or process.poll() is not None, limit=20):
        e2e.fail(case, "closing the window did not hide it")
    if process.poll() is not None:
        e2e.fail(case, f"closing the window ended the program (status {process.returncode})")
        e2e.finish(case, process, log)
        return

    # With the window closed, the status icon's menu records the day.
    services.send("menu In the office")
    if not e2e.wait_for(lambda: (day_record(database) or {}).get("inOffice") is True, limit=20):
        e2e.fail(case, f"the menu's In the office did not record today: {day_record(database)}; "
                       f"menu: {services.events('menu')}, errors: {services.events('error')}")
    labels = services.events("menu")[-1]["labels"] if services.events("menu") else []
    if [label.replace("&", "") for label in labels] != ["Open", "In the office", "Remote", "Quit"]:
        e2e.fail(case, f"the status icon's menu holds {labels}")

    def tooltip_says_recorded():
        services.send("tooltip")
        return e2e.wait_for(lambda: services.events("tooltip"), limit=5) and \
            "today is recorded" in services.events("tooltip")[-1]["title"] + services.events("tooltip")[-1]["text"]

    if not e2e.wait_for(tooltip_says_recorded, limit=20):
        e2e.fail(case, f"the status icon does not say today is recorded: {services.events('tooltip')[-1:]}")

    # A click on the icon brings the window back, on Today, which shows the
    # day as recorded while the window was closed.
    services.send("activate")
    if not e2e.wait_for(lambda: window_shown(process.pid), limit=20):
        e2e.fail(case, f"a click on the status icon did not show the window; {services.events('error')}")
    elif e2e.routes(log)[-1:] != ["/"]:
        e2e.fail(case, f"the window came back on {e2e.routes(log)[-1:]}, not Today")
    # (Today's office buttons carry no checked state on the accessibility
    # bus; the screenshot shows "In Office" highlighted.)
    e2e.screenshot(case, "e2e-remind-window-back.png")

    if notification is not None:
        # The reminder's Remote, with the window shown on Today.
        services.send(f"invoke {notification['id']} remote")
        if not e2e.wait_for(lambda: (day_record(database) or {}).get("inOffice") is False, limit=20):
            e2e.fail(case, f"the reminder's Remote did not record today: {day_record(database)}")

    services.send("menu Quit")
    e2e.ended(case, process, log)


def run(e2e):
    background_case(e2e)
