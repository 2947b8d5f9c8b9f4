#!/usr/bin/env python3
"""Measures the programs on a terminal: a pseudo-terminal of 80 x 25 whose
every output byte is counted.

- CPU used, and how often the program wakes up (its voluntary context
  switches), while it waits in the entry field and in the menu;
- bytes sent to the terminal for one typed digit, one Backspace, and the
  whole results screen (from the Enter of the seventh day to the menu);
- time from the Enter of the seventh day to the menu prompt, for a heavy week;
- time from the start of the program to its first frame (the entry field's
  prompt on the terminal), the least of --starts starts, and the CPU the
  program used until then (user and system, from its /proc/PID/stat).

Usage: measure_terminal.py PROGRAM [--idle SECONDS] [--runs N] [--week a,b,c,d,e,f,g]
                           [--starts N] [--first-frame-only]
"""

import argparse
import fcntl
import os
import pty
import select
import statistics
import struct
import termios
import time

PROMPT = b"Press R to run again"
HEAVY_WEEK4 = [15, 3112, 2253, 1431, 1077, 1775, 1461]


class Terminal:
    def __init__(self, program, term):
        pid, fd = pty.fork()
        if pid == 0:
            env = {"PATH": os.environ.get("PATH", "/usr/bin:/bin"), "TERM": term,
                   "LANG": "C.UTF-8", "LC_ALL": "C.UTF-8", "HOME": os.environ.get("HOME", "/")}
            os.execve(program, [program], env)
        fcntl.ioctl(fd, termios.TIOCSWINSZ, struct.pack("HHHH", 25, 80, 0, 0))
        self.pid, self.fd = pid, fd
        self.out = bytearray()

    def read_for(self, seconds):
        end = time.monotonic() + seconds
        while (left := end - time.monotonic()) > 0:
            ready, _, _ = select.select([self.fd], [], [], left)
            if ready:
                self.out += os.read(self.fd, 65536)

    def read_until(self, marker, start=0, limit=30.0):
        """Reads until `marker` appears after `start`; gives the time it appeared."""
        end = time.monotonic() + limit
        while self.out.find(marker, start) < 0:
            if time.monotonic() > end:
                raise RuntimeError(f"{marker!r} did not appear")
            ready, _, _ = select.select([self.fd], [], [], 0.5)
            if ready:
                self.out += os.read(self.fd, 65536)
        return time.monotonic()

    def settle(self, quiet=0.15):
        """Reads until the program has sent nothing for `quiet` seconds."""
        while True:
            before = len(self.out)
            self.read_for(quiet)
            if len(self.out) == before:
                return

    def send(self, data):
        os.write(self.fd, data)

    def bytes_for(self, data):
        self.settle()
        start = len(self.out)
        self.send(data)
        self.settle()
        return len(self.out) - start

    def cpu_seconds(self):
        with open(f"/proc/{self.pid}/schedstat") as f:
            return int(f.read().split()[0]) / 1e9

    def wake_ups(self):
        with open(f"/proc/{self.pid}/status") as f:
            for line in f:
                if line.startswith("voluntary_ctxt_switches:"):
                    return int(line.split()[1])
        return 0

    def idle_wake_ups_per_second(self, seconds):
        self.settle()
        before, t0 = self.wake_ups(), time.monotonic()
        self.read_for(seconds)
        return (self.wake_ups() - before) / (time.monotonic() - t0)

    def idle_cpu_percent(self, seconds):
        self.settle()
        before, t0 = self.cpu_seconds(), time.monotonic()
        self.read_for(seconds)
        used, elapsed = self.cpu_seconds() - before, time.monotonic() - t0
        return 100.0 * used / elapsed

    def close(self):
        try:
            os.kill(self.pid, 15)
        except ProcessLookupError:
            pass
        os.waitpid(self.pid, 0)
        os.close(self.fd)


def first_frame(program, term, starts):
    """The least time from fork to the first frame, and the least CPU used by then, in ms."""
    times, cpus = [], []
    for _ in range(starts):
        t0 = time.monotonic()
        t = Terminal(program, term)
        t.read_until(b"Enter runs per:")
        times.append((time.monotonic() - t0) * 1000)
        cpus.append(t.cpu_seconds() * 1000)
        t.close()
    return min(times), min(cpus)


def type_day(t, value):
    t.settle(0.1)  # the next field is active: keys typed earlier are discarded
    t.send(str(value).encode() + b"\r")


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("program")
    parser.add_argument("--idle", type=float, default=10.0)
    parser.add_argument("--runs", type=int, default=20)
    parser.add_argument("--week", default=",".join(map(str, HEAVY_WEEK4)))
    parser.add_argument("--term", default="xterm-256color")
    parser.add_argument("--starts", type=int, default=20)
    parser.add_argument("--first-frame-only", action="store_true")
    args = parser.parse_args()
    week = [int(v) for v in args.week.split(",")]

    wall, cpu = first_frame(args.program, args.term, args.starts)
    print(f"start to the first frame, least of {args.starts} starts: {wall:.2f} ms, "
          f"CPU until then {cpu:.2f} ms")
    if args.first_frame_only:
        return

    t = Terminal(args.program, args.term)
    t.read_until(b"Enter runs per:")
    t.settle()
    print(f"start-up screen: {len(t.out)} bytes")
    print(f"idle in the entry field: {t.idle_cpu_percent(args.idle):.3f} % of one core "
          f"over {args.idle:.0f} s")
    print(f"wake-ups in the entry field: {t.idle_wake_ups_per_second(args.idle):.2f} per second "
          f"over {args.idle:.0f} s")
    print(f"one typed digit: {t.bytes_for(b'1')} bytes")
    print(f"one Backspace: {t.bytes_for(bytes([0x7f]))} bytes")

    times = []
    screen_bytes = []
    for run in range(args.runs):
        for value in week[:6]:
            type_day(t, value)
        t.settle(0.1)
        start = len(t.out)
        t0 = time.monotonic()
        t.send(str(week[6]).encode() + b"\r")
        t1 = t.read_until(PROMPT, start)
        times.append((t1 - t0) * 1000)
        t.settle()
        screen_bytes.append(len(t.out) - start)
        if run == 0:
            print(f"idle in the menu: {t.idle_cpu_percent(args.idle):.3f} % of one core "
                  f"over {args.idle:.0f} s")
            print(f"wake-ups in the menu: {t.idle_wake_ups_per_second(args.idle):.2f} per second")
        if run + 1 < args.runs:
            t.send(b"r")
            t.settle()
    print(f"results screen (Enter of the seventh day to the menu): {screen_bytes[0]} bytes")
    print(f"Enter of the seventh day to the menu prompt, week {week}, {args.runs} runs: "
          f"median {statistics.median(times):.2f} ms, min {min(times):.2f} ms, "
          f"max {max(times):.2f} ms")
    t.close()


if __name__ == "__main__":
    main()
