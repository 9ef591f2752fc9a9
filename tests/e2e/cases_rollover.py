"""End-to-end runs of Today across midnight and of the catch-up notice, with
the program's clock moved (MORVANTA_CLOCK_START: the program's time starts
there and runs on).

1. Started a minute before midnight (time enough for a slow start): notes
   typed on Today and left focused across midnight stay with their day;
   once the focus leaves the box they are in the old day's file, and Today
   then shows the new day (its record is created).
2. Started on a Thursday after a record of Monday: the notice names
   Tuesday and Wednesday; "Record them", annual leave picked for Wednesday,
   and Save write both days as day records, read back from disk.
"""

import json
import os
import tempfile
import time

import desktop
import pyatspi

CLOCK_PREFIX = "morvanta.clock: today is "


def clock_env(start):
    return {"MORVANTA_CLOCK_START": start,
            "QT_LOGGING_RULES": "morvanta.route.debug=true;morvanta.clock.debug=true"}


def read_day(database, day):
    try:
        with open(os.path.join(database, "days", day + ".json"), "rb") as f:
            return json.loads(f.read())
    except (OSError, ValueError):
        return None


def clock_days(e2e, log):
    return [line[len(CLOCK_PREFIX):] for line in e2e.log_lines(log) if line.startswith(CLOCK_PREFIX)]


def notes_across_midnight_case(e2e):
    case = "notes typed across midnight stay with their day"
    before, after = "2030-06-13", "2030-06-14"
    with tempfile.TemporaryDirectory() as home:
        database = e2e.prepare(home)
        started = time.monotonic()
        process, log = e2e.start(home, clock_env(before + "T23:59:00"))
        if not e2e.wait_for(lambda: read_day(database, before) is not None or process.poll() is not None):
            e2e.fail(case, f"the day before midnight was not shown (screens: {e2e.routes(log)}){e2e.stacks(process)}")
            e2e.finish(case, process, log, (CLOCK_PREFIX,))
            return
        app = desktop.application(process.pid)
        text = "Typed before midnight"
        if app is None or not e2e.type_notes(case, app, text):
            e2e.fail(case, "the notes could not be typed")
            e2e.finish(case, process, log, (CLOCK_PREFIX,))
            return
        # The program's time lags the wall clock's since the start, never
        # leads it: this is the latest it can be now.
        if time.monotonic() - started >= 60:
            e2e.fail(case, "the start took so long that midnight passed before the notes were typed; "
                     "nothing was checked")
            e2e.finish(case, process, log, (CLOCK_PREFIX,))
            return
        if not e2e.wait_for(lambda: after in clock_days(e2e, log), limit=90):
            e2e.fail(case, f"the program's clock did not reach {after}: {clock_days(e2e, log)}")
            e2e.finish(case, process, log, (CLOCK_PREFIX,))
            return
        # Past midnight, still typing: the day and the box stay.
        notes = desktop.find(app, desktop.named("Jot down notes for the day…"))
        if notes is None or not e2e.has_focus(notes) or desktop.text_of(notes) != text:
            e2e.fail(case, "the notes box lost its text or its focus at midnight")
        if read_day(database, after) is not None:
            e2e.fail(case, "Today moved to the new day while its notes were being typed")
        e2e.screenshot(case, "e2e-rollover-typing.png")

        # Shift+Tab leaves the box for the day type.
        desktop.key("shift+Tab")
        if not e2e.wait_for(lambda: (read_day(database, before) or {}).get("notes") == text, limit=20):
            e2e.fail(case, f"the notes are not in {before}'s file: {read_day(database, before)!r}")
        if not e2e.wait_for(lambda: read_day(database, after) is not None, limit=20):
            e2e.fail(case, f"Today did not move to {after} once the notes box was left")
        else:
            new_day = read_day(database, after)
            if new_day.get("notes") is not None or new_day.get("tasks") != []:
                e2e.fail(case, f"the new day's record is not a new day's: {new_day!r}")
        heading = desktop.wait_find(lambda: app, lambda node: node.getRole() == pyatspi.ROLE_HEADING
                                    and "June 14" in (node.name or ""), limit=20)
        if heading is None:
            e2e.fail(case, "Today's heading does not name June 14")
        notes = desktop.find(app, desktop.named("Jot down notes for the day…"))
        if notes is None or desktop.text_of(notes) != "":
            e2e.fail(case, "the notes box does not show the new day's empty notes")
        e2e.screenshot(case, "e2e-rollover-new-day.png")
        e2e.finish(case, process, log, (CLOCK_PREFIX,))


