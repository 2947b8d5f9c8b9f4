"""End-to-end printing of the report by a copy of rotaplan4 whose printer is a
path in the build tree (PRINTER), on a real terminal (tmux, 80 x 25).

Usage: e2e_printer.py CASE (or --list for the cases), with ROTAPLAN4_E2E and PRINTER set.
"""

import os
import sys

from e2e_programs import RESULTS_PROMPT, expect, type_days
from tmux_pane import Pane

PRINTER = os.environ.get("PRINTER", "")
FAULT_MESSAGE = "  Printer error.  Reset printer, then press any key to continue."
PAGE_LINES = 59


def read(path):
    with open(path, "rb") as f:
        return f.read()


def page_done(path, pages=1):
    return os.path.exists(path) and read(path).count(b"\f\r\n") >= pages


def set_printer(target):
    """Points the printer path at a file or device; None switches it off."""
    os.makedirs(os.path.dirname(PRINTER), exist_ok=True)
    if os.path.lexists(PRINTER):
        os.remove(PRINTER)
    if target is not None:
        os.symlink(target, PRINTER)


def results(p):
    p.start(os.environ["ROTAPLAN4_E2E"])
    p.wait_text("Enter runs per:", row=3)
    type_days(p, [6] * 7)
    p.wait_text(RESULTS_PROMPT, row=20)


def p_prints_the_page():
    with Pane() as p:
        page = os.path.join(p.dir, "page")
        open(page, "wb").close()
        set_printer(page)
        results(p)
        p.type("P")
        p.wait_for(lambda: page_done(page), "the printed page")
        data = read(page)
        lines = data.split(b"\r\n")
        expect(lines[-1] == b"" and len(lines) - 1 == PAGE_LINES, f"{len(lines) - 1} lines")
        expect(b"\n" not in data.replace(b"\r\n", b""), "a line end without CR")
        expect(any(b"42" in line for line in lines), "no weekly total on the page")
        p.wait_text(RESULTS_PROMPT, row=20)
        p.type("p")  # again: a second copy of the same page
        p.wait_for(lambda: page_done(page, 2), "the second page")
        expect(read(page) == data * 2, "the second page differs")
        p.type("x")
        expect(p.wait_exit() == 0, f"status {p.status()}")
        set_printer(None)


# A printer switched off, then one that fails every write: each time the
# message shows on row 20, and once the printer is good a key completes the page.
def a_failing_printer_recovers_with_a_key():
    with Pane() as p:
        good = os.path.join(p.dir, "good")
        open(good, "wb").close()
        set_printer(good)
        results(p)
        p.type("P")
        p.wait_for(lambda: page_done(good), "the page on a good printer")
        reference = read(good)
        p.wait_text(RESULTS_PROMPT, row=20)
        for failing in [None, "/dev/full"]:
            page = os.path.join(p.dir, f"page-after-{'off' if failing is None else 'full'}")
            open(page, "wb").close()
            set_printer(failing)
            p.type("P")
            p.wait_text(FAULT_MESSAGE, row=20)
            expect(p.row(20) == FAULT_MESSAGE.ljust(80), repr(p.row(20)))
            cell = p.cells(20)[5]
            expect(cell.bg == 1, f"message colours {cell}")
            p.type(" ")  # still failing: the message comes back
            p.wait_text(FAULT_MESSAGE, row=20)
            set_printer(page)
            p.type(" ")
            p.wait_for(lambda: page_done(page), "the page after the printer was reset")
            expect(read(page) == reference, f"page after {failing} differs")
            p.wait_text(RESULTS_PROMPT, row=20)
        p.type("x")
        expect(p.wait_exit() == 0, f"status {p.status()}")
        set_printer(None)


CASES = {f.__name__: f for f in [p_prints_the_page, a_failing_printer_recovers_with_a_key]}

if __name__ == "__main__":
    if sys.argv[1:] == ["--list"]:  # the build asks for the cases
        print("\n".join(CASES))
        sys.exit(0)
    if len(sys.argv) != 2 or sys.argv[1] not in CASES:
        sys.exit(f"usage: {sys.argv[0]} --list | {'|'.join(CASES)}")
    CASES[sys.argv[1]]()
    print("ok")
