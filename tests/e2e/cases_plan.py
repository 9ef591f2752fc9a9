"""Days planned ahead, by the keyboard alone, with the clock moved by
libfaketime: on Wednesday 2026-03-04 the add-day page plans the Tuesday and
the Thursday of next week in the office (a weekly plan up to the Thursday);
the two records on disk are plans, History's list leaves them out, and
Reports' forecast, read from the accessibility tree, says what the plan
gives. Started again with the clock on that Tuesday, Today shows "Planned:
in the office", and its Confirm button makes the day an ordinary one."""

import datetime
import json
import os
import tempfile

import pyatspi

FAKETIME_LIBRARY = "/usr/lib/x86_64-linux-gnu/faketime/libfaketimeMT.so.1"
PLANNING_DAY = datetime.date(2026, 3, 4)
TUESDAY = datetime.date(2026, 3, 10)
THURSDAY = datetime.date(2026, 3, 12)


def clock_on(day):
    """The environment that starts the program's clock at 9 o'clock of `day`
    (it runs on from there); timers keep the real monotonic clock."""
    return {"LD_PRELOAD": FAKETIME_LIBRARY, "FAKETIME": f"@{day.isoformat()} 09:00:00",
            "FAKETIME_DONT_FAKE_MONOTONIC": "1", "FAKETIME_FORCE_MONOTONIC_FIX": "0", "FAKETIME_NO_CACHE": "1"}


