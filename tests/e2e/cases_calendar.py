"""History's calendar, by the keyboard alone: open History, switch to the
calendar, move with the keys, read the focused day's name from the
accessibility tree against its record on disk, open a day's page and the
add-day page for a day without a record; pictures of the month and the
year (scripts/screenshots draws both themes and both looks)."""

import datetime
import json
import os
import tempfile

import pyatspi

CASE = "the calendar by the keyboard"


def spoken_day(e2e, day_id, record, today):
    """What the calendar names a day, from its record (None: no record)."""
    date = datetime.date.fromisoformat(day_id)
    parts = [e2e.spoken_date(date)]
    if record is not None:
        if record.get("planned"):
            parts.append("planned")
        kind = record.get("dayType", "work")
        if record.get("planned") or kind not in ("sick", "annual-leave"):
            parts.append("office" if record.get("inOffice") else "remote")
        else:
            parts.append("sick day" if kind == "sick" else "annual leave")
        tasks = len(record.get("tasks", []))
        blockers = len(record.get("blockers", []))
        if not record.get("planned") or tasks:
            parts.append("no tasks" if tasks == 0 else "1 task" if tasks == 1 else f"{tasks} tasks")
            if blockers:
                parts.append("1 blocker" if blockers == 1 else f"{blockers} blockers")
    else:
        if date.weekday() >= 5:
            parts.append("weekend")
        parts.append("no record")
    if date == today:
        parts.append("today")
    return ", ".join(parts)


def run(e2e):
    desktop = e2e.desktop
    today = datetime.date.today()
    day = lambda n: (today + datetime.timedelta(days=n)).isoformat()
    with tempfile.TemporaryDirectory() as home:
        database = e2e.prepare(home)
        os.makedirs(os.path.join(database, "days"))
        seeded = {
            day(-1): dict(e2e.day_record(True, tasks=["Write the report", "Review"]),
                          blockers=[{"id": "b1", "title": "Waiting for access"}]),
            day(-2): e2e.day_record(False, tasks=["Answer mail"]),
            day(-3): dict(e2e.day_record(False), dayType="sick"),
            day(3): dict(e2e.day_record(True), planned=True),
        }
        for day_id, record in seeded.items():
            with open(os.path.join(database, "days", day_id + ".json"), "w") as f:
                json.dump(record, f)
        process, log = e2e.start(home)
        app = desktop.application(process.pid)
        ok = app is not None and e2e.wait_for(lambda: e2e.today_record(database) is not None)

        def step(what, result):
            nonlocal ok
            if ok and not result:
                e2e.fail(CASE, what)
                ok = False
            return ok

        def focused_name():
            node = e2e.focused(app)
            return node.name if node is not None else ""

        def on_day(day_id):
            """Waits for the focus to be on the day; answers its name."""
            spoken = e2e.spoken_date(datetime.date.fromisoformat(day_id)) + ","
            e2e.wait_for(lambda: focused_name().startswith(spoken), limit=10)
            return focused_name()

        def check_day(day_id, what):
            name = on_day(day_id)
            records = e2e.read_days(database)
            expected = spoken_day(e2e, day_id, records.get(day_id), today)
            step(f"{what}: the focused day is named {name!r}, its record says {expected!r}", name == expected)

        step("the program is not in the accessibility tree or Today's record was not made", ok)
        if ok:
            desktop.key("ctrl+2")
        step("History is not shown", e2e.wait_for(lambda: e2e.routes(log)[-1:] == ["/history"], limit=10))
        calendar = lambda node: node.name == "Calendar" and node.getRole() == pyatspi.ROLE_PUSH_BUTTON
        if step("no Calendar button in History's tab order", ok and e2e.tab_to(app, calendar) is not None):
            desktop.key("space")
        # The calendar opens on today, focused.
        check_day(day(0), "the calendar opens")
        for key, n, what in (("Left", -1, "Left"), ("Left", -2, "Left again"), ("Left", -3, "a sick day"),
                             ("Down", 4, "Down"), ("Up", -3, "Up"), ("Home", 0, "Home")):
            if ok:
                desktop.key(key)
                check_day(day(n), what)
        for _ in range(3):
            if ok:
                desktop.key("Right")
        check_day(day(3), "the planned day")
        if ok:
            desktop.key("Next")
            month_on = today.replace(day=1) + datetime.timedelta(days=32)
            target = today + datetime.timedelta(days=3)
            # Page Down keeps the day of the month (or the month's last).
            last = (month_on.replace(day=28) + datetime.timedelta(days=4)).replace(day=1) - datetime.timedelta(days=1)
            expected = month_on.replace(day=min(target.day, last.day)) if target.month == today.month else None
            if expected is not None:
                check_day(expected.isoformat(), "Page Down")
            desktop.key("Prior")
            check_day(day(3), "Page Up")
        if ok:
            desktop.key("Home")
            check_day(day(0), "Home after the months")
            e2e.screenshot(CASE, "e2e-calendar-month.png")
            desktop.key("Left")
            check_day(day(-1), "back to yesterday")
        # Enter opens the day's page.
        if ok:
            desktop.key("Return")
        step(f"Enter does not open yesterday's page: {e2e.routes(log)[-3:]}",
             e2e.wait_for(lambda: e2e.routes(log)[-1:] == ["/history/" + day(-1)], limit=10))
        # Back in History, the calendar again, and a day without a record.
        if ok:
            desktop.key("alt+Left")
        step("Alt+Left does not go back to History",
             e2e.wait_for(lambda: e2e.routes(log)[-1:] == ["/history"], limit=10))
        if step("no Calendar button after going back", ok and e2e.tab_to(app, calendar) is not None):
            desktop.key("space")
        check_day(day(0), "the calendar opens again")
        if ok:
            desktop.key("Right")
            check_day(day(1), "tomorrow")
            desktop.key("Return")
        step(f"Enter on a day without a record does not open the add-day page: {e2e.routes(log)[-3:]}",
             e2e.wait_for(lambda: e2e.routes(log)[-1:] == ["/history/new?date=" + day(1)], limit=10))
        step("the add-day page is not in the tree", desktop.wait_find(
            lambda: app, lambda node: node.name == "Add day" and node.getRole() == pyatspi.ROLE_HEADING,
            limit=10) is not None)
        # The year.
        if ok:
            desktop.key("alt+Left")
            e2e.wait_for(lambda: e2e.routes(log)[-1:] == ["/history"], limit=10)
        year = lambda node: node.name == "Year" and node.getRole() == pyatspi.ROLE_PUSH_BUTTON
        if step("no Calendar button for the year", ok and e2e.tab_to(app, calendar) is not None):
            desktop.key("space")
        check_day(day(0), "the calendar for the year")
        if step("no Year button", ok and e2e.tab_to(app, year, backwards=True) is not None):
            desktop.key("space")
            e2e.wait_for(lambda: desktop.find(app, lambda node: node.getRole() == pyatspi.ROLE_HEADING
                                               and node.name == str(today.year)) is not None, limit=10)
            e2e.screenshot(CASE, "e2e-calendar-year.png")
        e2e.finish(CASE, process, log)
