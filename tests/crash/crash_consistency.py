#!/usr/bin/env python3
"""Crash consistency of the record store and the settings store.

Drives morvanta-invoke on a private configuration folder and database
folder (on the disk of the system's temporary folder, so every write really
goes through fsync and rename), feeding it an endless stream of requests:
db_set of a few day records with values that grow with every request,
alternating with save_settings. After a random short delay the process is
killed with SIGKILL, at any point of a write. After every kill:

- every record file parses, and its bytes are exactly the record-format text
  of either the value last acknowledged for that record or the value of the
  request that was in flight when the process died (the first request
  without an answer line; the tool handles requests one at a time, so no
  later request can have started);
- the settings file is whole: it holds exactly the settings text of the last
  acknowledged record or of the one in flight, and `settings` reads it;
- a fresh morvanta-invoke lists exactly the records (db_list shows no
  temporary file, and db_get agrees with the files).

Temporary files that a killed write leaves behind ("~syncthing~<name>.XXXXXX.tmp")
are counted as they are found after each kill; the tool clears away those
left alone for a minute whose writer is gone. At the end they are made a
minute old by hand, and one more fresh tool, reading as a fresh start
does, must leave none of them.

Usage: crash_consistency.py --invoke PATH [--kills N] [--seed S]
"""

import argparse
import json
import os
import random
import re
import shutil
import signal
import subprocess
import sys
import tempfile
import threading
import time
from collections import OrderedDict

RECORD_IDS = ["2026-01-05", "2026-01-06", "2026-01-07"]
SCHEMA = "days"
LETTERS = "abcdefghijklmnopqrstuvwxyz" * 7700


class Failure(Exception):
    pass


def record_text(value):
    """The record file format: two-space indentation, keys sorted, no final newline."""
    return json.dumps(value, indent=2, sort_keys=True, ensure_ascii=False)


def settings_text(config):
    """The settings file format: fields in record order, two-space indentation."""
    return json.dumps(config, indent=2, ensure_ascii=False)


def record_value(n):
    """A day record that grows with the request number n (up to about 200 KB)."""
    return {
        "seq": n,
        "notes": LETTERS[n % 26:n % 26 + min(64 * n, 200_000)],
        "tasks": [{"id": f"task-{n}-{j}", "title": f"Task {j} of request {n}", "done": j % 2 == 0}
                  for j in range(n % 25)],
    }


def settings_value(db, n):
    return OrderedDict([
        ("database", OrderedDict([("url", db)])),
        ("theme", f"theme-{n}"),
        ("labelDisplay", "icon-text"),
        ("inOfficeTargetDays", float(n % 100) + 0.5),
    ])


