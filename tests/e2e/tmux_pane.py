"""A private tmux server with one pane, for driving programs on a real terminal.

Every wait polls the pane until what is expected appears, with a generous
overall limit; nothing relies on a fixed sleep alone.
"""

import os
import re
import shutil
import subprocess
import tempfile
import time

LIMIT = 30.0  # seconds an expected screen may take at most
STEP = 0.02

SGR = re.compile(r"\x1b\[([0-9;:]*)m|([\x0e\x0f])")
# What the terminal's line-drawing characters show as (tmux marks them with
# shift out and shift in in its captures).
LINE_DRAWING = dict(zip("jklmnqtuvwx0a~`fgyz{|},+.-h",
                        "\u2518\u2510\u250c\u2514\u253c\u2500\u251c\u2524\u2534\u252c\u2502"
                        "\u2588\u2592\u00b7\u25c6\u00b0\u00b1\u2264\u2265\u03c0\u2260\u00a3"
                        "\u2190\u2192\u2193\u2191\u2592"))


class Cell:
    __slots__ = ("ch", "fg", "bg", "bold")

    def __init__(self, ch, fg, bg, bold):
        self.ch, self.fg, self.bg, self.bold = ch, fg, bg, bold

    def __repr__(self):
        return f"Cell({self.ch!r}, fg={self.fg}, bg={self.bg}, bold={self.bold})"


def parse_cells(lines):
    """The cells of the lines of `capture-pane -e`: characters and their colours.

    tmux writes only the changes of colour, carried from line to line. Colours
    are the terminal's numbers 0..15, or None for the default."""
    rows = []
    fg = bg = None
    bold = False
    drawing = False

    def add(cells, text):
        for ch in text:
            cells.append(Cell(LINE_DRAWING.get(ch, ch) if drawing else ch, fg, bg, bold))

    for line in lines:
        cells = []
        pos = 0
        for m in SGR.finditer(line):
            add(cells, line[pos:m.start()])
            pos = m.end()
            if m.group(2):
                drawing = m.group(2) == "\x0e"
                continue
            params = [int(p) if p else 0 for p in re.split("[;:]", m.group(1))] or [0]
            i = 0
            while i < len(params):
                p = params[i]
                if p == 0:
                    fg = bg = None
                    bold = False
                elif p == 1:
                    bold = True
                elif p == 22:
                    bold = False
                elif 30 <= p <= 37:
                    fg = p - 30
                elif 90 <= p <= 97:
                    fg = p - 90 + 8
                elif p == 39:
                    fg = None
                elif 40 <= p <= 47:
                    bg = p - 40
                elif 100 <= p <= 107:
                    bg = p - 100 + 8
                elif p == 49:
                    bg = None
                elif p in (38, 48) and i + 2 < len(params) and params[i + 1] == 5:
                    if p == 38:
                        fg = params[i + 2]
                    else:
                        bg = params[i + 2]
                    i += 2
                i += 1
        add(cells, line[pos:])
        rows.append(cells)
    return rows


