#!/usr/bin/env python3
"""Runs clang-tidy on every source of the release build and fails on any finding.

A file that came out clean is remembered in ~/.cache/tallowen-tidy under a hash of what clang-tidy
would see: its preprocessed text, its compile command and the configuration. An unchanged file is
not checked again; a file with findings is checked on every run, so its findings always show.

Usage: tidy.py BUILD_DIR [FILE...]   (no files: every source of src/, tests/ and bench/)
$JOBS files are checked at a time (default: one for each processor).
"""

import concurrent.futures
import hashlib
import json
import os
import re
import shlex
import subprocess
import sys
from pathlib import Path

ROOT = Path(__file__).resolve().parent.parent
TIDY = os.environ.get("CLANG_TIDY", "clang-tidy-16")
FOLDERS = ("src", "tests", "bench")
# Bump to forget every remembered result after a change to how files are checked.
CACHE_FORMAT = "3"


def cache_dir():
    base = os.environ.get("XDG_CACHE_HOME") or os.path.join(Path.home(), ".cache")
    return Path(base) / "tallowen-tidy"


def relative(path):
    return os.path.relpath(path, ROOT)


def compile_commands(build_dir):
    """One command for each source of ours; a file built by two targets is checked once."""
    entries = json.loads((build_dir / "compile_commands.json").read_text())
    commands = {}
    for entry in entries:
        path = Path(entry["directory"], entry["file"]).resolve()
        if relative(path).split(os.sep)[0] in FOLDERS and path not in commands:
            args = entry.get("arguments") or shlex.split(entry["command"])
            commands[path] = (entry["directory"], args)
    return commands


def tidy_configs(path):
    """Every .clang-tidy from the file's folder up to the root, since a folder may refine it."""
    texts = []
    folder = path.parent
    while True:
        config = folder / ".clang-tidy"
        if config.exists():
            texts.append(relative(config) + "\n" + config.read_text())
        if folder == ROOT or folder == folder.parent:
            return texts
        folder = folder.parent


def preprocess(directory, args):
    """The translation unit as the compiler sees it."""
    out = []
    skip = False
    for arg in args:
        if skip:
            skip = False
        elif arg == "-o":
            skip = True
        elif arg != "-c":
            out.append(arg)
    result = subprocess.run(out + ["-E"], cwd=directory, capture_output=True, check=False)
    return result.returncode, result.stdout


LINE_MARKER = re.compile(rb'^# \d+ "([^"]+)"', re.MULTILINE)


def key_of(path, directory, args, version):
    """What clang-tidy's verdict on the file depends on. The preprocessed text drops comments,
    so our own files that it includes are hashed whole too: a NOLINT counts. The checkout's folder
    is left out, so that another clone of the tree shares the results."""
    code, text = preprocess(directory, args)
    if code != 0:
        return None
    digest = hashlib.sha256()
    root = str(ROOT)
    command = [arg.replace(root, "<root>") for arg in args if not arg.startswith("-o")]
    for part in [CACHE_FORMAT, version, relative(path), "\0".join(command)] + tidy_configs(path):
        digest.update(part.encode())
        digest.update(b"\0")
    digest.update(text.replace(root.encode(), b"<root>"))
    # Each header is named by many line markers: resolve every name once.
    names = set(LINE_MARKER.findall(text))
    ours = {Path(directory, name.decode()).resolve() for name in names}
    for source in sorted(name for name in ours if name.is_relative_to(ROOT) and name.is_file()):
        digest.update(relative(source).encode() + b"\0" + source.read_bytes())
    return digest.hexdigest()


def check(path, directory, args, build_dir, version, cache):
    key = key_of(path, directory, args, version)
    marker = cache / key[:2] / key if key else None
    if marker and marker.exists():
        marker.touch()
        return "cached", ""
    result = subprocess.run(
        [TIDY, "-p", str(build_dir), "--quiet", str(path)],
        cwd=ROOT, capture_output=True, text=True, check=False)
    # "N warnings generated" counts findings in other people's headers too, which are not shown.
    stderr = "\n".join(line for line in result.stderr.splitlines()
                       if not line.endswith(" generated.") and "Use -header-filter" not in line
                       and "Suppressed " not in line)
    output = (result.stdout + stderr).strip()
    if result.returncode != 0 or "warning:" in output or "error:" in output:
        return "failed", output or f"{TIDY} exited with {result.returncode}"
    if marker:
        marker.parent.mkdir(parents=True, exist_ok=True)
        marker.touch()
    return "checked", ""


def main():
    if len(sys.argv) < 2:
        sys.exit(__doc__)
    build_dir = Path(sys.argv[1]).resolve()
    commands = compile_commands(build_dir)
    if len(sys.argv) > 2:
        wanted = {Path(name).resolve() for name in sys.argv[2:]}
        missing = wanted - commands.keys()
        if missing:
            sys.exit("not in the build: " + " ".join(sorted(map(relative, missing))))
        commands = {path: commands[path] for path in wanted}
    version = subprocess.run([TIDY, "--version"], capture_output=True, text=True,
                             check=True).stdout
    cache = cache_dir()
    jobs = int(os.environ.get("JOBS") or os.cpu_count() or 1)
    counts = {"checked": 0, "cached": 0, "failed": 0}
    with concurrent.futures.ThreadPoolExecutor(max_workers=jobs) as pool:
        futures = {pool.submit(check, path, *command, build_dir, version, cache): path
                   for path, command in sorted(commands.items())}
        for future in concurrent.futures.as_completed(futures):
            outcome, output = future.result()
            counts[outcome] += 1
            if output:
                print(f"-- {relative(futures[future])}\n{output}", flush=True)
    print(f"clang-tidy: {len(commands)} files, {counts['checked']} checked, "
          f"{counts['cached']} unchanged since a clean check, {counts['failed']} with findings")
    sys.exit(1 if counts["failed"] else 0)


if __name__ == "__main__":
    main()
