"""The terminal backend on a real terminal (tmux): keys, resize, Ctrl-L,
suspend, hang-up and SIGTERM, a closed terminal, other locales and terminals.

Usage: e2e_terminal.py CASE (or --list for the cases), with ROTAPLAN4 and TERMINAL_DEMO set.
"""

import fcntl
import os
import pty
import select
import shutil
import signal
import struct
import subprocess
import sys
import termios
import time

from e2e_programs import BLOCK, FRAME, PLACES, RESULTS_PROMPT, expect, type_days, wait_field
from tmux_pane import LIMIT, Pane

ROTAPLAN4 = os.environ.get("ROTAPLAN4", "")
DEMO = os.environ.get("TERMINAL_DEMO", "")


def keys_read(p):
    return int(p.row(7)[2:].split(":")[1].split()[0])


def start_demo(p, *args):
    pid = p.start(DEMO, *args)
    p.wait_text("keys read: 0", row=7)
    return pid


def wait_keys(p, count):
    p.wait_for(lambda: keys_read(p) == count, f"{count} keys read")


def screen_with_colours(p, rows=25):
    return [[(c.ch, c.fg, c.bg, c.bold) for c in row] for row in p.capture()[:rows]]


def tty_modes():
    """A program that leaves the terminal as it found it: canonical input with echo."""
    return "stty -a | tr ' ;' '\\n\\n' | grep -x -e icanon -e -icanon -e echo -e -echo | sort | tr '\\n' ' '"


def expect_modes_restored(p):
    p.run(tty_modes() + "; echo :mo''des")
    p.wait_text(" :modes")
    expect("echo icanon :modes" in p.text(), "terminal modes not restored\n" + p.text())


def process_gone(pid):
    try:
        with open(f"/proc/{pid}/stat") as f:
            return f.read().split(") ")[1].split()[0] in ("Z", "X")
    except FileNotFoundError:
        return True


def process_state(pid):
    with open(f"/proc/{pid}/stat") as f:
        return f.read().split(") ")[1].split()[0]


# Each sequence is read as exactly one key: after it, one more key ("z")
# must be the next one counted.
KEYS = [
    (b"\r", "char 13"), (b"\n", "char 13"), (b"\x7f", "char 8"), (b"\x08", "char 8"),
    (b"\x1b", "char 27"), (b"\x1b[A", "ext 72"), (b"\x1b[1;5D", "ext 75"),
    (b"\x1bOP", "ext 59"), (b"\x1b[21~", "ext 68"), (b"\x1b[3~", "ext 83"),
    (b"\x1b[200~", "ext 255"), ("\u00e9".encode(), "char 130"), (b"7", "char 55"),
]


def keys_arrive_whole():
    for reading in ([], ["--poll"]):
        with Pane() as p:
            start_demo(p, *reading)
            count = 0
            for data, shown in KEYS:
                p.send_bytes(data)
                count += 1
                wait_keys(p, count)
                expect(f"last key: {shown} " in p.row(8), f"{data!r}: {p.row(8)!r}")
                p.type("z")
                count += 1
                wait_keys(p, count)
            p.type("q")
            expect(p.wait_exit() == 0, f"status {p.status()}")


def resize_shows_a_notice_then_the_same_screen():
    with Pane() as p:
        p.start(ROTAPLAN4)
        type_days(p, [6, 6])
        wait_field(p, 2)
        p.type("12")
        p.wait_text("12" + BLOCK, row=7)
        before = screen_with_colours(p)
        for cols, rows in [(60, 20), (79, 30), (100, 20)]:
            p.resize(cols, rows)
            p.wait_text("at least 80 x 21")
            p.wait_text(f"(It is {cols} x {rows} now.)")
        p.type("3")  # dropped: typed while the notice hides the field
        p.resize(80, 21)  # large enough: rows 1 to 21 as on 80 x 25
        p.wait_text("12" + BLOCK, row=7)
        expect(screen_with_colours(p, 21) == before[:21], f"80 x 21:\n{p.text()}")
        p.type("3")
        p.wait_text("123" + BLOCK, row=7)
        p.resize(80, 25)
        p.wait_text("123" + BLOCK, row=7)
        after = screen_with_colours(p)
        changed = [row for row in range(25) if after[row] != before[row]]
        expect(changed == [6], f"rows {changed} differ after the resize:\n{p.text()}")
        expect(after[6][:6] == before[6][:6] and after[6][11:] == before[6][11:], p.row(7))
        p.keys("Enter")
        wait_field(p, 3)
        expect(p.row(7)[6:11] == "123  ", repr(p.row(7)))


