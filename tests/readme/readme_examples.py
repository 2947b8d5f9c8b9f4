"""Runs the examples of README.md and compares their output.

An example is an indented block (four blanks) whose first line starts with
"$ ": each "$ " line is a command, run by bash, and the lines below it up to
the next command or the end of the block are its output, exactly. Within an
output line "..." stands for any text. The commands of all blocks run in
order in one temporary folder, in which `build` is the build folder, so
`build/rotaplan` is the program and a file one example writes is there for
the next. A command must end with status 0.

    readme_examples.py README.md BUILD_DIR
"""
import os
import re
import subprocess
import sys
import tempfile


def examples(readme):
    """(line number, command, expected output lines) of every example."""
    lines = readme.split("\n")
    found = []
    i = 0
    while i < len(lines):
        if not lines[i].startswith("    $ "):
            i += 1
            continue
        block = []
        while i < len(lines) and (lines[i].startswith("    ") or lines[i] == ""):
            block.append((i + 1, lines[i][4:]))
            i += 1
        while block and block[-1][1] == "":
            block.pop()
        for number, text in block:
            if text.startswith("$ "):
                found.append((number, text[2:], []))
            else:
                found[-1][2].append(text)
    return found


def matches(expected, actual):
    pattern = ".*?".join(re.escape(part) for part in expected.split("..."))
    return re.fullmatch(pattern, actual) is not None


def main():
    readme_path, build = sys.argv[1], sys.argv[2]
    with open(readme_path, encoding="utf-8") as f:
        found = examples(f.read())
    if not found:
        print("README.md holds no example")
        return 1
    failed = 0
    with tempfile.TemporaryDirectory() as work:
        os.symlink(os.path.abspath(build), os.path.join(work, "build"))
        for number, command, expected in found:
            ran = subprocess.run(["bash", "-o", "pipefail", "-c", command], cwd=work,
                                 capture_output=True, text=True)
            actual = ran.stdout.split("\n")
            if actual and actual[-1] == "":
                actual.pop()
            good = ran.returncode == 0 and len(actual) == len(expected) and all(
                matches(e, a) for e, a in zip(expected, actual))
            if not good:
                failed += 1
                print(f"README.md:{number}: $ {command}")
                print(f"  status {ran.returncode}{': ' + ran.stderr.strip() if ran.stderr else ''}")
                print("  expected:\n" + "\n".join("    " + e for e in expected))
                print("  got:\n" + "\n".join("    " + a for a in actual))
    print(f"{len(found) - failed} passed, {failed} failed")
    return 1 if failed else 0


if __name__ == "__main__":
    sys.exit(main())
