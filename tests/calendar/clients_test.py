"""The calendars of the rotation imported by two common clients, Debian's
khal and calcurse, each with its configuration and data in a folder of its
own: the one calendar of standard output imports whole, and each event
there names its depot, position and operator; each position's file of
--output-dir imports as one calendar that holds exactly the days off of
that position over a year, as the json record's cycle gives them.

    clients_test.py ROTAPLAN
"""
import datetime
import json
import os
import re
import subprocess
import sys
import tempfile
import unittest

ROTAPLAN = sys.argv[1] if len(sys.argv) > 1 else os.environ["ROTAPLAN"]
START = "2027-01-06"  # a Wednesday: the first week is that of Monday 2027-01-11
FIRST_MONDAY = datetime.date(2027, 1, 11)
DAYS = 364
WEEKS = "North depot: 6 6 6 6 6 6 6\nDepot A, B; C: 3 3 3 3 3 0 0\n"
NAMES = "Ann Able\nBob Baker\nNorth depot:\nCleo Cole\nDan; Dale, Jr.\n"


def rotaplan(*args):
    done = subprocess.run([ROTAPLAN, *args], input=WEEKS.encode(), capture_output=True)
    assert done.returncode == 0, done.stderr
    return done.stdout.decode()


def days_off(lines, position):
    """The days off of a position (from 1) in DAYS days from the first Monday."""
    n = len(lines)
    return {FIRST_MONDAY + datetime.timedelta(days=7 * week + d)
            for week in range(DAYS // 7)
            for d, letter in enumerate(lines[(position - 1 + week) % n]) if letter == "O"}


class Clients(unittest.TestCase):
    @classmethod
    def setUpClass(cls):
        cls.work = tempfile.TemporaryDirectory()
        cls.dir = cls.work.name
        cls.names = os.path.join(cls.dir, "names.txt")
        with open(cls.names, "w", encoding="utf-8") as f:
            f.write(NAMES)
        cls.records = [json.loads(line) for line in
                       rotaplan("--five", "--rotation", "--format", "json").splitlines()]
        calendars = os.path.join(cls.dir, "files")
        cls.files = rotaplan("--five", "--rotation", "--format", "ics", "--start", START,
                             "--operators", cls.names, "--output-dir", calendars).splitlines()
        cls.files = [os.path.join(calendars, f) for f in cls.files]
        cls.stream = os.path.join(cls.dir, "all.ics")
        with open(cls.stream, "w", encoding="utf-8", newline="") as f:
            f.write(rotaplan("--five", "--rotation", "--format", "ics", "--start", START,
                             "--operators", cls.names))

    @classmethod
    def tearDownClass(cls):
        cls.work.cleanup()

    def positions(self):
        """(file, record, position, operator) of every position, in order."""
        files = iter(self.files)
        for record in self.records:
            named = (["Cleo Cole", "Dan; Dale, Jr."] if record["label"] == "North depot"
                     else ["Ann Able", "Bob Baker"])
            for position in range(1, len(record["rotation"]["lines"]) + 1):
                who = named[position - 1] if position <= len(named) else "vacant"
                yield next(files), record, position, who

    def title_pattern(self, record, position, who):
        n = len(record["rotation"]["lines"])
        return re.escape(f"Day off: {record['label']}, position {position} of {n} ({who}), line ") + \
            r"\d+ \([A-Za-z/]+\)"

    # ------------------------------------------------------------- khal

    def khal(self, home, *args):
        env = dict(os.environ, HOME=home, XDG_CONFIG_HOME=os.path.join(home, "config"),
                   XDG_DATA_HOME=os.path.join(home, "data"), LC_ALL="C.UTF-8", TZ="UTC")
        done = subprocess.run(["khal", "-c", os.path.join(home, "khal.conf"), *args],
                              capture_output=True, env=env, timeout=120)
        self.assertEqual(done.returncode, 0, done.stderr.decode())
        self.assertNotIn("Traceback", done.stderr.decode())
        return done.stdout.decode()

    def khal_home(self, name, calendars):
        home = os.path.join(self.dir, name)
        os.makedirs(home)
        conf = ["[calendars]"]
        for calendar in calendars:
            path = os.path.join(home, "calendars", calendar)
            os.makedirs(path)
            conf += [f"[[{calendar}]]", f"path = {path}"]
        conf += ["[locale]", "timeformat = %H:%M", "dateformat = %Y-%m-%d",
                 "longdateformat = %Y-%m-%d", "datetimeformat = %Y-%m-%d %H:%M",
                 "longdatetimeformat = %Y-%m-%d %H:%M", "default_timezone = UTC",
                 "local_timezone = UTC", "[sqlite]", f"path = {os.path.join(home, 'khal.db')}"]
        with open(os.path.join(home, "khal.conf"), "w") as f:
            f.write("\n".join(conf) + "\n")
        return home

    def khal_list(self, home, calendar, days):
        out = self.khal(home, "list", "-a", calendar, "--format", "{start-date}|{title}",
                        "--day-format", "", FIRST_MONDAY.isoformat(), f"{days}d")
        return [line.split("|", 1) for line in out.splitlines() if line]

    def test_khal_imports_the_stream_whole_and_names_whose_day_off(self):
        home = self.khal_home("khal-stream", ["all"])
        self.khal(home, "import", "--batch", "-a", "all", self.stream)
        shown = self.khal_list(home, "all", 14)
        expected = sum(len({d for d in days_off(r["rotation"]["lines"], p)
                            if d < FIRST_MONDAY + datetime.timedelta(days=14)})
                       for _, r, p, _ in self.positions())
        self.assertEqual(len(shown), expected)
        for _, record, position, who in self.positions():
            mine = {datetime.date.fromisoformat(d) for d, title in shown
                    if re.fullmatch(self.title_pattern(record, position, who), title)}
            self.assertEqual(mine, {d for d in days_off(record["rotation"]["lines"], position)
                                    if d < FIRST_MONDAY + datetime.timedelta(days=14)})

    def test_khal_imports_each_positions_file_as_its_days_off(self):
        positions = list(self.positions())
        home = self.khal_home("khal-files", [f"p{i}" for i in range(len(positions))])
        for i, (file, record, position, who) in enumerate(positions):
            with self.subTest(file=os.path.basename(file)):
                self.khal(home, "import", "--batch", "-a", f"p{i}", file)
                shown = self.khal_list(home, f"p{i}", DAYS)
                for _, title in shown:
                    self.assertRegex(title, self.title_pattern(record, position, who))
                dates = [datetime.date.fromisoformat(d) for d, _ in shown]
                self.assertEqual(len(dates), len(set(dates)))
                self.assertEqual(set(dates), days_off(record["rotation"]["lines"], position))

    # ------------------------------------------------------------- calcurse

    def calcurse(self, data, *args):
        done = subprocess.run(["calcurse", "-D", data, *args], capture_output=True, timeout=120,
                              env=dict(os.environ, HOME=data, LC_ALL="C.UTF-8", TZ="UTC"))
        self.assertEqual(done.returncode, 0, done.stderr.decode())
        return done.stdout.decode()

    def calcurse_days(self, data):
        """(date, title) of every event in DAYS days from the first Monday."""
        out = self.calcurse(data, "--input-datefmt", "4", "--output-datefmt", "%Y-%m-%d",
                            "-Q", "--filter-type", "event,recur-event", "--from",
                            FIRST_MONDAY.isoformat(), "--days", str(DAYS),
                            "--format-event", "%m\\n", "--format-recur-event", "%m\\n")
        shown, day = [], None
        for line in out.splitlines():
            if re.fullmatch(r"\d{4}-\d{2}-\d{2}:", line):
                day = datetime.date.fromisoformat(line[:-1])
            elif line.strip():
                shown.append((day, line.strip()))
        return shown

    def test_calcurse_imports_each_positions_file_as_its_days_off(self):
        for i, (file, record, position, who) in enumerate(self.positions()):
            with self.subTest(file=os.path.basename(file)):
                data = os.path.join(self.dir, f"calcurse-{i}")
                os.makedirs(data)
                report = self.calcurse(data, "-i", file)
                self.assertIn(f"{len(record['rotation']['lines'])} events", report)
                shown = self.calcurse_days(data)
                for _, title in shown:
                    self.assertRegex(title, self.title_pattern(record, position, who))
                dates = [d for d, _ in shown]
                self.assertEqual(len(dates), len(set(dates)))
                self.assertEqual(set(dates), days_off(record["rotation"]["lines"], position))

    def test_calcurse_merges_the_stream_but_each_event_says_whose(self):
        data = os.path.join(self.dir, "calcurse-stream")
        os.makedirs(data)
        self.calcurse(data, "-i", self.stream)
        shown = self.calcurse_days(data)
        for _, record, position, who in self.positions():
            mine = {d for d, title in shown
                    if re.fullmatch(self.title_pattern(record, position, who), title)}
            self.assertEqual(mine, days_off(record["rotation"]["lines"], position))
        self.assertEqual(len(shown), sum(len(days_off(r["rotation"]["lines"], p))
                                         for _, r, p, _ in self.positions()))


if __name__ == "__main__":
    unittest.main(argv=sys.argv[:1], verbosity=2)
