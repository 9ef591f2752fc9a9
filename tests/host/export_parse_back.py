#!/usr/bin/env python3
"""Exports days with `morvanta --export` and reads the files back with
standard readers: Python's csv module and the icalendar package.

    export_parse_back.py MORVANTA

Writes day records into a temporary database folder (with commas, quotes,
new lines, non-ASCII text and titles long enough to be folded), runs the
program without a display, and compares every field of every row and event
with the records. Exits 1 with the differences when one does not match.
"""

import csv
import datetime
import io
import json
import os
import subprocess
import sys
import tempfile

import icalendar

DAY_TYPE_TEXT = {"work": "Work", "sick": "Absence - sick day", "annual-leave": "Absence - annual leave"}
WEEKDAYS = ["Monday", "Tuesday", "Wednesday", "Thursday", "Friday", "Saturday", "Sunday"]

LONG = "Prepare the quarterly planning review with the whole team – agenda, notes, föllow-ups 🎯 and more"

RECORDS = {
    # "DESCRIPTION:xx" and 61 octets of three-octet characters: the fold at
    # 75 octets falls inside one.
    "2025-03-14": {"inOffice": False, "dayType": "work",
                   "tasks": [{"id": "1", "title": "xx" + "€" * 40, "completed": False, "labels": []},
                             {"id": "2", "title": "Plain task", "completed": False, "labels": []}],
                   "blockers": [], "questions": []},
    "2025-03-17": {"inOffice": True, "dayType": "work",
                   "tasks": [{"id": "1", "title": 'Review "fast, safe" path; then ship', "completed": True,
                              "labels": [], "ticket": "AB-1"},
                             {"id": "2", "title": "Café ☕ / 日本語 \\ backslash", "completed": False, "labels": []},
                             {"id": "3", "title": LONG, "completed": True, "labels": []}],
                   "blockers": [{"id": "b", "title": "VPN"}],
                   "questions": [{"id": "q1", "title": "Who?"}, {"id": "q2", "title": "When?"}],
                   "notes": "First line, with comma\r\nSecond \"quoted\" line\nÜmlaut ✓"},
    "2025-03-18": {"inOffice": True, "dayType": "sick", "tasks": [], "blockers": [], "questions": []},
    "2025-03-19": {"inOffice": True, "dayType": "annual-leave", "tasks": [], "blockers": [], "questions": [],
                   "notes": "Trip\nback on Monday"},
    # No day type: a work day.
    "2025-03-21": {"inOffice": True, "tasks": [], "blockers": [], "questions": []},
    "2025-04-01": {"inOffice": False, "dayType": "work",
                   "tasks": [{"id": "x", "title": "x" * 200, "completed": False, "labels": []}],
                   "blockers": [], "questions": []},
}


def expected_rows(ids):
    rows = []
    for day_id in ids:
        r = RECORDS[day_id]
        tasks = r["tasks"]
        rows.append([
            day_id,
            WEEKDAYS[datetime.date.fromisoformat(day_id).weekday()],
            DAY_TYPE_TEXT[r.get("dayType", "work")],
            "In office" if r["inOffice"] else "Remote",
            str(len(tasks)),
            str(sum(1 for t in tasks if t.get("completed"))),
            str(len(r["blockers"])),
            str(len(r["questions"])),
            r.get("notes", ""),
            " | ".join(t["title"] for t in tasks),
        ])
    return rows


def summary_of(r):
    day_type = r.get("dayType", "work")
    if day_type != "work":
        return DAY_TYPE_TEXT[day_type]
    return "In office" if r["inOffice"] else "Remote"


def run(program, args, env):
    done = subprocess.run([program] + args, env=env, capture_output=True, timeout=60)
    if done.returncode != 0:
        raise SystemExit("morvanta %s failed (%d): %s" % (" ".join(args), done.returncode, done.stderr.decode()))
    return done.stdout


