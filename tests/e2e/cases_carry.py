"""Carrying the last working day's open items over to Today, by keyboard.

The folder holds the last weekday before today with two open tasks (one
with a ticket and a label) and a done one, and, when today follows a
weekend, a Saturday record with an open task of its own, which is not the
source. Today offers "Carry over 2 open tasks from <weekday>"; Tab reaches
the offer, Space opens its list, Enter carries both over; today's record
on disk then holds the two tasks with new ids, their ticket and label, and
the old day's file is as it was.
"""

import datetime
import json
import os
import tempfile
import time

import pyatspi


def last_weekday_before(day):
    day -= datetime.timedelta(days=1)
    while day.weekday() >= 5:
        day -= datetime.timedelta(days=1)
    return day


def record(tasks):
    return {"blockers": [], "dayType": "work", "inOffice": False, "questions": [], "tasks": tasks}


def run(e2e):
    case = "carry over by keyboard"
    today = datetime.date.today()
    source = last_weekday_before(today)
    weekday = source.strftime("%A")
    tasks = [
        {"id": "open-1", "title": "Write the release notes", "completed": False, "labels": ["docs"],
         "ticket": "REL-12"},
        {"id": "done-1", "title": "Sent already", "completed": True, "labels": []},
        {"id": "open-2", "title": "Call the vendor", "completed": False, "labels": []},
    ]
    source_bytes = (json.dumps(record(tasks), indent=2, sort_keys=True)).encode()

    def seed(database):
        days = os.path.join(database, "days")
        os.makedirs(days, exist_ok=True)
        with open(os.path.join(days, source.isoformat() + ".json"), "wb") as f:
            f.write(source_bytes)
        # A weekend record between the source and today is skipped.
        saturday = source + datetime.timedelta(days=5 - source.weekday())
        if source < saturday < today:
            with open(os.path.join(days, saturday.isoformat() + ".json"), "w") as f:
                json.dump(record([{"id": "w-1", "title": "Weekend chore", "completed": False, "labels": []}]), f)

    with tempfile.TemporaryDirectory() as home:
        process, log, database, app = e2e.open_today(case, home, seed)
        if app is None:
            e2e.finish(case, process, log)
            return
        text = f"Carry over 2 open tasks from {weekday}"
        offer = e2e.desktop.wait_find(lambda: app, e2e.desktop.named(text, pyatspi.ROLE_PUSH_BUTTON), limit=20)
        if offer is None:
            e2e.fail(case, f"no button {text!r} on Today")
            e2e.screenshot(case, "e2e-carry-missing.png")
            e2e.finish(case, process, log)
            return
        e2e.screenshot(case, "e2e-carry-offer.png")
        if e2e.tab_to(app, lambda node: node.name == text) is None:
            e2e.fail(case, "Tab does not reach the carry-over offer")
            e2e.finish(case, process, log)
            return
        e2e.desktop.key("space")
        first = "Task: Write the release notes, ticket REL-12"
        if not e2e.wait_for(lambda: (node := e2e.focused(app)) is not None and node.name == first, limit=10):
            e2e.fail(case, f"the list did not open with {first!r} in focus (focus: {e2e.describe(e2e.focused(app))})")
        e2e.screenshot(case, "e2e-carry-list.png")
        e2e.desktop.key("Return")

        def carried():
            day = e2e.today_record(database)
            return day is not None and len(day.get("tasks", [])) == 2

        if not e2e.wait_for(carried, limit=10):
            e2e.fail(case, f"today's record does not hold the carried tasks: {e2e.today_record(database)}")
        else:
            day = e2e.today_record(database)
            got = [(t.get("title"), t.get("ticket"), t.get("labels"), t.get("completed")) for t in day["tasks"]]
            want = [("Write the release notes", "REL-12", ["docs"], False), ("Call the vendor", None, [], False)]
            if got != want:
                e2e.fail(case, f"today's tasks are {got}, expected {want}")
            if {t.get("id") for t in day["tasks"]} & {"open-1", "open-2"}:
                e2e.fail(case, "the carried tasks kept the old day's ids")
        with open(os.path.join(database, "days", source.isoformat() + ".json"), "rb") as f:
            if f.read() != source_bytes:
                e2e.fail(case, "the old day's record changed")
        # The offer is gone once carried.
        if not e2e.wait_for(lambda: e2e.desktop.find(app, e2e.desktop.named(text, pyatspi.ROLE_PUSH_BUTTON)) is None,
                            limit=10):
            e2e.fail(case, "the offer is still shown after carrying over")
        time.sleep(0.5)
        e2e.screenshot(case, "e2e-carry-done.png")
        e2e.finish(case, process, log)