class Requests:
    """The stream of requests for one run, numbered from `start`."""

    def __init__(self, db, start, phase):
        self.db = db
        self.start = start
        self.phase = phase  # where in the cycle of writes this run starts
        self.sent = []  # (kind, key, value) in the order written to the tool

    def make(self, i):
        n = self.start + i
        k = i + self.phase
        if k % 2 == 0:
            rid = RECORD_IDS[(k // 2) % len(RECORD_IDS)]
            value = record_value(n)
            line = {"command": "db_set", "args": {"schema": SCHEMA, "id": rid, "data": value}}
            return ("record", rid, value), line
        config = settings_value(self.db, n)
        return ("settings", None, config), {"command": "save_settings", "args": {"config": config}}


def check_requests():
    """What a fresh tool is asked before it writes anything: the listing, the
    settings and each record."""
    return ([{"command": "db_list", "args": {"schema": SCHEMA}}, {"command": "settings"}] +
            [{"command": "db_get", "args": {"schema": SCHEMA, "id": rid}} for rid in RECORD_IDS])


def feed(proc, requests):
    """Writes the check requests, then requests until the tool dies (the pipe
    then breaks)."""
    i = 0
    try:
        proc.stdin.write("".join(json.dumps(l) + "\n" for l in check_requests()).encode("utf-8"))
        while True:
            entry, line = requests.make(i)
            requests.sent.append(entry)
            proc.stdin.write((json.dumps(line, ensure_ascii=False) + "\n").encode("utf-8"))
            proc.stdin.flush()
            i += 1
    except (BrokenPipeError, OSError, ValueError):
        pass


def invoke_once(invoke, env, lines):
    out = subprocess.run([invoke], input="".join(json.dumps(l) + "\n" for l in lines).encode(),
                         stdout=subprocess.PIPE, env=env, timeout=60, check=True).stdout
    return [json.loads(l) for l in out.decode("utf-8").splitlines()]


TEMPORARY = re.compile(r"~syncthing~.+\.json\.[A-Za-z0-9]{6}\.tmp")


def temp_files(folder):
    if not os.path.isdir(folder):
        return []
    return sorted(n for n in os.listdir(folder) if TEMPORARY.fullmatch(n))


def make_old(folder, names, seconds):
    for name in names:
        path = os.path.join(folder, name)
        then = time.time() - seconds
        os.utime(path, (then, then))


def read_bytes(path):
    with open(path, "rb") as f:
        return f.read()


def check_file(path, allowed, what):
    """The file's bytes must be one of `allowed` (texts); returns the index matched."""
    data = read_bytes(path)
    try:
        text = data.decode("utf-8")
        json.loads(text)
    except (UnicodeDecodeError, ValueError) as e:
        raise Failure(f"{what}: {path} does not parse ({e}); {len(data)} bytes, starts {data[:80]!r}")
    for i, candidate in enumerate(allowed):
        if candidate is not None and text == candidate:
            return i
    raise Failure(f"{what}: {path} holds neither the acknowledged nor the in-flight value "
                  f"({len(data)} bytes, starts {data[:80]!r})")


def check_answers(kill, answers, stored, stored_settings):
    """A fresh tool sees exactly the records and reads the settings."""
    if len(answers) != len(check_requests()):
        raise Failure(f"kill {kill}: {len(answers)} answers to the check requests")
    listed, got_settings, *got = answers
    expected_ids = sorted(rid for rid in RECORD_IDS if stored[rid] is not None)
    if "ok" not in listed or sorted(r.get("id") for r in listed["ok"]) != expected_ids:
        raise Failure(f"kill {kill}: db_list answered ids "
                      f"{[r.get('id') for r in listed.get('ok', [])] or listed}, expected {expected_ids}")
    if got_settings != {"ok": json.loads(settings_text(stored_settings))}:
        raise Failure(f"kill {kill}: settings answered {str(got_settings)[:200]}")
    for rid, answer in zip(RECORD_IDS, got):
        if answer != {"ok": stored[rid]}:
            raise Failure(f"kill {kill}: db_get {rid} answered {str(answer)[:200]}")


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--invoke", required=True)
    parser.add_argument("--kills", type=int, default=200)
    parser.add_argument("--seed", type=int, default=None)
    parser.add_argument("--max-delay-ms", type=float, default=30.0)
    opts = parser.parse_args()

    seed = opts.seed if opts.seed is not None else random.randrange(1 << 32)
    rng = random.Random(seed)
    print(f"crash_consistency: seed {seed}, {opts.kills} kills", flush=True)

    root = tempfile.mkdtemp(prefix="morvanta-crash-")
    config_home = os.path.join(root, "config")
    db = os.path.join(root, "db")
    settings_file = os.path.join(config_home, "morvanta", "settings.json")
    days = os.path.join(db, SCHEMA)
    # Records are written only into a database folder that is there.
    os.makedirs(db)
    env = dict(os.environ, XDG_CONFIG_HOME=config_home, XDG_DATA_HOME=os.path.join(root, "data"),
               XDG_STATE_HOME=os.path.join(root, "state"), QT_QPA_PLATFORM="offscreen")

    started = time.monotonic()
    # What is on disk, as far as the test knows: acknowledged values, or the
    # in-flight value once a check has found it written.
    stored = {rid: None for rid in RECORD_IDS}
    stored_settings = settings_value(db, 0)
    answers = invoke_once(opts.invoke, env, [{"command": "save_settings", "args": {"config": stored_settings}}])
    if answers != [{"ok": None}]:
        raise Failure(f"first save_settings answered {answers}")

    next_n = 1
    stats = {"acks": 0, "in_flight_record": 0, "in_flight_settings": 0, "landed_unacknowledged": 0,
             "max_temp_files": 0}
    try:
        for kill in range(1, opts.kills + 1):
            requests = Requests(db, next_n, rng.randrange(2 * len(RECORD_IDS)))
            proc = subprocess.Popen([opts.invoke], stdin=subprocess.PIPE, stdout=subprocess.PIPE,
                                    stderr=subprocess.DEVNULL, env=env)
            writer = threading.Thread(target=feed, args=(proc, requests), daemon=True)
            writer.start()
            # The files as the previous kill left them, read by this fresh
            # tool; once it has answered, it is writing.
            check_answers(kill - 1, [json.loads(proc.stdout.readline()) for _ in check_requests()],
                          stored, stored_settings)
            time.sleep(rng.uniform(0, opts.max_delay_ms) / 1000.0)
            proc.send_signal(signal.SIGKILL)
            proc.wait()
            rest = proc.stdout.read()
            proc.stdout.close()
            writer.join()
            try:
                proc.stdin.close()
            except OSError:
                pass
            if proc.returncode != -signal.SIGKILL:
                raise Failure(f"kill {kill}: the tool ended by itself with {proc.returncode}")

            # Only whole lines are answers.
            lines = rest.split(b"\n")[:-1]
            for line in lines:
                if line != b'{"ok":null}':
                    raise Failure(f"kill {kill}: unexpected answer {line[:200]!r}")
            acked = len(lines)
            stats["acks"] += acked
            for kind, key, value in requests.sent[:acked]:
                if kind == "record":
                    stored[key] = value
                else:
                    stored_settings = value
            in_flight = requests.sent[acked] if acked < len(requests.sent) else None
            next_n += len(requests.sent)

            # Record files: the acknowledged value or the in-flight one.
            for rid in RECORD_IDS:
                path = os.path.join(days, rid + ".json")
                old = record_text(stored[rid]) if stored[rid] is not None else None
                new = None
                if in_flight and in_flight[0] == "record" and in_flight[1] == rid:
                    new = record_text(in_flight[2])
                    stats["in_flight_record"] += 1
                if not os.path.exists(path):
                    if old is not None:
                        raise Failure(f"kill {kill}: record {rid} vanished")
                    continue
                if check_file(path, [old, new], f"kill {kill}, record {rid}") == 1:
                    stored[rid] = in_flight[2]
                    stats["landed_unacknowledged"] += 1

            # The settings file: whole, old or new.
            new = None
            if in_flight and in_flight[0] == "settings":
                new = settings_text(in_flight[2])
                stats["in_flight_settings"] += 1
            if check_file(settings_file, [settings_text(stored_settings), new], f"kill {kill}, settings") == 1:
                stored_settings = in_flight[2]
                stats["landed_unacknowledged"] += 1

            leftovers = temp_files(days) + temp_files(os.path.dirname(settings_file))
            stats["max_temp_files"] = max(stats["max_temp_files"], len(leftovers))

        # Every writer is dead: once their temporaries are old enough, a
        # fresh tool's first reading of the settings and listing of the
        # records clear every one of them away, and nothing else.
        left = {days: temp_files(days), os.path.dirname(settings_file): temp_files(os.path.dirname(settings_file))}
        for folder, names in left.items():
            make_old(folder, names, 120)
        before = {folder: sorted(set(os.listdir(folder)) - set(names)) for folder, names in left.items()}
        check_answers(opts.kills, invoke_once(opts.invoke, env, check_requests()), stored, stored_settings)
        for folder in left:
            if sorted(os.listdir(folder)) != before[folder]:
                raise Failure(f"after the last kill, {folder} holds {sorted(os.listdir(folder))}, "
                              f"expected {before[folder]}: the stale temporaries {left[folder]} cleared away")
    except Failure as e:
        print(f"crash_consistency: FAILED: {e}", file=sys.stderr)
        print(f"crash_consistency: folders kept for inspection: {root}", file=sys.stderr)
        return 1

    elapsed = time.monotonic() - started
    print(f"crash_consistency: {opts.kills} kills in {elapsed:.1f} s, {stats['acks']} acknowledged writes, "
          f"{next_n - 1} requests sent", flush=True)
    print(f"crash_consistency: in flight at the kill: {stats['in_flight_record']} record writes, "
          f"{stats['in_flight_settings']} settings writes; {stats['landed_unacknowledged']} of them had "
          f"landed without an answer", flush=True)
    print(f"crash_consistency: temporary files found after the kills: at most {stats['max_temp_files']} at once; "
          f"{len(left[days])} in the schema folder and {len(left[os.path.dirname(settings_file)])} in the settings "
          f"folder at the end, all cleared away by the next start", flush=True)
    shutil.rmtree(root, ignore_errors=True)
    return 0


if __name__ == "__main__":
    sys.exit(main())
