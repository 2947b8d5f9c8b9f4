"""End-to-end runs of rotaplan4 and rotaplan5 on a real terminal (tmux, 80 x 25).

Usage: e2e_programs.py CASE (or --list for the cases), with ROTAPLAN4 and ROTAPLAN5 naming the programs.
"""

import os
import subprocess
import sys

from tmux_pane import Pane

BLOCK = "\u2588"
# Where each day's entry field starts, Monday to Sunday.
PLACES = [(5, 7), (6, 7), (7, 7), (8, 7), (5, 18), (6, 18), (7, 18)]
RESULTS_PROMPT = "  Press R to run again, P to print, or any other key to return to system"
ERROR_PROMPT = "  Press R to run again or any other key to return to system"

# The frame rows, as the entry screen draws them.
FRAME = {
    2: "\u2554" + "\u2550" * 22 + "\u2566" + "\u2550" * 38 + "\u2566" + "\u2550" * 16 + "\u2557",
    9: "\u2560" + "\u2550" * 22 + "\u256c" + "\u2550" * 38 + "\u256c" + "\u2550" * 16 + "\u2563",
    14: "\u2560" + "\u2550" * 22 + "\u2569" + "\u2550" * 38 + "\u2569" + "\u2550" * 16 + "\u2563",
    19: "\u255a" + "\u2550" * 78 + "\u255d",
}
# Terminal colour numbers (ANSI order) of the screen colours used below.
BLACK, RED, MAGENTA, BRIGHT_GREEN, BRIGHT_YELLOW, BRIGHT_WHITE = 0, 1, 5, 10, 11, 15


def program(days):
    return os.environ[f"ROTAPLAN{days}"]


def wait_field(p, day):
    row, col = PLACES[day]
    p.wait_for(lambda: p.row(row)[col - 1] == BLOCK, f"the entry field of day {day + 1}")


def type_days(p, values):
    """Types each value and Enter, waiting for each field to be active first."""
    for day, value in enumerate(values):
        wait_field(p, day)
        p.type(str(value))
        p.keys("Enter")


def expect(condition, message):
    if not condition:
        raise AssertionError(message)


def expect_row(p, row, col, text):
    shown = p.row(row)[col - 1:col - 1 + len(text)]
    expect(shown == text, f"row {row}, column {col}: expected {text!r}, shown {shown!r}\n"
           + p.text())


def start(p, days):
    pid = p.start(program(days))
    p.wait_text("Enter runs per:", row=3)
    return pid


def typed_week_shows_the_results():
    with Pane() as p:
        start(p, 4)
        type_days(p, [6] * 7)
        p.wait_text(RESULTS_PROMPT, row=20)
        for row, text in FRAME.items():
            expect_row(p, row, 1, text)
        expect_row(p, 1, 1, "  Restwise For 4-Day Weeks \u25a0 Version 1.0")
        expect_row(p, 5, 1, "\u2551 Mo: 6      Fr: 6     \u2551")
        expect_row(p, 8, 1, "\u2551 Th: 6 ")
        for pattern in ["Mo/Tu/We", "Mo/Tu/Th", "Mo/We/Th", "Tu/We/Th", "Fr/Sa/Su"]:
            expect(pattern in p.text(), f"pattern {pattern} missing\n" + p.text())
        expect("per week: 42" in p.row(11), p.text())
        expect("Total 4-day runs: 10" in p.row(10), p.text())
        expect("2-1 split days off: 2 ( 20 %)" in p.text(), p.text())
        extras = [p.row(r)[64:78].strip() for r in range(5, 9)]
        expect(extras[:2] == ["Tu: 1", "We: 1"], f"extras {extras}")

        # Colours: title bar black on magenta, frame bright white, notice
        # yellow, labels light green, prompt bar black on red.
        title, frame, label, notice, prompt = (p.cells(1)[3], p.cells(2)[0], p.cells(5)[2],
                                               p.cells(15)[10], p.cells(20)[3])
        expect((title.fg, title.bg) == (BLACK, MAGENTA), f"title {title}")
        expect(frame.fg == BRIGHT_WHITE, f"frame {frame}")
        expect(label.fg == BRIGHT_GREEN, f"label {label}")
        expect(notice.fg == BRIGHT_YELLOW, f"notice {notice}")
        expect((prompt.fg, prompt.bg) == (BLACK, RED), f"prompt {prompt}")


def rotaplan5_shows_its_results():
    with Pane() as p:
        start(p, 5)
        expect_row(p, 1, 1, "  Restwise For 5-Day Weeks \u25a0 Version 1.0")
        type_days(p, [5] * 7)
        p.wait_text(RESULTS_PROMPT, row=20)
        expect("Total 5-day runs: 7" in p.row(10), p.text())
        expect("per week: 35" in p.row(11), p.text())
        expect("extras: 0" in p.row(11), p.text())