def a_resize_is_no_key():
    with Pane(cols=60, rows=20) as p:
        p.start(DEMO)
        p.wait_text("at least 80 x 21")  # also at start
        p.resize(80, 25)
        p.wait_text("keys read: 0", row=7)
        for cols, rows in [(81, 26), (80, 25), (70, 25), (120, 40), (80, 25)]:
            p.resize(cols, rows)
            p.wait_for(lambda: p.width() == cols, f"width {cols}")
        p.wait_text("keys read: 0", row=7)
        p.type("x")
        wait_keys(p, 1)
        expect("last key: char 120" in p.row(8), p.row(8))


def ctrl_l_repaints_the_screen():
    with Pane() as p:
        start_demo(p)
        p.type("x")
        wait_keys(p, 1)
        before = screen_with_colours(p)
        tty = p.info("#{pane_tty}")
        fd = os.open(tty, os.O_WRONLY | os.O_NOCTTY)
        os.write(fd, b"\x1b[H\x1b[2Jgarbage\x1b[10;10Hmore garbage")
        os.close(fd)
        p.wait_text("more garbage")
        p.keys("C-l")
        p.wait_text("Terminal check", row=1)
        p.wait_for(lambda: screen_with_colours(p) == before, "the repainted screen")
        p.type("y")
        wait_keys(p, 2)


def ctrl_z_suspends_and_fg_resumes():
    with Pane() as p:
        pid = p.start(ROTAPLAN4)
        type_days(p, [6, 6])
        wait_field(p, 2)
        p.type("12")
        p.wait_text("12" + BLOCK, row=7)
        before = screen_with_colours(p)
        p.keys("C-z")
        p.wait_text("Stopped")
        p.wait_for(lambda: process_state(pid) == "T", "the program to stop")
        expect(p.wait_exit() == 148, f"status {p.status()}")
        expect_modes_restored(p)
        p.run("fg")
        p.wait_for(lambda: screen_with_colours(p) == before, "the screen after fg")
        p.type("3")
        p.keys("Enter")
        wait_field(p, 3)
        expect(p.row(7)[6:11] == "123  ", repr(p.row(7)))
        for day in range(3, 7):
            wait_field(p, day)
            p.type("6")
            p.keys("Enter")
        p.wait_text(RESULTS_PROMPT, row=20)


def hang_up_and_term_end_the_program():
    for sig, status in [(signal.SIGHUP, 129), (signal.SIGTERM, 143), (signal.SIGQUIT, 131)]:
        with Pane() as p:
            pid = p.start(ROTAPLAN4)
            wait_field(p, 0)
            os.kill(pid, sig)
            expect(p.wait_exit() == status, f"{sig.name}: status {p.status()}")
            p.wait_for(lambda: process_gone(pid), "the program to be gone")
            expect_modes_restored(p)
        with Pane() as p:  # also in the menu's blocking wait
            pid = p.start(ROTAPLAN4)
            type_days(p, [1] * 7)
            p.wait_text(RESULTS_PROMPT, row=20)
            os.kill(pid, sig)
            expect(p.wait_exit() == status, f"{sig.name} in the menu: status {p.status()}")


def closing_the_terminal_ends_the_program():
    for waiting in ["entry field", "menu"]:
        with Pane() as p:
            pid = p.start(ROTAPLAN4)
            if waiting == "menu":
                type_days(p, [1] * 7)
                p.wait_text(RESULTS_PROMPT, row=20)
            else:
                wait_field(p, 0)
            p.tmux("kill-pane", "-t", "e2e")
            p.wait_for(lambda: process_gone(pid), f"the program to end ({waiting})")