def catch_up_case(e2e):
    case = "the catch-up names the missing days and records them"
    # 2030-06-03 is a Monday; the program starts on Thursday the 6th.
    with tempfile.TemporaryDirectory() as home:
        database = e2e.prepare(home)
        os.makedirs(os.path.join(database, "days"))
        with open(os.path.join(database, "days", "2030-06-03.json"), "w") as f:
            json.dump({"inOffice": True, "dayType": "work", "tasks": [], "blockers": [], "questions": []}, f)
        process, log = e2e.start(home, clock_env("2030-06-06T10:00:00"))
        app = desktop.application(process.pid)
        if app is None:
            e2e.fail(case, "the program is not in the accessibility tree")
            e2e.finish(case, process, log, (CLOCK_PREFIX,))
            return
        text = "2 working days have no record: Tuesday, Wednesday"
        notice = desktop.wait_find(lambda: app, desktop.named(text), limit=30)
        if notice is None:
            e2e.fail(case, f"no notice {text!r}")
            e2e.finish(case, process, log, (CLOCK_PREFIX,))
            return
        record = desktop.find(app, desktop.named("Record them", pyatspi.ROLE_PUSH_BUTTON))
        if record is None:
            e2e.fail(case, "the notice has no Record them button")
            e2e.finish(case, process, log, (CLOCK_PREFIX,))
            return
        desktop.click(record)
        save = desktop.wait_find(lambda: app, desktop.named("Save", pyatspi.ROLE_PUSH_BUTTON), limit=20)
        rows = [desktop.wait_find(lambda: app, desktop.named(f"Day type on {day}"), limit=10)
                for day in ("Tuesday", "Wednesday")]
        if save is None or None in rows:
            e2e.fail(case, "the form does not list both days with their day type and Save")
            e2e.finish(case, process, log, (CLOCK_PREFIX,))
            return
        # Wednesday was annual leave: picked from its day type's list.
        desktop.click(rows[1])
        leave = desktop.wait_find(lambda: app, desktop.named("Absence - annual leave", pyatspi.ROLE_LIST_ITEM),
                                  limit=10)
        if leave is None:
            e2e.fail(case, "the day type's list does not offer annual leave")
        else:
            desktop.click(leave)
            if not e2e.wait_for(lambda: rows[1].description == "Absence - annual leave", limit=10):
                e2e.fail(case, f"Wednesday's day type shows {rows[1].description!r} after picking annual leave")
        e2e.screenshot(case, "e2e-catch-up-form.png")
        desktop.click(save)

        def both_written():
            days = [read_day(database, day) for day in ("2030-06-04", "2030-06-05")]
            return all(day is not None for day in days)

        if not e2e.wait_for(both_written, limit=20):
            e2e.fail(case, "the two days were not written")
        else:
            for day, expected in (("2030-06-04", ("work", False)), ("2030-06-05", ("annual-leave", True))):
                stored = read_day(database, day)
                if (stored.get("dayType"), stored.get("inOffice")) != expected or stored.get("tasks") != []:
                    e2e.fail(case, f"{day} is not recorded as {expected}: {stored!r}")
        if not e2e.wait_for(lambda: desktop.find(app, desktop.named(text)) is None, limit=20):
            e2e.fail(case, "the notice stays after the days were recorded")
        e2e.finish(case, process, log, (CLOCK_PREFIX,))


def run(e2e):
    notes_across_midnight_case(e2e)
    catch_up_case(e2e)
