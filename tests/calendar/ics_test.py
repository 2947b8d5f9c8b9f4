"""The calendars of the rotation (rotaplan --format ics) read by a real
iCalendar parser: each position's events, their repetitions expanded over a
year, fall on exactly the days off that the operator of that position has
going round the cycle, as the json record of the same rotation gives them,
in the one calendar of standard output and in the file of each position
(--output-dir), and each event names the depot, the position and the
operator. The stream's lines end in CR LF and are folded at 75 octets, its
texts are escaped, and the same input gives the same stream.

    ics_test.py ROTAPLAN
"""
import datetime
import os
import re
import subprocess
import sys
import tempfile
import unittest

import icalendar
from dateutil import rrule

ROTAPLAN = sys.argv[1] if len(sys.argv) > 1 else os.environ["ROTAPLAN"]
START = "2027-01-06"  # a Wednesday: the calendars begin on Monday 2027-01-11
FIRST_MONDAY = datetime.date(2027, 1, 11)
YEAR = 365

WEEKS = "\n".join([
    "North depot: 6,6,6,6,6,6,6",
    "Depot A, B; C\\ D: 9 4 11 5 12 11 11",
    "3 3 3 3 3 0 0",
    "Empty: 0 0 0 0 0 0 0",
    "Dépôt " + "é" * 40 + ": 20 18 22 19 25 12 9",
]) + "\n"


def run(*args, data=WEEKS):
    return subprocess.run([ROTAPLAN, *args], input=data.encode(), capture_output=True)


def rotations(variant, *options):
    out = run(variant, "--rotation", *options, "--format", "json")
    assert out.returncode == 0, out.stderr
    import json
    return [json.loads(line) for line in out.stdout.decode().splitlines()]