def no_usable_terminal_is_one_line_on_stderr():
    result = subprocess.run([ROTAPLAN4], stdin=subprocess.DEVNULL, capture_output=True,
                            text=True, timeout=LIMIT)
    expect(result.returncode == 1, f"status {result.returncode}")
    expect(result.stdout == "", repr(result.stdout))
    expect(result.stderr.count("\n") == 1 and "terminal" in result.stderr, repr(result.stderr))
    for term in ["dumb", "no-such-terminal-type"]:
        with Pane() as p:
            err = os.path.join(p.dir, "err")
            p.run(f"TERM={term} {ROTAPLAN4} 2> {err}")
            expect(p.wait_exit() == 1, f"TERM={term}: status {p.status()}")
            with open(err) as f:
                message = f.read()
            expect(message.count("\n") == 1 and term in message, f"TERM={term}: {message!r}")


# Characters a terminal shows for line drawing or plain ASCII.
def plain_or_line_drawing(ch):
    return (" " <= ch <= "~") or ("\u2500" <= ch <= "\u257f") or ch in "\u00b7\u2588\u2592\u25c6"


def a_locale_without_utf8_draws_lines_or_ascii():
    for term in ["tmux-256color", "xterm-r5"]:
        with Pane(lang="C", term=term) as p:
            p.start(ROTAPLAN4)
            p.wait_text("Enter runs per:", row=3)
            block = BLOCK if term == "tmux-256color" else "#"
            p.wait_for(lambda: p.row(5)[6] == block, f"TERM={term}: the block cursor")
            text = p.text()
            bad = sorted({ch for ch in text if ch != "\n" and not plain_or_line_drawing(ch)})
            expect(not bad, f"TERM={term}: characters shown as garbage: {bad}\n{text}")
            expect("Restwise For 4-Day Weeks" in p.row(1), p.row(1))
            row2 = p.row(2)
            expect(row2[0] != " " and len(set(row2[1:23])) == 1 and row2[1] != " ",
                   f"TERM={term}: frame {row2!r}")


def eight_colours_show_bright_as_bold():
    with Pane(term="screen") as p:
        p.start(ROTAPLAN4)
        p.wait_text("Enter runs per:", row=3)
        wait_field(p, 0)
        frame, label, notice, title = p.cells(2)[0], p.cells(3)[2], p.cells(15)[10], p.cells(1)[3]
        expect(frame.fg in (7, None) and frame.bold, f"frame {frame}")
        expect(label.fg == 2 and label.bold, f"label {label}")
        expect(notice.fg == 3 and notice.bold, f"notice {notice}")
        expect(title.bg == 5 and title.fg == 0, f"title {title}")
        expect(FRAME[2] == p.row(2), p.row(2))


def output_within(fd, seconds):
    data = b""
    end = time.monotonic() + seconds
    while (left := end - time.monotonic()) > 0:
        if select.select([fd], [], [], left)[0]:
            data += os.read(fd, 65536)
    return data


def an_idle_program_sends_nothing():
    """On a pseudo-terminal whose output is read byte by byte: once the screen
    is out, a program waiting for a key sends nothing, in the entry field
    (which redraws its field on every turn) and in the menu."""
    pid, fd = pty.fork()
    if pid == 0:
        os.execve(ROTAPLAN4, [ROTAPLAN4], {"TERM": "xterm-256color", "LANG": "C.UTF-8",
                                            "LC_ALL": "C.UTF-8"})
    try:
        fcntl.ioctl(fd, termios.TIOCSWINSZ, struct.pack("HHHH", 25, 80, 0, 0))
        out = b""
        end = time.monotonic() + LIMIT
        while "\u2588".encode() not in out and time.monotonic() < end:
            out += output_within(fd, 0.05)
        expect("\u2588".encode() in out, f"no entry field: {out!r}")
        for typed in [b"", b"1\r2\r3\r4\r5\r6\r7\r"]:
            os.write(fd, typed)
            while output_within(fd, 0.3):  # what the keys changed
                pass
            idle = output_within(fd, 1.0)
            expect(idle == b"", f"sent while waiting after {typed!r}: {idle!r}")
    finally:
        os.kill(pid, signal.SIGTERM)
        os.waitpid(pid, 0)
        os.close(fd)