def run_again_gives_an_empty_entry_screen():
    with Pane() as p:
        start(p, 4)
        type_days(p, [6] * 7)
        p.wait_text(RESULTS_PROMPT, row=20)
        p.type("r")
        wait_field(p, 0)
        expect_row(p, 5, 1, "\u2551 Mo: " + BLOCK + " " * 6 + "Fr:" + " " * 7 + "\u2551" + " " * 38 + "\u2551")
        for row in [3, 4, 6, 7, 8, 10, 11, 12, 13]:
            inner = p.row(row)[24:62] + p.row(row)[63:79]
            expect(inner.strip() == "", f"row {row} not empty: {inner!r}\n" + p.text())
        expect(p.row(20).strip() == "", "row 20 not blank\n" + p.text())
        type_days(p, [1, 2, 3, 4, 5, 6, 7])
        p.wait_text(RESULTS_PROMPT, row=20)
        expect("per week: 28" in p.row(11), p.text())


def overflow_then_p_ends_the_program():
    with Pane() as p:
        start(p, 4)
        type_days(p, [9999] * 3)
        p.wait_text(ERROR_PROMPT, row=20)
        expect("Overflow" in p.text(), "no overflow message\n" + p.text())
        before = p.lines()[:19]
        p.type("P")
        expect(p.wait_exit() == 0, f"status {p.status()}")
        # The last screen stays in rows 1 to 19, row 20 holds the shell's
        # prompt at column 1, and the terminal echoes again.
        p.wait_text(Pane.PROMPT, row=20)
        expect(p.lines()[:19] == before, "rows 1 to 19 changed at the end\n" + p.text())
        expect(p.row(20).rstrip() == Pane.PROMPT.rstrip(), repr(p.row(20)))
        expect(p.cursor() == (20, 1 + len(Pane.PROMPT)), f"cursor at {p.cursor()}")
        p.run("echo echoed-$((6*7))")
        p.wait_text("$ echo echoed-$((6*7))", row=20)
        p.wait_text("echoed-42", row=21)


def ctrl_c_in_the_entry_field_breaks():
    with Pane() as p:
        start(p, 4)
        type_days(p, [6, 6])
        wait_field(p, 2)
        before = p.lines()[:19]
        p.keys("C-c")
        expect(p.wait_exit() == 130, f"status {p.status()}")
        p.wait_text("*Break*")
        expect("*Break*" in p.row(7), p.text())
        # The shell's prompt comes below the frame, which stays whole.
        p.wait_text(Pane.PROMPT, row=20)
        after = p.lines()[:19]
        expect([r for r in range(19) if after[r] != before[r]] == [6], p.text())
        p.run("echo after-break")
        p.wait_text("after-break", row=21)


def ctrl_c_in_the_menu_breaks():
    with Pane() as p:
        start(p, 5)
        type_days(p, [1] * 7)
        p.wait_text(RESULTS_PROMPT, row=20)
        p.keys("C-c")
        expect(p.wait_exit() == 130, f"status {p.status()}")
        # The prompt bar ended the line, so the cursor was at row 21.
        p.wait_text("*Break*", row=21)
        expect(p.row(21).startswith("*Break*"), p.text())
        p.wait_text(Pane.PROMPT, row=22)


def run_without_terminal(args, stdout=subprocess.PIPE):
    return subprocess.run(args, stdin=subprocess.DEVNULL, stdout=stdout,
                          stderr=subprocess.PIPE, text=True, timeout=30)


def help_and_version_need_no_terminal():
    version = os.environ.get("ROTAPLAN_VERSION", "")
    for days in (4, 5):
        name = f"rotaplan{days}"
        result = run_without_terminal([program(days), "--help"])
        expect(result.returncode == 0 and result.stderr == "", f"{name} --help: {result}")
        for text in (f"Usage: {name} [--help | --version]", f"man {name}", "Exit status:",
                     "130 Ctrl-C", "2 bad command line"):
            expect(text in result.stdout, f"{name} --help lacks {text!r}:\n{result.stdout}")
        result = run_without_terminal([program(days), "--version"])
        expect(result.returncode == 0 and result.stdout == f"{name} {version}\n",
               f"{name} --version: {result}")
        for bad in (["-x"], ["--help", "more"], ["--versio"], ["two\nlines\x1b[2J"], [""]):
            result = run_without_terminal([program(days)] + bad)
            expect(result.returncode == 2 and result.stdout == "", f"{name} {bad}: {result}")
            expect(result.stderr.count("\n") == 1 and result.stderr.startswith(f"{name}: ")
                   and "\x1b" not in result.stderr, f"{name} {bad}: {result.stderr!r}")
        with open("/dev/full", "w") as full:
            result = run_without_terminal([program(days), "--help"], stdout=full)
        expect(result.returncode == 1 and "No space left" in result.stderr,
               f"{name} --help > /dev/full: {result}")


CASES = {f.__name__: f for f in [
    help_and_version_need_no_terminal,
    typed_week_shows_the_results, rotaplan5_shows_its_results,
    run_again_gives_an_empty_entry_screen, overflow_then_p_ends_the_program,
    ctrl_c_in_the_entry_field_breaks, ctrl_c_in_the_menu_breaks,
]}

if __name__ == "__main__":
    if sys.argv[1:] == ["--list"]:  # the build asks for the cases
        print("\n".join(CASES))
        sys.exit(0)
    if len(sys.argv) != 2 or sys.argv[1] not in CASES:
        sys.exit(f"usage: {sys.argv[0]} --list | {'|'.join(CASES)}")
    CASES[sys.argv[1]]()
    print("ok")
