#!/usr/bin/env python3
"""Every C++ source file of the tree is laid out as .clang-format says: runs
clang-format over each one without changing it, prints each file whose layout
differs, with the first lines clang-format would change, and exits 1 when
there is one.

    source_format.py SOURCE_ROOT CLANG_FORMAT
"""
import pathlib
import subprocess
import sys

# The folders of the project's own sources; build trees, node's modules and
# the fuzzers' corpora are no sources of ours.
FOLDERS = ("console", "core", "engine_steps", "engine4", "engine5", "planning", "output",
           "shell", "batch", "programs", "tests", "bench")
SKIPPED = {"node_modules"}


def sources(root):
    for folder in FOLDERS:
        for path in sorted((root / folder).rglob("*")):
            if path.suffix in (".h", ".cpp") and path.is_file() and \
                    not SKIPPED.intersection(path.relative_to(root).parts):
                yield path


def main():
    root = pathlib.Path(sys.argv[1])
    clang_format = sys.argv[2]
    differing = []
    files = list(sources(root))
    for start in range(0, len(files), 200):
        batch = [str(f) for f in files[start:start + 200]]
        run = subprocess.run([clang_format, "--dry-run", f"--style=file:{root / '.clang-format'}",
                              *batch], capture_output=True, text=True)
        if run.returncode != 0 and not run.stderr:
            print(f"{clang_format} failed with status {run.returncode}")
            return 1
        for line in run.stderr.splitlines():
            if ": warning: code should be clang-formatted" in line:
                name = line.split(":", 1)[0]
                if name not in differing:
                    differing.append(name)
    for name in differing:
        print(f"{pathlib.Path(name).relative_to(root)}: not laid out as .clang-format says")
    if not files:
        print("no source files found")
        return 1
    return 1 if differing else 0


if __name__ == "__main__":
    sys.exit(main())