def check_csv(data, ids, problems):
    if not data.startswith(b"Date,"):
        problems.append("CSV does not start with the header (no byte-order mark expected)")
    rows = list(csv.reader(io.StringIO(data.decode("utf-8"), newline="")))
    header = ["Date", "Weekday", "Day type", "Location", "Tasks", "Completed tasks", "Blockers", "Questions",
              "Notes", "Task titles"]
    if rows[:1] != [header]:
        problems.append("CSV header %r" % rows[:1])
    want = expected_rows(ids)
    if len(rows) - 1 != len(want):
        problems.append("CSV has %d rows, want %d" % (len(rows) - 1, len(want)))
    for got, exp in zip(rows[1:], want):
        for name, g, e in zip(header, got, exp):
            if g != e:
                problems.append("CSV %s %s: %r, want %r" % (exp[0], name, g, e))
        if len(got) != len(exp):
            problems.append("CSV %s has %d fields" % (exp[0], len(got)))


def check_ics(data, ids, problems):
    for line in data.split(b"\r\n"):
        if len(line) > 75:
            problems.append("iCalendar line longer than 75 octets: %r" % line)
        try:
            line.decode("utf-8")
        except UnicodeDecodeError:
            problems.append("iCalendar line cut inside a character: %r" % line)
    if not data.endswith(b"\r\n") or b"\n" in data.replace(b"\r\n", b""):
        problems.append("iCalendar lines do not all end in CRLF")
    calendar = icalendar.Calendar.from_ical(data)
    if str(calendar.get("VERSION")) != "2.0" or not calendar.get("PRODID"):
        problems.append("VCALENDAR without VERSION 2.0 and PRODID")
    events = calendar.walk("VEVENT")
    if len(events) != len(ids):
        problems.append("iCalendar has %d events, want %d" % (len(events), len(ids)))
    for event, day_id in zip(events, ids):
        r = RECORDS[day_id]
        day = datetime.date.fromisoformat(day_id)
        checks = {
            "UID": (str(event.get("UID")), "day-%s@morvanta.com" % day_id),
            "DTSTART": (event.decoded("DTSTART"), day),
            "DTEND": (event.decoded("DTEND"), day + datetime.timedelta(days=1)),
            "SUMMARY": (str(event.get("SUMMARY")), summary_of(r)),
            "DESCRIPTION": (str(event.get("DESCRIPTION", "")), "\n".join(t["title"] for t in r["tasks"])),
            "TRANSP": (str(event.get("TRANSP")), "TRANSPARENT"),
        }
        for name, (got, want) in checks.items():
            if got != want:
                problems.append("iCalendar %s %s: %r, want %r" % (day_id, name, got, want))
        if not isinstance(event.decoded("DTSTAMP"), datetime.datetime):
            problems.append("iCalendar %s has no DTSTAMP date-time" % day_id)


def main():
    with tempfile.TemporaryDirectory(prefix="morvanta-export-") as root:
        problems = export_and_check(sys.argv[1], root)
    for p in problems:
        print(p)
    print("export_parse_back: %d days in CSV and iCalendar, %s" % (len(RECORDS), "FAILED" if problems else "ok"))
    sys.exit(1 if problems else 0)


def export_and_check(program, root):
    config = os.path.join(root, "config")
    db = os.path.join(root, "db")
    os.makedirs(os.path.join(config, "morvanta"))
    os.makedirs(os.path.join(db, "days"))
    with open(os.path.join(config, "morvanta", "settings.json"), "w") as f:
        json.dump({"database": {"url": db}}, f)
    for day_id, record in RECORDS.items():
        with open(os.path.join(db, "days", day_id + ".json"), "w", encoding="utf-8") as f:
            json.dump(record, f, ensure_ascii=False, indent=2)

    env = {k: v for k, v in os.environ.items() if k not in ("DISPLAY", "WAYLAND_DISPLAY", "QT_QPA_PLATFORM")}
    env["XDG_CONFIG_HOME"] = config

    all_ids = sorted(RECORDS)
    march = [d for d in all_ids if "2025-03-15" <= d <= "2025-03-31"]
    problems = []
    for fmt, check in (("csv", check_csv), ("ics", check_ics)):
        out = os.path.join(root, "days." + fmt)
        run(program, ["--export", fmt, out], env)
        with open(out, "rb") as f:
            check(f.read(), all_ids, problems)
        check(run(program, ["--export", fmt, "--from", "2025-03-15", "--to", "2025-03-31", "-"], env),
              march, problems)
    return problems


if __name__ == "__main__":
    main()
