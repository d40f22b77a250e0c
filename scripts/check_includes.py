#!/usr/bin/env python3
"""Fails when a file of src/ includes a header of a folder that comes after its own.

The folders of src/ are in dependency order (cmake/Tallowen.cmake lists them); platform/'s own
folders are too. Every library sees all of src/, so a header-only use of a later folder would
compile and link: this check holds the rule.
"""

import re
import subprocess
import sys
from pathlib import Path

ROOT = Path(__file__).resolve().parent.parent
PLATFORM = ["platform/base", "platform/scene", "platform/sdl", "platform/storage",
            "platform/services"]
INCLUDE = re.compile(r'\s*#\s*include\s+"([^"]+)"')


def folders():
    """The folders of src/, first to last, as cmake/Tallowen.cmake lists them."""
    text = (ROOT / "cmake" / "Tallowen.cmake").read_text()
    listed = re.search(r"set\(TALLOWEN_FOLDERS\s+([^)]*)\)", text).group(1).split()
    at = listed.index("platform")
    return listed[:at] + PLATFORM + listed[at + 1:]


def folder_of(path, order):
    """The entry of `order` that holds `path` (relative to src/), or none."""
    parts = path.split("/")
    for name in ("/".join(parts[:2]), parts[0]):
        if name in order:
            return name
    return None


def main():
    order = folders()
    sources = subprocess.run(["git", "ls-files", "src/*.h", "src/*.cpp"], cwd=ROOT,
                             capture_output=True, text=True, check=True).stdout.split()
    faults = []
    for source in sources:
        own = folder_of(source.removeprefix("src/"), order)
        if own is None:
            continue
        for number, line in enumerate((ROOT / source).read_text().splitlines(), 1):
            match = INCLUDE.match(line)
            used = folder_of(match.group(1), order) if match else None
            if used is not None and order.index(used) > order.index(own):
                faults.append(f"{source}:{number}: {own}/ may not include {match.group(1)}")
    for fault in faults:
        print(fault)
    if faults:
        sys.exit(f"{len(faults)} includes point down the folder order of cmake/Tallowen.cmake")


if __name__ == "__main__":
    main()