def an_80_by_24_terminal_shows_what_80_by_25_shows():
    """Rows 1 to 21 alike, in the entry field and with the results and their
    menu; nothing below row 21."""
    screens = []
    for rows in (25, 24):
        with Pane(rows=rows) as p:
            p.start(ROTAPLAN4)
            type_days(p, [6, 6])
            wait_field(p, 2)
            shown = [screen_with_colours(p, 21)]
            for day in range(2, 7):
                wait_field(p, day)
                p.type(str(day))
                p.keys("Enter")
            p.wait_text(RESULTS_PROMPT, row=20)
            shown.append(screen_with_colours(p, 21))
            expect(all(line.strip() == "" for line in p.lines()[21:]),
                   f"rows below 21 written on 80 x {rows}:\n{p.text()}")
            p.type("x")
            expect(p.wait_exit() == 0, f"80 x {rows}: status {p.status()}")
            screens.append(shown)
    expect(screens[0] == screens[1], "80 x 24 shows other rows than 80 x 25")


def stopped_from_outside_the_modes_are_set_again():
    """SIGSTOP, SIGTTIN or SIGTTOU from another process, then fg: the shell has
    put its own modes on the terminal meanwhile; the program sets its own
    again, so a digit reaches the field without Enter and is not echoed."""
    for sig in (signal.SIGSTOP, signal.SIGTTIN, signal.SIGTTOU):
        with Pane() as p:
            pid = p.start(ROTAPLAN4)
            type_days(p, [6])
            wait_field(p, 1)
            before = screen_with_colours(p)
            os.kill(pid, sig)
            p.wait_for(lambda: process_state(pid) == "T", f"{sig.name}: the program to stop")
            p.wait_text("Stopped")
            expect_modes_restored(p)
            p.run("fg")
            p.wait_for(lambda: screen_with_colours(p) == before, f"{sig.name}: the screen after fg")
            p.type("7")
            p.wait_text("7" + BLOCK, row=6, limit=5)
            p.keys("Enter")
            wait_field(p, 2)
            expect(p.row(6)[6:11] == "7    ", f"{sig.name}: {p.row(6)!r}")


class PtyProgram:
    """A program on a pseudo-terminal of its own whose output is read all the
    time, so that it never waits on the terminal."""

    def __init__(self, program, cols=80, rows=25, env=None):
        self.pid, self.fd = pty.fork()
        if self.pid == 0:
            os.execve(program, [program], {"TERM": "xterm-256color", "LANG": "C.UTF-8",
                                           "LC_ALL": "C.UTF-8", **{k: v for k, v in os.environ.items()
                                                                    if k.endswith("SAN_OPTIONS")},
                                           **(env or {})})
        self.resize(cols, rows)
        self.out = b""
        self.status = None

    def resize(self, cols, rows):
        fcntl.ioctl(self.fd, termios.TIOCSWINSZ, struct.pack("HHHH", rows, cols, 0, 0))

    def drain(self, seconds=0.0):
        """Reads what came, waiting up to `seconds` for more; true if anything came."""
        got = False
        end = time.monotonic() + seconds
        while True:
            left = max(0.0, end - time.monotonic())
            if not select.select([self.fd], [], [], left)[0]:
                return got
            try:
                data = os.read(self.fd, 65536)
            except OSError:
                return got
            if not data:
                return got
            self.out += data
            got = True

    def send(self, data):
        while data:
            self.drain()
            if self.ended():
                return
            if select.select([], [self.fd], [], 0.1)[1]:
                data = data[os.write(self.fd, data[:64]):]

    def ended(self):
        if self.status is None:
            pid, status = os.waitpid(self.pid, os.WNOHANG)
            if pid == self.pid:
                self.status = status
        return self.status is not None

    def cpu_ticks(self):
        with open(f"/proc/{self.pid}/stat") as f:
            fields = f.read().split(") ")[1].split()
        return int(fields[11]) + int(fields[12])

    def close(self):
        if not self.ended():
            os.kill(self.pid, signal.SIGKILL)
            os.waitpid(self.pid, 0)
        os.close(self.fd)


