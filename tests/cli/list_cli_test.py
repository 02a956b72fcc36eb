#!/usr/bin/env python3
"""zoryanka-list run as a user runs it, in a sandbox of its own: the calendar
it writes, read back by an independent iCalendar reader with its own rule
expansion, gives for many days across leap years exactly the dates that its
listing (the program's scans) gives; --json parses; the exit statuses; and
nothing it reads is ever written."""

import datetime as dt
import json
import os
import re
import subprocess
import sys
import tempfile

try:
    import icalendar
    from dateutil import rrule
except ImportError:
    print("list-cli: SKIPPED: install the Debian packages python3-icalendar python3-dateutil")
    sys.exit(77)

BINARY = sys.argv[1]
WEEKDAYS = ["Пн", "Вт", "Ср", "Чт", "Пт", "Сб", "Вс"]


def date_lines():
    lines = []
    n = 0
    for day, month in [(8, 3), (1, 1), (31, 12), (29, 2), (28, 2), (1, 3), (12, 4), (30, 6), (31, 8)]:
        n += 1
        lines.append(f"  {day:02}.{month:02} Праздник {n}")
        n += 1
        lines.append(f"  {day:02}.{month:02}.19{60 + n % 30:02} Годовщина {n}")
    # Floating dates, among them every start day whose seven days cross a month's end.
    starts = [(8, 8), (1, 1), (22, 2), (23, 2), (25, 2), (28, 2), (29, 2), (28, 8), (25, 11), (26, 12), (29, 12),
              (31, 12), (24, 4), (25, 4)]
    for i, (day, month) in enumerate(starts):
        for w in (i % 7, (i + 3) % 7):
            n += 1
            lines.append(f"{WEEKDAYS[w]}{day:02}.{month:02} Плавающий {n}")
    lines.append("  31.04 Нет такого дня")
    lines.append("  29.02.1981 С года без дня")
    return lines


def birth_lines():
    return ["05.05.1980 Иванова 1", "29.02.1984 Високосного 2", "29.02 Именины 3", "01.01 Именины 4",
            "31.12.1999 Новогодней 5", "ab Не дата"]


BIRTH_SUMMARIES = {l.split(" ", 1)[1] for l in birth_lines()}


def write(path, lines, encoding="cp1251"):
    with open(path, "wb") as f:
        f.write(("\r\n".join(lines) + "\r\n").encode(encoding))


def settings_text(dates, births):
    out = ["Windows Registry Editor Version 5.00", "", r"[HKEY_CURRENT_USER\Software\Brisvale\Quillon]",
           '"days"="20"', '"NoImen"="0"', ""]
    for key, paths in (("Dates", dates), ("Birthdays", births)):
        out.append(rf"[HKEY_CURRENT_USER\Software\Brisvale\Quillon\{key}]")
        out += [f'"item{i + 1}"="{p}"' for i, p in enumerate(paths)]
        out.append("")
    return "\n".join(out)


def snapshot(root):
    seen = {}
    for folder, dirs, files in os.walk(root):
        for name in dirs + files:
            p = os.path.join(folder, name)
            st = os.lstat(p)
            data = open(p, "rb").read() if os.path.isfile(p) else None
            seen[p] = (data, st.st_mtime_ns, st.st_size)
    return seen


def days_of(line):
    if line.startswith("Сегодня "):
        return 0, line[len("Сегодня "):]
    if line.startswith("Завтра "):
        return 1, line[len("Завтра "):]
    m = re.match(r"Через (\d+) (?:день|дня|дней) (.*)$", line)
    assert m, line
    return int(m.group(1)), m.group(2)


def listed(run, day, ahead):
    r = run("--date", day.strftime("%d.%m.%Y"), "--days", str(ahead))
    assert r.returncode == 0, r.stderr
    found = {}
    for line in r.stdout.splitlines():
        days, text = days_of(line)
        text = re.sub(r" \(-?\d+-я годовщина\)$", "", text).strip()
        assert text not in found, text
        found[text] = days
    return found


def from_calendar(events, day, ahead):
    found = {}
    start = dt.datetime.combine(day, dt.time())
    for summary, rule in events:
        nxt = rule.after(start, inc=True)
        if nxt is not None and (nxt.date() - day).days <= ahead:
            d = (nxt.date() - day).days
            found[summary] = min(d, found.get(summary, d))
    return found