def run(e2e):
    case = "days planned ahead"
    if not os.path.exists(FAKETIME_LIBRARY):
        e2e.fail(case, f"{FAKETIME_LIBRARY} is missing (the Debian package faketime)")
        return
    desktop = e2e.desktop
    with tempfile.TemporaryDirectory() as home:
        database = e2e.prepare(home)
        settings_file = os.path.join(home, "config", "morvanta", "settings.json")
        with open(settings_file) as f:
            settings = json.load(f)
        settings.update(inOfficeTargetDays=40)
        with open(settings_file, "w") as f:
            json.dump(settings, f)
        os.makedirs(os.path.join(database, "days"))
        for day in (datetime.date(2026, 3, 2), datetime.date(2026, 3, 3)):
            with open(os.path.join(database, "days", day.isoformat() + ".json"), "w") as f:
                json.dump(e2e.day_record(True), f)

        def day_on_disk(day):
            try:
                with open(os.path.join(database, "days", day.isoformat() + ".json")) as f:
                    return json.load(f)
            except (OSError, ValueError):
                return None

        process, log = e2e.start(home, clock_on(PLANNING_DAY))
        app = desktop.application(process.pid)
        ok = app is not None

        def step(what, result):
            nonlocal ok
            if ok and not result:
                e2e.fail(case, what)
                ok = False
            return ok

        def press(accept, key="space", what=""):
            node = e2e.tab_to(app, accept) if ok else None
            if step(what or "no control to press", node is not None):
                desktop.key(key)
            return node

        def named(name, *roles):
            return lambda node: node.name == name and (not roles or node.getRole() in roles)

        text_roles = (pyatspi.ROLE_TEXT, pyatspi.ROLE_ENTRY)

        def showing(node):
            try:
                return node is not None and node.getState().contains(pyatspi.STATE_SHOWING)
            except Exception:  # gone from the tree meanwhile
                return False
        step("the program is not in the accessibility tree", ok)
        # The clock is the moved one: today's record is the planning day's.
        step(f"Today's record of {PLANNING_DAY} was not made (screens: {e2e.routes(log)}); "
             "the moved clock does not reach the program",
             e2e.wait_for(lambda: day_on_disk(PLANNING_DAY) is not None or process.poll() is not None)
             and day_on_disk(PLANNING_DAY) is not None)

        # History, then its Add day button: the add-day page.
        if ok:
            desktop.key("ctrl+2")
            step("History is not shown", e2e.wait_for(lambda: e2e.routes(log)[-1:] == ["/history"], limit=10))
        press(named("Add day", pyatspi.ROLE_PUSH_BUTTON), what="no Add day button")
        step("the add-day page is not shown", ok and e2e.wait_for(
            lambda: e2e.routes(log)[-1:] == ["/history/new"], limit=10))
        if press(named("Date", *text_roles), key="ctrl+a", what="no Date field"):
            desktop.type_text(TUESDAY.isoformat())
            step("the date does not reach the field", e2e.wait_for(
                lambda: desktop.text_of(e2e.focused(app) or app) == TUESDAY.isoformat(), limit=10))
        step("the plan form does not say the day is not planned", ok and desktop.wait_find(
            lambda: app, named("Not planned", pyatspi.ROLE_STATIC, pyatspi.ROLE_LABEL)) is not None)
        # In the office, weekly on Tuesdays (the date's weekday) and
        # Thursdays, up to the Thursday.
        press(named("Plan in the office", pyatspi.ROLE_PUSH_BUTTON), what="no Plan in the office button")
        press(named("Repeat weekly", pyatspi.ROLE_CHECK_BOX), what="no Repeat weekly box")
        press(named("Thursday", pyatspi.ROLE_PUSH_BUTTON), what="no Thursday button")
        if press(named("Plan until", *text_roles), key="ctrl+a", what="no Plan until field"):
            desktop.type_text(THURSDAY.isoformat())
            step("the end date does not reach the field", e2e.wait_for(
                lambda: desktop.text_of(e2e.focused(app) or app) == THURSDAY.isoformat(), limit=10))
        step("the form does not count two days", ok and desktop.wait_find(
            lambda: app, named("2 days will be planned")) is not None)
        press(named("Plan", pyatspi.ROLE_PUSH_BUTTON), what="no Plan button")
        planned = {"inOffice": True, "dayType": "work", "planned": True, "tasks": [], "blockers": [], "questions": []}
        step(f"the plans on disk are {day_on_disk(TUESDAY)} and {day_on_disk(THURSDAY)}", ok and e2e.wait_for(
            lambda: day_on_disk(TUESDAY) == planned and day_on_disk(THURSDAY) == planned, limit=10))
        step("Wednesday between them is planned", day_on_disk(datetime.date(2026, 3, 11)) is None)
        step("the form does not say what it did", ok and desktop.wait_find(
            lambda: app, named("Planned 2 days")) is not None)
        e2e.screenshot(case, "e2e-plan-form.png")

        # History's list: the recorded days only.
        if ok:
            desktop.key("ctrl+2")
            step("History is not shown again", e2e.wait_for(lambda: e2e.routes(log)[-1:] == ["/history"], limit=10))
        days = e2e.read_days(database)
        recorded = sorted((day for day, record in days.items() if not record.get("planned")), reverse=True)
        expected = [e2e.history_cells(day, days[day]) for day in recorded]
        step(f"History reads {(e2e.table_rows(app, 'Days') or [[]])[1:]}, the recorded days are {expected}",
             ok and e2e.wait_for(lambda: (e2e.table_rows(app, "Days") or [[]])[1:] == expected, limit=10))

        # Reports' forecast: two office days recorded, today remote, two
        # planned; 40 % of 31 days is 13, and the 4th to the 31st are open.
        if ok:
            desktop.key("ctrl+3")
            step("Reports is not shown", e2e.wait_for(lambda: e2e.routes(log)[-1:] == ["/reports"], limit=10))
        lines = ("Days target: 11 of 28 open days needed", "Days target, on plan: 4 of 13 office days; 9 more needed")
        for line in lines:
            step(f"the forecast has no line {line!r}", ok and desktop.wait_find(
                lambda: app, named(line, pyatspi.ROLE_STATIC, pyatspi.ROLE_LABEL)) is not None)
        e2e.screenshot(case, "e2e-plan-forecast.png")
        e2e.finish(case, process, log)

        if not ok:
            return
        # The planned Tuesday itself.
        process, log = e2e.start(home, clock_on(TUESDAY))
        app = desktop.application(process.pid)
        step("the program is not in the accessibility tree on the planned day", app is not None)
        step("Today does not show the plan", ok and desktop.wait_find(
            lambda: app, named("Planned: in the office", pyatspi.ROLE_STATIC, pyatspi.ROLE_LABEL),
            limit=e2e.STARTUP_LIMIT) is not None)
        step(f"the plan changed before it was confirmed: {day_on_disk(TUESDAY)}", day_on_disk(TUESDAY) == planned)
        e2e.screenshot(case, "e2e-plan-today.png")
        press(named("Confirm: in the office today", pyatspi.ROLE_PUSH_BUTTON), what="no Confirm button")
        confirmed = dict(planned)
        del confirmed["planned"]
        step(f"the confirmed day on disk is {day_on_disk(TUESDAY)}", ok and e2e.wait_for(
            lambda: day_on_disk(TUESDAY) == confirmed, limit=10))
        step("the plan is still shown after the confirmation", ok and e2e.wait_for(
            lambda: not showing(desktop.find(app, named("Planned: in the office", pyatspi.ROLE_STATIC,
                                                        pyatspi.ROLE_LABEL))), limit=10))
        step(f"Thursday's plan is not kept: {day_on_disk(THURSDAY)}", day_on_disk(THURSDAY) == planned)
        e2e.finish(case, process, log)