def idle_cpu_ticks(program, seconds):
    """CPU ticks (1/100 s) the program uses in `seconds` of waiting, once what
    came before is out; None if it ended meanwhile."""
    while program.drain(0.1):
        pass
    if program.ended():
        return None
    start = program.cpu_ticks()
    program.drain(seconds)
    if program.ended():
        return None
    return program.cpu_ticks() - start


# Random keys for the soak: mostly what a planner types, some of everything
# else a terminal sends.
SOAK_KEYS = [b"0", b"1", b"5", b"9", b"12", b"9999", b"\r", b"\r", b"\x7f", b"\x08", b"r", b"R",
             b"x", b" ", b"\t", b"\x1b", b"\x1b[A", b"\x1b[1;5D", b"\x1bOP", b"\x1b[21~",
             b"\x1b[200~", b"\x1b]11;rgb:0/0/0\x07", "\u00e9".encode(), b"\x1b\xc3\xa9", b"\x0c",
             b"\x00", b"\x80", b"\xe2\x82\xac", b"p", b"P"]
SOAK_SIZES = [(80, 25), (80, 24), (80, 21), (79, 25), (80, 20), (132, 43), (40, 10), (200, 60)]
LARGE_SIZES = [size for size in SOAK_SIZES if size[0] >= 80 and size[1] >= 21]
SMALL_SIZES = [size for size in SOAK_SIZES if size not in LARGE_SIZES]
# Keys that would act if they reached the screen under the notice: print,
# run again, end, a digit, Enter, Backspace.
NOTICE_KEYS = [b"P", b"p", b"R", b"x", b"q", b"7", b"12", b"\r", b"\x7f", b"\x1b[A", b" ", b"\x0c"]


TITLE = "Restwise For 4-Day Weeks".encode()
NOTICE = b"at least 80 x 21"
CLEAR = b"\x1b[H\x1b[2J"  # how a repaint begins


def settled(program, marker=None):
    """What the program sends until it has been quiet for a while, from the
    last repaint on; None when `marker` did not come (the program ended, or
    it took longer than the limit)."""
    program.out = b""
    end = time.monotonic() + LIMIT
    while marker is not None and marker not in program.out and not program.ended() \
            and time.monotonic() < end:
        program.drain(0.05)
    while program.drain(0.1):
        pass
    if marker is not None and marker not in program.out:
        return None
    return program.out[program.out.rfind(CLEAR):] if CLEAR in program.out else program.out


def nothing_acts_under_the_notice(program, rng, page, size, label):
    """Keys typed while the notice covers the screen print nothing, end
    nothing and change nothing: once the terminal has its size again the
    repainted screen is byte for byte the one Ctrl-L painted before."""
    settled(program)
    program.send(b"\x0c")
    before = settled(program, TITLE)
    if before is None:  # no repaint: the program had left the screen, it is ending
        end = time.monotonic() + LIMIT
        while not program.ended() and time.monotonic() < end:
            program.drain(0.05)
        expect(program.ended(), f"{label}: the program neither repaints nor ends")
        return
    printed = os.path.getsize(page)
    program.resize(*rng.choice(SMALL_SIZES))
    expect(settled(program, NOTICE) is not None, f"{label}: no notice")
    program.send(b"".join(rng.choice(NOTICE_KEYS) for _ in range(rng.randint(3, 12))))
    settled(program)
    program.resize(*size)
    after = settled(program, TITLE)
    expect(not program.ended(), f"{label}: a key under the notice ended the program")
    expect(os.path.getsize(page) == printed, f"{label}: a key under the notice printed")
    expect(after == before, f"{label}: the screen changed under the notice:\n{before!r}\n{after!r}")


