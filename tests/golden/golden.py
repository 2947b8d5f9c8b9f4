#!/usr/bin/env python3
"""The golden files of rotaplan's formats: runs each case of cases.txt in this
folder and holds its standard output, standard error and exit status to the
files in expected/, printing a unified diff of expected against actual when
they differ.

  golden.py --list                 the names of the cases
  golden.py ROTAPLAN CASE...       run the cases; exit 1 when one differs
  golden.py ROTAPLAN --regenerate  write expected/ anew from ROTAPLAN
"""
import difflib
import os
import shlex
import subprocess
import sys

HERE = os.path.dirname(os.path.abspath(__file__))
EXPECTED = os.path.join(HERE, "expected")


def cases():
    """The cases of cases.txt in order, as (name, arguments)."""
    found = []
    with open(os.path.join(HERE, "cases.txt"), encoding="utf-8") as f:
        for number, line in enumerate(f, 1):
            line = line.strip()
            if not line or line.startswith("#"):
                continue
            name, colon, args = line.partition(":")
            if not colon or not name or any(c.isspace() for c in name):
                sys.exit(f"cases.txt:{number}: expected NAME: ARGUMENTS")
            found.append((name, shlex.split(args)))
    names = [name for name, _ in found]
    if len(set(names)) != len(names):
        sys.exit("cases.txt: a case name is given twice")
    return found


def run(rotaplan, args):
    """What the run printed: (stdout, stderr, status)."""
    done = subprocess.run([rotaplan, *args], cwd=HERE, stdin=subprocess.DEVNULL,
                          capture_output=True, timeout=300)
    return done.stdout, done.stderr, done.returncode


def expected_files(name, stdout, stderr, status):
    """The files that pin a run: stdout always, stderr and the status when
    they are not empty and 0."""
    files = {f"{name}.out": stdout}
    if stderr:
        files[f"{name}.err"] = stderr
    if status != 0:
        files[f"{name}.status"] = f"{status}\n".encode()
    return files


def read(path):
    try:
        with open(path, "rb") as f:
            return f.read()
    except FileNotFoundError:
        return None


def diff(name, expected, actual):
    def lines(data):
        return data.decode("utf-8", "backslashreplace").splitlines(keepends=True)
    return "".join(difflib.unified_diff(lines(expected or b""), lines(actual),
                                        f"expected/{name}", f"actual/{name}"))


def check(rotaplan, name, args):
    stdout, stderr, status = run(rotaplan, args)
    got = expected_files(name, stdout, stderr, status)
    same = True
    for suffix in (".out", ".err", ".status"):
        file = name + suffix
        want = read(os.path.join(EXPECTED, file))
        have = got.get(file)
        if want == have:
            continue
        same = False
        if want is None:
            print(f"{file}: the run gave it, but expected/ has no such file")
        elif have is None:
            print(f"{file}: expected/ has it, but the run gave none")
        text = diff(file, want, have or b"")
        if text:
            sys.stdout.write(text if text.endswith("\n") else text + "\n")
    if not same:
        print(f"{name} differs: rotaplan {shlex.join(args)}\n"
              "  (scripts/update_golden.sh writes the files anew when the change is meant)")
    return same


def regenerate(rotaplan):
    os.makedirs(EXPECTED, exist_ok=True)
    wanted = set()
    for name, args in cases():
        for file, data in expected_files(name, *run(rotaplan, args)).items():
            wanted.add(file)
            with open(os.path.join(EXPECTED, file), "wb") as f:
                f.write(data)
    for file in sorted(set(os.listdir(EXPECTED)) - wanted):
        os.remove(os.path.join(EXPECTED, file))
    print(f"golden.py: {len(wanted)} files in {EXPECTED}")


def main(argv):
    if argv == ["--list"]:
        print("\n".join(name for name, _ in cases()))
        return 0
    if len(argv) == 2 and argv[1] == "--regenerate":
        regenerate(os.path.abspath(argv[0]))
        return 0
    if len(argv) < 2:
        print(__doc__, file=sys.stderr)
        return 2
    rotaplan, names = os.path.abspath(argv[0]), argv[1:]
    known = dict(cases())
    missing = [n for n in names if n not in known]
    if missing:
        print(f"golden.py: no such case: {' '.join(missing)}", file=sys.stderr)
        return 2
    results = [check(rotaplan, name, known[name]) for name in names]
    return 0 if all(results) else 1


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