class Pane:
    """A tmux server of its own with one pane of the given size, running an
    interactive bash with the prompt "$ ". After every command the shell
    records its exit status in a file, so a test can wait for a program to
    end and read its status without anything printed on the screen."""

    PROMPT = "$ "

    def __init__(self, cols=80, rows=25, term="tmux-256color", lang="C.UTF-8"):
        self.dir = tempfile.mkdtemp(prefix="e2e-")
        self.socket = os.path.join(self.dir, "tmux.sock")
        self.status_file = os.path.join(self.dir, "status")
        path = os.environ.get("PATH", "/usr/bin:/bin")
        shell_env = {
            "PATH": path, "HOME": self.dir, "TERM": term, "LANG": lang, "LC_ALL": lang,
            "PS1": self.PROMPT, "PROMPT_COMMAND": f"echo $? >| {self.status_file}",
            "HISTFILE": "", "E2E_DIR": self.dir,
        }
        command = "exec env -i " + " ".join(
            f"{k}='{v}'" for k, v in shell_env.items()) + " bash --norc --noprofile -i"
        server_env = {"PATH": path, "HOME": self.dir, "TERM": "xterm",
                      "LANG": "C.UTF-8", "LC_ALL": "C.UTF-8"}
        subprocess.run(
            ["tmux", "-S", self.socket, "-f", "/dev/null", "new-session", "-d", "-s", "e2e",
             "-x", str(cols), "-y", str(rows), command],
            check=True, env=server_env, cwd=self.dir)
        self.tmux("set-option", "-g", "history-limit", "0")
        self.wait_for(lambda: os.path.exists(self.status_file), "the shell's first prompt")

    def run(self, command_line):
        """Types a command line into the shell."""
        if os.path.exists(self.status_file):
            os.remove(self.status_file)
        self.type(command_line)
        self.keys("Enter")

    def start(self, program, *args, env=""):
        """Starts a program from the shell, recording its process id."""
        pid_file = os.path.join(self.dir, "pid")
        if os.path.exists(pid_file):
            os.remove(pid_file)
        quoted = " ".join(f"'{a}'" for a in (program, *args))
        self.run(f"{env} bash -c 'echo $$ >| \"$E2E_DIR/pid\"; exec \"$0\" \"$@\"' {quoted}".strip())
        self.wait_for(lambda: os.path.exists(pid_file) and open(pid_file).read().strip(),
                      "the program to start")
        with open(pid_file) as f:
            return int(f.read().strip())

    def status(self):
        """The exit status of the last command, once it has ended; else None."""
        try:
            with open(self.status_file) as f:
                text = f.read().strip()
            return int(text) if text else None
        except FileNotFoundError:
            return None

    def wait_exit(self, limit=LIMIT):
        self.wait_for(lambda: self.status() is not None, "the program to end", limit)
        return self.status()

    def tmux(self, *args, check=True):
        result = subprocess.run(["tmux", "-S", self.socket, *args], capture_output=True,
                                text=True, errors="replace")
        if check and result.returncode != 0:
            raise RuntimeError(f"tmux {' '.join(args)}: {result.stderr.strip()}")
        return result.stdout

    def close(self):
        self.tmux("kill-server", check=False)
        shutil.rmtree(self.dir, ignore_errors=True)

    def __enter__(self):
        return self

    def __exit__(self, *exc):
        self.close()

    # What the pane shows.
    def capture(self):
        """The pane's rows as cells: characters with their colours."""
        return parse_cells(self.tmux("capture-pane", "-p", "-e", "-N", "-t", "e2e").split("\n"))

    def lines(self):
        return ["".join(cell.ch for cell in row) for row in self.capture()]

    def row(self, number):
        """Row `number` (1-based), padded to the pane's width."""
        lines = self.lines()
        text = lines[number - 1] if number - 1 < len(lines) else ""
        return text.ljust(self.width())

    def cells(self, number):
        """The cells of row `number` (1-based), with their colours."""
        return self.capture()[number - 1]

    def text(self):
        return "\n".join(self.lines())

    def info(self, fmt):
        return self.tmux("display-message", "-p", "-t", "e2e", fmt).strip()

    def width(self):
        return int(self.info("#{pane_width}"))

    def cursor(self):
        """Row and column of the cursor, 1-based."""
        x, y = self.info("#{cursor_x},#{cursor_y}").split(",")
        return int(y) + 1, int(x) + 1

    def pid(self):
        return int(self.info("#{pane_pid}"))

    # Typing.
    def type(self, text):
        self.tmux("send-keys", "-t", "e2e", "-l", text)

    def keys(self, *names):
        self.tmux("send-keys", "-t", "e2e", *names)

    def send_bytes(self, data):
        """Raw bytes, as hexadecimal keys, so that tmux passes them unchanged."""
        self.tmux("send-keys", "-t", "e2e", "-H", *[f"{b:02x}" for b in data])

    def resize(self, cols, rows):
        self.tmux("resize-window", "-t", "e2e", "-x", str(cols), "-y", str(rows))

    # Waiting.
    def wait_for(self, predicate, what, limit=LIMIT):
        end = time.monotonic() + limit
        while True:
            try:
                if predicate():
                    return
            except (IndexError, ValueError):
                pass
            if time.monotonic() > end:
                raise AssertionError(f"timed out waiting for {what}; the pane shows:\n"
                                     + self.text())
            time.sleep(STEP)

    def wait_text(self, text, row=None, limit=LIMIT):
        if row is None:
            self.wait_for(lambda: text in self.text(), repr(text), limit)
        else:
            self.wait_for(lambda: text in self.row(row), f"{text!r} on row {row}", limit)

