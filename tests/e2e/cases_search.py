"""Search, end to end: on Today, Ctrl+F opens the search screen with its
field focused; a ticket typed finds its day, named for screen readers by
its full date first; Down and Enter open that day, and the task found has
the keyboard focus there, read back from the accessibility tree. Then a
record replaced behind the program's back (a sync client's rename) is found
by its new text while the search screen shows."""

import datetime
import json
import os
import tempfile


def day(tasks, notes=None):
    record = {"dayType": "work", "inOffice": False, "blockers": [], "questions": [],
              "tasks": [{"id": f"t{n}", "title": title, "completed": False, "labels": [],
                         **({"ticket": ticket} if ticket else {})} for n, (title, ticket) in enumerate(tasks)]}
    if notes:
        record["notes"] = notes
    return record


def run(e2e):
    case = "search"
    pyatspi = e2e.pyatspi
    desktop = e2e.desktop
    found_day = datetime.date(2024, 7, 16)
    other_day = datetime.date(2024, 7, 18)

    def seed(database):
        days = os.path.join(database, "days")
        os.makedirs(days, exist_ok=True)
        for date, record in ((found_day, day([("Write the release notes", None),
                                              ("Fix the login timeout", "ABC-123")])),
                             (other_day, day([("Deploy the build", "ABC-124")], notes="Quiet day."))):
            with open(os.path.join(days, date.isoformat() + ".json"), "w") as f:
                json.dump(record, f)

    with tempfile.TemporaryDirectory() as home:
        process, log, database, app = e2e.open_today(case, home, seed)
        ok = app is not None

        def step(what, result):
            nonlocal ok
            if ok and not result:
                e2e.fail(case, f"{what} (focused: {e2e.describe(e2e.focused(app))}, screens: {e2e.routes(log)})")
                ok = False
            return ok

        step("Today is shown", e2e.wait_for(lambda: e2e.routes(log)[-1:] == ["/"]))
        step("Today's editor is in the accessibility tree",
             desktop.wait_find(lambda: app, desktop.named("Tasks")) is not None)
        if ok:
            desktop.key("ctrl+f")
        step("Ctrl+F shows the search screen", e2e.wait_for(lambda: e2e.routes(log)[-1:] == ["/search"], limit=10))
        step("the search field has the focus",
             e2e.wait_for(lambda: (e2e.focused(app) is not None and e2e.focused(app).name == "Search"), limit=10))
        if ok:
            desktop.type_text("abc-123")
        spoken = e2e.spoken_date(found_day)

        def result_row():
            return desktop.find(app, lambda n: n.getRole() == pyatspi.ROLE_LIST_ITEM
                                and (n.name or "").startswith(spoken + ","))

        step(f"a result named \"{spoken}, …\" is listed", e2e.wait_for(lambda: result_row() is not None, limit=10))
        row = result_row() if ok else None
        step(f"the result names the ticket found: {e2e.describe(row)}", row is not None and "ABC-123" in row.name)
        step("only that day is found", ok and desktop.find(app, lambda n: n.getRole() == pyatspi.ROLE_LIST_ITEM
                                                            and e2e.spoken_date(other_day) in (n.name or "")) is None)
        e2e.screenshot(case, "e2e-search-results.png")
        if ok:
            desktop.key("Down")
        step("Down goes to the day found",
             e2e.wait_for(lambda: (e2e.focused(app) is not None
                                   and (e2e.focused(app).name or "").startswith(spoken + ",")), limit=10))
        if ok:
            desktop.key("Return")
        step("Enter opens the day", e2e.wait_for(lambda: e2e.routes(log)[-1:] == [f"/history/{found_day}"], limit=10))

        def highlighted():
            node = e2e.focused(app)
            return node is not None and node.name == "Fix the login timeout" and \
                node.getRole() == pyatspi.ROLE_LIST_ITEM

        step("the task found has the focus on the day's page", e2e.wait_for(highlighted, limit=10))
        e2e.screenshot(case, "e2e-search-opened.png")

        # Another computer's version of the other day, renamed over it.
        if ok:
            desktop.key("ctrl+f")
        step("Ctrl+F shows the search screen again",
             e2e.wait_for(lambda: e2e.routes(log)[-1:] == ["/search"], limit=10))
        step("the search field has the focus again",
             e2e.wait_for(lambda: (e2e.focused(app) is not None and e2e.focused(app).name == "Search"), limit=10))
        if ok:
            desktop.type_text("zeppelin")
            e2e.replace_behind(os.path.join(database, "days", other_day.isoformat() + ".json"),
                               day([("Book the zeppelin", None)]))
        step("the replaced record is found by its new text",
             e2e.wait_for(lambda: desktop.find(app, lambda n: n.getRole() == pyatspi.ROLE_LIST_ITEM and
                                               (n.name or "").startswith(e2e.spoken_date(other_day) + ",")) is not None,
                          limit=10))
        e2e.finish(case, process, log)
