#!/usr/bin/env python3
"""Dependencies between the directories run one way: every project include of
a source file names its own directory (or wing or room, a directory within
one) or one below it, and every source file of a directory divided into wings
or rooms lies in one of them. Prints each include that breaks the order, and
each file outside the wings and rooms, and exits 1 when there is one.

    include_direction.py SOURCE_ROOT
"""
import pathlib
import re
import sys

# The wings of planning, each of which batch and the programs may include.
PLANNING = ("planning/rules", "planning/assignment", "planning/rotation", "planning/agreement",
            "planning/week")

# Each directory, wing or room and those its files may include, besides its own.
ALLOWED = {
    "console": set(),
    "console/terminal": {"console"},
    "core": set(),
    "engine_steps": {"core"},
    "engine4": {"engine_steps", "core"},
    "engine5": {"engine_steps", "core"},
    # The planner's wings: the labour rules at the bottom, the assignment on
    # them, the rotation on the assignment's counts of lines, the agreement's
    # rosters on both, the week's answers on top.
    "planning/rules": {"core"},
    "planning/assignment": {"planning/rules", "core"},
    "planning/rotation": {"planning/assignment", "planning/rules", "core"},
    "planning/agreement": {"planning/rotation", "planning/assignment", "planning/rules", "core"},
    "planning/week": {"planning/agreement", "planning/assignment", "planning/rotation", "planning/rules",
                      "engine_steps", "core"},
    "output": {"core", "console"},
    "shell": {"output", "core", "console"},
    # The rooms of batch, from the bottom up: text <- input, formats <- run.
    "batch/text": {"core"},
    "batch/input": {"batch/text", "core"},
    "batch/formats": {"batch/text", *PLANNING, "output", "core"},
    "batch/run": {"batch/formats", "batch/input", "batch/text", *PLANNING, "output", "core"},
    "programs": {"shell", "batch/run", "batch/formats", "batch/input", "batch/text", *PLANNING,
                 "output", "engine4", "engine5", "engine_steps", "core", "console",
                 "console/terminal"},
}

# The directories divided into wings or rooms, with no files of their own:
# every source file of theirs lies in one of their wings or rooms above.
DIVIDED = {"planning", "batch"}

INCLUDE = re.compile(r'^\s*#\s*include\s+"([^"]+)"', re.M)


def directory_of(path):
    """The directory of ALLOWED that an include path or a source path lies in."""
    parts = pathlib.PurePosixPath(path).parts
    for n in (2, 1):
        key = "/".join(parts[:n])
        if len(parts) > n and key in ALLOWED:
            return key
    return None


def main():
    root = pathlib.Path(sys.argv[1])
    broken = []
    checked = 0
    for source in sorted(root.rglob("*")):
        if source.suffix not in (".h", ".cpp") or not source.is_file():
            continue
        relative = source.relative_to(root).as_posix()
        own = directory_of(relative)
        if own is None:
            if relative.split("/")[0] in DIVIDED:
                broken.append(f"{relative}: lies in no wing or room of {relative.split('/')[0]}")
            continue  # tests, benchmarks and build trees may include anything
        checked += 1
        for included in INCLUDE.findall(source.read_text(encoding="utf-8", errors="replace")):
            target = directory_of(included)
            if target is None:
                broken.append(f"{relative}: includes \"{included}\", which is no project directory")
            elif target != own and target not in ALLOWED[own]:
                broken.append(f"{relative}: includes \"{included}\" from {target}, above {own}")
    for line in broken:
        print(line)
    print(f"{checked} files checked, {len(broken)} includes against the order")
    return 1 if broken or checked == 0 else 0


if __name__ == "__main__":
    sys.exit(main())