def a_soak_of_random_keys_and_resizes_ends_cleanly():
    """A few thousand seeded random keys and resizes, over as many runs as
    they take: every run ends with status 0 and the terminal's modes as they
    were, no run uses CPU while it waits, and no key acts while the notice
    covers the screen."""
    import random
    import tempfile
    rng = random.Random(20261222)
    keys_left = 2000
    runs = 0
    checks = 0
    folder = tempfile.mkdtemp(prefix="soak-")
    page = os.path.join(folder, "page")
    open(page, "wb").close()
    try:
        while keys_left > 0:
            program = PtyProgram(ROTAPLAN4, env={"ROTAPLAN_PRINTER": page})
            try:
                modes_before = termios.tcgetattr(program.fd)
                program.drain(0.3)
                bursts = 0
                size = (80, 25)
                while keys_left > 0 and not program.ended():
                    keys = [rng.choice(SOAK_KEYS) for _ in range(rng.randint(1, 8))]
                    keys_left -= len(keys)
                    program.send(b"".join(keys))
                    if rng.random() < 0.2:
                        size = rng.choice(SOAK_SIZES)
                        program.resize(*size)
                    program.drain(0.005)
                    bursts += 1
                    if bursts % 60 == 0:
                        ticks = idle_cpu_ticks(program, 0.25)
                        expect(ticks is None or ticks <= 3, f"run {runs}: {ticks} ticks while waiting")
                    if bursts % 30 == 0 and not program.ended():
                        if size not in LARGE_SIZES:
                            size = rng.choice(LARGE_SIZES)
                            program.resize(*size)
                        nothing_acts_under_the_notice(program, rng, page, size,
                                                      f"run {runs}, burst {bursts}")
                        checks += 1
                program.resize(80, 25)
                # The rest of the week, then the menu ends. One Enter at a time:
                # each field throws away what was typed before it started.
                for _ in range(20):
                    if program.ended():
                        break
                    program.send(b"\r")
                    while program.drain(0.1):
                        pass
                end = time.monotonic() + LIMIT
                while not program.ended() and time.monotonic() < end:
                    program.drain(0.05)
                expect(program.ended(), f"run {runs} did not end; it sent at last "
                       f"{program.out[-600:]!r}")
                expect(os.WIFEXITED(program.status) and os.WEXITSTATUS(program.status) == 0,
                       f"run {runs}: status {program.status}")
                expect(termios.tcgetattr(program.fd)[3] == modes_before[3],
                       f"run {runs}: modes not restored")
            finally:
                program.close()
            runs += 1
    finally:
        shutil.rmtree(folder, ignore_errors=True)
    expect(checks >= 5, f"only {checks} checks under the notice")
    print(f"{runs} runs, {checks} checks under the notice")


CASES = {f.__name__: f for f in [
    an_80_by_24_terminal_shows_what_80_by_25_shows, stopped_from_outside_the_modes_are_set_again,
    a_soak_of_random_keys_and_resizes_ends_cleanly,
    an_idle_program_sends_nothing,
    keys_arrive_whole, resize_shows_a_notice_then_the_same_screen, a_resize_is_no_key,
    ctrl_l_repaints_the_screen, ctrl_z_suspends_and_fg_resumes,
    hang_up_and_term_end_the_program, closing_the_terminal_ends_the_program,
    no_usable_terminal_is_one_line_on_stderr, a_locale_without_utf8_draws_lines_or_ascii,
    eight_colours_show_bright_as_bold,
]}

if __name__ == "__main__":
    if sys.argv[1:] == ["--list"]:  # the build asks for the cases
        print("\n".join(CASES))
        sys.exit(0)
    if len(sys.argv) != 2 or sys.argv[1] not in CASES:
        sys.exit(f"usage: {sys.argv[0]} --list | {'|'.join(CASES)}")
    CASES[sys.argv[1]]()
    print("ok")