def expected_days_off(lines, position):
    """The days off of the operator who starts on `position` (1 = first) in
    the year from the first Monday: week k is line (position - 1 + k) mod n."""
    n = len(lines)
    days = set()
    for week in range(YEAR // 7 + 1):
        line = lines[(position - 1 + week) % n]
        for d, letter in enumerate(line):
            day = FIRST_MONDAY + datetime.timedelta(days=7 * week + d)
            if letter == "O" and day < FIRST_MONDAY + datetime.timedelta(days=YEAR):
                days.add(day)
    return days


def expanded(event):
    """The dates of an all-day event and its repetitions within the year."""
    start = event.decoded("DTSTART")
    assert isinstance(start, datetime.date) and not isinstance(start, datetime.datetime)
    assert event.decoded("DTEND") == start + datetime.timedelta(days=1)
    rule = event["RRULE"].to_ical().decode()
    first = datetime.datetime.combine(start, datetime.time())
    end = datetime.datetime.combine(FIRST_MONDAY, datetime.time()) + datetime.timedelta(days=YEAR - 1)
    dates = [d.date() for d in rrule.rrulestr(rule, dtstart=first).between(first, end, inc=True)]
    assert dates and dates[0] == start, "the first date is not the rule's first"
    return dates


def position_events(events):
    """The events of the stream by week and position, in order: the UIDs
    are rotaplan-WEEK-pP-lL."""
    grouped = {}
    for event in events:
        week, position, _ = re.fullmatch(r"rotaplan-([0-9a-f]{16})-p(\d+)-l(\d+)@restwise",
                                         str(event["UID"])).groups()
        grouped.setdefault((week, int(position)), []).append(event)
    return list(grouped.values())


class Calendars(unittest.TestCase):
    def check_position(self, events, record, position, who=""):
        lines = record["rotation"]["lines"]
        name = record["label"] or record["source"]
        self.assertEqual(len(events), len(lines))
        dates = []
        for line, event in enumerate(events, 1):
            operator = f" ({who})" if who else ""
            self.assertRegex(str(event["SUMMARY"]),
                             re.escape(f"Day off: {name}, position {position} of {len(lines)}"
                                       f"{operator}, line {line} (") + r"[A-Za-z/]+\)$")
            dates += expanded(event)
        self.assertEqual(len(dates), len(set(dates)), "a day off twice")
        self.assertEqual(set(dates), expected_days_off(lines, position),
                         f"{record['source']} position {position}")

    def check_variant(self, variant, *options):
        out = run(variant, "--rotation", *options, "--format", "ics", "--start", START)
        self.assertEqual(out.returncode, 0, out.stderr)
        stream = out.stdout
        records = rotations(variant, *options)
        calendars = icalendar.Calendar.from_ical(stream.decode(), multiple=True)
        self.assertEqual(len(calendars), 1, "one calendar for the stream")
        self.assertEqual(str(calendars[0]["X-WR-CALNAME"]), "Days off of the rotation")
        events = calendars[0].walk("VEVENT")
        groups = iter(position_events(events))
        for record in records:
            for position in range(1, len(record["rotation"]["lines"]) + 1):
                self.check_position(next(groups), record, position)
        self.assertIsNone(next(groups, None))
        uids = {str(e["UID"]) for e in events}
        self.assertEqual(len(uids), sum(len(r["rotation"]["lines"]) ** 2 for r in records), "UIDs not unique")
        return stream

    def test_each_position_has_a_file_of_one_calendar(self):
        with tempfile.TemporaryDirectory() as work:
            names = os.path.join(work, "names.txt")
            with open(names, "w", encoding="utf-8") as f:
                f.write("Ann Able\nBob, Baker; Jr.\nNorth depot:\nCleo\n")
            folder = os.path.join(work, "calendars")
            out = run("--five", "--rotation", "--format", "ics", "--start", START,
                      "--operators", names, "--output-dir", folder)
            self.assertEqual(out.returncode, 0, out.stderr)
            listed = out.stdout.decode().splitlines()
            self.assertEqual(sorted(listed), sorted(os.listdir(folder)))
            records = rotations("--five")
            files = iter(listed)
            for record in records:
                n = len(record["rotation"]["lines"])
                named = ["Cleo"] if record["label"] == "North depot" else ["Ann Able", "Bob, Baker; Jr."]
                for position in range(1, n + 1):
                    with open(os.path.join(folder, next(files)), encoding="utf-8", newline="") as f:
                        calendars = icalendar.Calendar.from_ical(f.read(), multiple=True)
                    self.assertEqual(len(calendars), 1)
                    who = named[position - 1] if position <= len(named) else "vacant"
                    name = record["label"] or record["source"]
                    self.assertEqual(str(calendars[0]["X-WR-CALNAME"]),
                                     f"{name}, position {position} of {n}: {who}")
                    self.check_position(calendars[0].walk("VEVENT"), record, position, who)
            self.assertIsNone(next(files, None))

    def test_each_position_gets_exactly_its_days_off(self):
        for variant, options in [("--five", ()), ("--four", ()), ("--five", ("--best", "--max-work-days", "5")),
                                 ("--four", ("--max-work-days", "4"))]:
            with self.subTest(variant=variant, options=options):
                stream = self.check_variant(variant, *options)
                again = run(variant, "--rotation", *options, "--format", "ics", "--start", START).stdout
                self.assertEqual(stream, again, "the same input gave another stream")

    def test_lines_are_crlf_folded_and_free_of_control_bytes(self):
        stream = run("--five", "--rotation", "--format", "ics", "--start", START).stdout
        self.assertTrue(stream.endswith(b"\r\n"))
        physical = stream[:-2].split(b"\r\n")
        folded = 0
        for line in physical:
            self.assertLessEqual(len(line), 75, line)
            self.assertNotIn(b"\r", line)
            self.assertNotIn(b"\n", line)
            self.assertFalse(any(b < 0x20 or b == 0x7F for b in line), line)
            line.decode("utf-8")  # a fold never splits a character
            folded += line.startswith(b" ")
        self.assertGreater(folded, 0, "the long label was not folded")
        self.assertTrue(b"SUMMARY:Day off: Depot A\\, B\\; C\\\\ D\\, position 1 of " in stream,
                        "the label's specials are not escaped")

    def test_the_first_week_is_the_monday_on_or_after_the_start(self):
        for start, monday in [("2027-01-11", datetime.date(2027, 1, 11)),
                              ("2027-01-17", datetime.date(2027, 1, 18)),
                              ("2028-02-29", datetime.date(2028, 3, 6))]:
            out = run("--five", "--rotation", "--format", "ics", "--start", start, data="6 6 6 6 6 6 6\n")
            events = icalendar.Calendar.from_ical(out.stdout.decode()).walk("VEVENT")
            first = min(e.decoded("DTSTART") for e in events)
            self.assertGreaterEqual(first, monday, start)
            self.assertLess(first, monday + datetime.timedelta(days=7), start)

    def test_command_lines_that_cannot_be_followed(self):
        for args, message in [
            (["--five", "--rotation", "--format", "ics"], "--format ics needs --start"),
            (["--five", "--format", "ics", "--start", START], "--format ics goes with --rotation"),
            (["--five", "--rotation", "--start", START], "--start goes with --format html, ics or dates"),
            (["--five", "--rotation", "--format", "ics", "--start", "2027-02-30"], "--start takes a date"),
            (["--five", "--rotation", "--format", "ics", "--start", "27-01-06"], "--start takes a date"),
            (["--five", "--rotation", "--format", "ics", "--start", "2027-1-6"], "--start takes a date"),
            (["--five", "--rotation", "--format", "ics", "--start"], "--start needs a date"),
        ]:
            with self.subTest(args=args):
                out = run(*args)
                self.assertEqual(out.returncode, 2, out.stderr)
                self.assertIn(message, out.stderr.decode())
                self.assertEqual(out.stdout, b"")


if __name__ == "__main__":
    unittest.main(argv=sys.argv[:1], verbosity=2)
