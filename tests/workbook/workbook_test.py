"""Workbooks as the depots make them, read by rotaplan: written at test time
by openpyxl and by LibreOffice (headless, with a profile of its own in the
test's temporary folder), in German and in English, each read as the same
weeks, labels and sources, its row of totals passed over with a warning, its
numbers stored as floats read as whole numbers, 6.5 refused, and its sheets
chosen by --sheet.

    workbook_test.py ROTAPLAN
"""
import json
import os
import subprocess
import sys
import tempfile
import unittest

ROTAPLAN = sys.argv[1] if len(sys.argv) > 1 else os.environ["ROTAPLAN"]
HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, os.path.join(HERE, "..", "batch", "input", "workbooks"))
import make_workbooks  # noqa: E402


def run(*args):
    done = subprocess.run([ROTAPLAN, "--four", "--format", "json", *args], capture_output=True,
                          text=True, check=False)
    records = [json.loads(line) for line in done.stdout.splitlines()]
    return done.returncode, records, done.stderr


class Workbooks(unittest.TestCase):
    @classmethod
    def setUpClass(cls):
        cls.folder = tempfile.mkdtemp(prefix="rotaplan-workbooks-")
        make_workbooks.depots(cls.folder)
        cls.books = [os.path.join(cls.folder, name)
                     for name in ["openpyxl.xlsx", "libreoffice.ods", "libreoffice.xlsx"]]

    def test_german_sheet_gives_its_weeks_and_passes_over_the_total(self):
        for book in self.books:
            with self.subTest(book=os.path.basename(book)):
                status, records, err = run(book)
                self.assertEqual(status, 0, err)
                self.assertEqual([(r["source"], r["label"], r["days"]) for r in records], [
                    (book + ":Depots:2", "Nord", [6] * 7),
                    (book + ":Depots:3", "Süd", [4, 5, 6, 7, 8, 9, 10]),
                    (book + ":Depots:5", "Ost", [1] * 7),
                    (book + ":Depots:6", "West", [2] * 7)])
                self.assertEqual(err, "rotaplan: %s:Depots:7: warning: a row of totals "
                                      "(labelled \"Summe\"), passed over\n" % book)

    def test_english_sheet_by_name_refuses_a_fraction(self):
        for book in self.books:
            with self.subTest(book=os.path.basename(book)):
                status, records, err = run("--sheet", "English", book)
                self.assertEqual(status, 1)
                self.assertEqual([(r["source"], r["label"]) for r in records],
                                 [(book + ":English:2", "East"), (book + ":English:4", "North")])
                self.assertEqual(err, "rotaplan: %s:English:3: \"6.5\" is not a whole number\n"
                                 % book)

    def test_a_sheet_that_is_not_there_is_said_once(self):
        for book in self.books:
            with self.subTest(book=os.path.basename(book)):
                status, records, err = run("--sheet", "Summen", book)
                self.assertEqual((status, records), (1, []))
                self.assertEqual(err, "rotaplan: %s: the workbook has no sheet \"Summen\"; its "
                                      "sheets: \"Depots\", \"English\"\n" % book)

    def test_a_workbook_is_known_by_its_content(self):
        renamed = os.path.join(self.folder, "depots.csv")
        with open(self.books[1], "rb") as source, open(renamed, "wb") as target:
            target.write(source.read())
        status, records, _ = run(renamed)
        self.assertEqual((status, len(records)), (0, 4))
        with open(self.books[2], "rb") as source:
            piped = subprocess.run([ROTAPLAN, "--four", "--format", "json"], input=source.read(),
                                   capture_output=True, check=False)
        self.assertEqual(piped.returncode, 0, piped.stderr)
        self.assertEqual(json.loads(piped.stdout.splitlines()[0])["source"], "-:Depots:2")


if __name__ == "__main__":
    unittest.main(argv=sys.argv[:1])