def main():
    failures = []

    def check(ok, what):
        if not ok:
            failures.append(what)
            print("FAIL:", what)

    with tempfile.TemporaryDirectory(prefix="zor-list-cli") as root:
        files = os.path.join(root, "files")
        os.makedirs(files)
        os.makedirs(os.path.join(root, "config", "zoryanka"))
        dates = os.path.join(files, "Dates.txt")
        births = os.path.join(files, "Birthdays.txt")
        write(dates, date_lines())
        write(births, birth_lines(), "utf-8")
        missing = os.path.join(files, "none.txt")
        settings = os.path.join(root, "config", "zoryanka", "settings.reg")
        with open(settings, "w", encoding="utf-8") as f:
            f.write(settings_text([dates], [births]))
        env = dict(os.environ, XDG_CONFIG_HOME=os.path.join(root, "config"),
                   XDG_DATA_HOME=os.path.join(root, "data"), TZ="UTC", LANG="C.UTF-8")
        env.pop("NO_COLOR", None)

        def run(*args):
            return subprocess.run([BINARY, *args], env=env, cwd=root, capture_output=True, text=True, timeout=30)

        before = snapshot(root)

        ics = run("--ics")
        check(ics.returncode == 0, f"--ics exit {ics.returncode}: {ics.stderr}")
        check("пропущено строк, которые не удалось прочитать: 2" in ics.stderr, f"--ics skipped count: {ics.stderr!r}")
        raw = subprocess.run([BINARY, "--ics"], env=env, cwd=root, capture_output=True).stdout
        pieces = raw.split(b"\r\n")
        check(pieces[-1] == b"" and all(b"\n" not in p for p in pieces), "every content line ends with CR LF")
        check(all(len(p) <= 75 for p in pieces), "no content line longer than 75 octets")
        cal = icalendar.Calendar.from_ical(raw)
        check(str(cal.get("X-WR-CALNAME")) == "Зорянка", "the calendar's name")
        events = []
        uids = set()
        for ev in cal.walk("VEVENT"):
            start = ev.decoded("DTSTART")
            check(isinstance(start, dt.date) and not isinstance(start, dt.datetime), "an all-day start")
            rule = rrule.rrulestr(ev["RRULE"].to_ical().decode(), dtstart=dt.datetime.combine(start, dt.time()))
            check(rule[0].date() == start, f"{ev['SUMMARY']}: DTSTART is the rule's first date")
            events.append((str(ev["SUMMARY"]), rule))
            uids.add(str(ev["UID"]))
            categories = ev.get("CATEGORIES")
            is_birthday = categories is not None and "BIRTHDAY" in categories.to_ical().decode()
            check(is_birthday == (str(ev["SUMMARY"]) in BIRTH_SUMMARIES), f"{ev['SUMMARY']}: the birthday category")
        check(len(uids) == len(events), "every event has a UID of its own")

        # The days about the turns of February and of the year in leap years and
        # the years around them, and days spread over 2001 to 2096.
        days = [dt.date(2001, 1, 1) + dt.timedelta(days=397 * i) for i in range(88)]
        for y in (2023, 2024, 2025, 2096):
            days += [dt.date(y, 2, 20) + dt.timedelta(days=i) for i in range(0, 12, 2)]
            days += [dt.date(y, 12, 24) + dt.timedelta(days=i) for i in range(0, 12, 3)]
        days = sorted(d for d in set(days) if d.year < 2097)
        mismatched = 0
        for day in days:
            want = listed(run, day, 366)
            got = from_calendar(events, day, 366)
            if want != got and mismatched < 3:
                diff = {k: (want.get(k), got.get(k)) for k in set(want) | set(got) if want.get(k) != got.get(k)}
                print(f"FAIL: {day}: listing vs calendar {diff}")
            mismatched += want != got
        check(mismatched == 0, f"{mismatched} of {len(days)} days differ between the listing and the calendar")
        print(f"list-cli: {len(days)} days compared, {len(events)} events")

        r = run("--json", "--date", "08.03.2025", "--days", "10")
        check(r.returncode == 0, "--json exit 0")
        obj = json.loads(r.stdout)
        check(r.stdout.count("\n") == 1 and r.stdout.endswith("\n"), "--json is one line")
        today_count = sum(1 for l in obj["tooltip"].split("\n") if l.startswith("Сегодня "))
        check(obj["class"] == "today" and obj["text"] == str(today_count) and today_count > 0, f"--json today: {obj}")
        check(obj["percentage"] == 100, "--json percentage today")
        obj = json.loads(run("--json", "--date", "02.03.2025", "--days", "3").stdout)
        check(obj["class"] == "soon" and obj["text"] == "" and 0 < obj["percentage"] < 100, f"--json soon: {obj}")
        obj = json.loads(run("--json", "--dates", "--file", births, "--days", "0", "--date", "10.10.2025").stdout)
        check(obj == {"text": "", "tooltip": "", "class": "none", "percentage": 0}, f"--json none: {obj}")

        check(run("--days", "4000").returncode == 2, "a wrong option exits 2")
        r = run("--dates", "--file", dates, "--file", missing, "--date", "08.03.2025", "--days", "0")
        check(r.returncode == 1 and "Праздник 1" in r.stdout and missing in r.stderr, f"a missing file exits 1: {r}")
        check(run("--version").returncode == 0 and run("--help").stdout.startswith("Использование"), "help, version")

        after = snapshot(root)
        check(before == after, "nothing under the sandbox was written, created or touched: "
              + str(sorted(set(before) ^ set(after)) or [p for p in before if before[p] != after.get(p)]))

    print(f"{0 if failures else 1} passed, {len(failures)} failed")
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
