"""End-to-end printing of the report on a real terminal (tmux, 80 x 25): by a
copy of rotaplan4 whose built-in printer is a path in the build tree (PRINTER),
and by rotaplan4 itself to a queue of a print spooler of the test's own, chosen
with ROTAPLAN_PRINTER.

Usage: e2e_printer.py CASE (or --list for the cases), with ROTAPLAN4, ROTAPLAN4_E2E
and PRINTER set. A spooler case exits with 77 (skipped) where the spooler is not installed.
"""

import os
import sys

import private_spooler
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


def results(p, program="ROTAPLAN4_E2E", env=""):
    p.start(os.environ[program], env=env)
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


def spooler():
    reason = private_spooler.unavailable()
    if reason:
        print(f"skipped: {reason}")
        sys.exit(77)
    return private_spooler.PrivateSpooler()


def spooler_env(s, queue):
    return f"CUPS_SERVER={s.server} ROTAPLAN_PRINTER=cups:{queue}"


# The page reaches the queue as one job, byte for byte the page a device gets.
def a_spooler_queue_gets_the_page():
    with spooler() as s, Pane() as p:
        s.add_queue("office")
        device = os.path.join(p.dir, "device")
        open(device, "wb").close()
        results(p, "ROTAPLAN4", spooler_env(s, "office"))
        p.type("P")
        p.wait_for(lambda: len(s.jobs("office")) == 1 and s.idle("office"), "the job")
        p.wait_text(RESULTS_PROMPT, row=20)
        p.type("x")
        expect(p.wait_exit() == 0, f"status {p.status()}")

        # The same week on a device: the same bytes.
        results(p, "ROTAPLAN4", f"ROTAPLAN_PRINTER={device}")
        p.type("P")
        p.wait_for(lambda: page_done(device), "the page on the device")
        p.type("x")
        expect(p.wait_exit() == 0, f"status {p.status()}")
        expect(s.jobs("office") == [read(device)], "the job differs from the page")
        expect(len(read(device).split(b"\r\n")) - 1 == PAGE_LINES, "not one page")


# A queue that does not exist: the message on row 20, the reason on row 21;
# once the queue is there one key prints the whole page, once, and row 21 is
# blank again.
def a_missing_queue_recovers_with_a_key():
    with spooler() as s, Pane() as p:
        results(p, "ROTAPLAN4", spooler_env(s, "annex"))
        p.type("P")
        p.wait_text(FAULT_MESSAGE, row=20)
        reason = p.row(21)
        expect(reason.startswith("  printer cups:annex: ") and "does not exist" in reason,
               repr(reason))
        expect(p.row(19).startswith("╚"), "row 19 changed")
        s.add_queue("annex")
        p.type(" ")
        p.wait_text(RESULTS_PROMPT, row=20)
        p.wait_for(lambda: len(s.jobs("annex")) >= 1 and s.idle("annex"), "the job")
        expect(len(s.jobs("annex")) == 1, f"{len(s.jobs('annex'))} jobs")
        expect(len(s.jobs("annex")[0].split(b"\r\n")) - 1 == PAGE_LINES, "not the whole page")
        expect(p.row(21).strip() == "", repr(p.row(21)))
        p.type("x")
        expect(p.wait_exit() == 0, f"status {p.status()}")


# A path of 300 characters under a deep folder: the name is shortened, so
# that row 21 holds the whole reason; bytes that are no ASCII show as '?'.
def a_long_printer_name_keeps_the_whole_reason_on_row_21():
    with Pane() as p:
        path = "/nonexistent/planning"
        while len(path) < 290:
            path += "/depot"
        path += "/b\u00fcro/lp0"
        results(p, "ROTAPLAN4", f"ROTAPLAN_PRINTER={path}")
        p.type("P")
        p.wait_text(FAULT_MESSAGE, row=20)
        reason = p.row(21)
        expect(reason.startswith("  printer /nonex") and "..." in reason, repr(reason))
        expect(reason.endswith("/b??ro/lp0 not reachable: No such file or directory"),
               repr(reason))
        p.keys("C-c")
        expect(p.wait_exit() == 130, f"status {p.status()}")


# No print server where CUPS_SERVER points: row 21 says so, whole, with the
# queue's name.
def an_absent_print_server_is_named_on_row_21():
    with spooler() as s, Pane() as p:
        s.stop()
        results(p, "ROTAPLAN4", spooler_env(s, "office"))
        p.type("P")
        p.wait_text(FAULT_MESSAGE, row=20)
        reason = f"  printer cups:office: no print server at {s.server} (is CUPS running?)"
        p.wait_text(reason, row=21)
        expect(p.row(21) == reason.ljust(80), repr(p.row(21)))
        p.keys("C-c")
        expect(p.wait_exit() == 130, f"status {p.status()}")


# Ctrl-C while the printer message waits: the reason goes first, so that
# "*Break*" stands alone on row 21 and the shell's prompt comes below it.
def ctrl_c_at_the_printer_message_leaves_a_clean_row_21():
    with Pane() as p:
        set_printer(None)
        results(p)
        p.type("P")
        p.wait_text(FAULT_MESSAGE, row=20)
        p.wait_text("not reachable", row=21)
        p.keys("C-c")
        expect(p.wait_exit() == 130, f"status {p.status()}")
        p.wait_text(Pane.PROMPT, row=22)
        expect(p.row(21) == "*Break*".ljust(80), repr(p.row(21)))
        expect(p.row(20).startswith(FAULT_MESSAGE), repr(p.row(20)))


CASES = {f.__name__: f for f in [p_prints_the_page, a_failing_printer_recovers_with_a_key,
                                  a_spooler_queue_gets_the_page,
                                  a_missing_queue_recovers_with_a_key,
                                  a_long_printer_name_keeps_the_whole_reason_on_row_21,
                                  an_absent_print_server_is_named_on_row_21,
                                  ctrl_c_at_the_printer_message_leaves_a_clean_row_21]}

if __name__ == "__main__":
    if sys.argv[1:] == ["--list"]:  # the build asks for the cases
        print("\n".join(CASES))
        sys.exit(0)
    if len(sys.argv) != 2 or sys.argv[1] not in CASES:
        sys.exit(f"usage: {sys.argv[0]} --list | {'|'.join(CASES)}")
    CASES[sys.argv[1]]()
    print("ok")
