#!/usr/bin/env python3
"""Runs clang-tidy over the build's translation units, skipping those it passed before unchanged.

A translation unit is unchanged when its compile command, the contents of every file it includes
(as the compiler lists them, system headers too), the tidy configuration and clang-tidy's version
are. The key leaves out where the checkout is, so a fresh clone on the same machine hits the cache.
Only clean results are kept: a finding is always shown by running clang-tidy again.

Usage: tidy_cached.py BUILD_DIR FILE_REGEX
Environment: VELLIX_TIDY_CACHE, the cache folder (default $XDG_CACHE_HOME/vellix/clang-tidy),
or "off" to run every file; VELLIX_TIDY_JOBS, parallel runs (default: the number of processors).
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
# Lines clang-tidy prints on a clean run too.
NOISE = re.compile(r"^(\d+ warnings? generated\.|Suppressed \d+ warnings|Use -header-filter|"
                   r"Use -system-headers|\d+ warnings? treated as errors)")


def cache_dir():
    chosen = os.environ.get("VELLIX_TIDY_CACHE")
    if chosen == "off":
        return None
    if chosen:
        return Path(chosen)
    base = os.environ.get("XDG_CACHE_HOME") or Path.home() / ".cache"
    return Path(base) / "vellix" / "clang-tidy"


def without_root(text):
    return text.replace(str(ROOT), "@ROOT@")


def dependencies(entry):
    """The files the unit includes, listed by the compiler itself (-M)."""
    args = shlex.split(entry["command"]) if "command" in entry else list(entry["arguments"])
    listing, skip = [], False
    for arg in args:
        if skip:
            skip = False
        elif arg == "-o":
            skip = True
        elif arg != "-c":
            listing.append(arg)
    made = subprocess.run(listing + ["-M", "-MF", "/dev/stdout"], cwd=entry["directory"],
                          capture_output=True, text=True, check=False)
    if made.returncode != 0:
        return None, args
    body = made.stdout.replace("\\\n", " ").split(":", 1)[1]
    return sorted(set(body.split())), args


class Hasher:
    def __init__(self, common):
        self.common = common
        self.files = {}

    def file_digest(self, path):
        if path not in self.files:
            self.files[path] = hashlib.sha256(Path(path).read_bytes()).hexdigest()
        return self.files[path]

    def key(self, entry):
        deps, args = dependencies(entry)
        if deps is None:
            return None
        digest = hashlib.sha256(self.common)
        digest.update(without_root(" ".join(args)).encode())
        for dep in deps:
            full = os.path.normpath(os.path.join(entry["directory"], dep))
            digest.update(without_root(full).encode())
            digest.update(self.file_digest(full).encode())
        return digest.hexdigest()


def run_tidy(build_dir, entry):
    ran = subprocess.run(["clang-tidy", "--quiet", "-p", str(build_dir), entry["file"]],
                         capture_output=True, text=True, check=False)
    lines = [line for line in (ran.stdout + ran.stderr).splitlines() if not NOISE.match(line)]
    return ran.returncode, "\n".join(lines).strip()


def main():
    if len(sys.argv) != 3:
        sys.exit(__doc__)
    build_dir = Path(sys.argv[1]).resolve()
    wanted = re.compile(sys.argv[2])
    entries = [e for e in json.loads((build_dir / "compile_commands.json").read_text())
               if wanted.search(e["file"])]
    version = subprocess.run(["clang-tidy", "--version"], capture_output=True, text=True,
                             check=True).stdout
    config = (ROOT / ".clang-tidy").read_bytes()
    hasher = Hasher(version.encode() + config)
    cache = cache_dir()
    if cache:
        cache.mkdir(parents=True, exist_ok=True)

    def check(entry):
        key = hasher.key(entry) if cache else None
        if key and (cache / key).exists():
            return entry["file"], 0, "", True
        status, output = run_tidy(build_dir, entry)
        if status == 0 and not output and key:
            (cache / key).touch()
        return entry["file"], status, output, False

    jobs = int(os.environ.get("VELLIX_TIDY_JOBS") or os.cpu_count() or 1)
    failed, reused = [], 0
    with concurrent.futures.ThreadPoolExecutor(max_workers=jobs) as pool:
        for file, status, output, hit in pool.map(check, entries):
            reused += hit
            if status != 0 or output:
                failed.append(file)
                print(output or f"{file}: clang-tidy ended with status {status}", flush=True)
    print(f"clang-tidy: {len(entries)} files, {reused} unchanged since a clean run, "
          f"{len(failed)} with findings")
    return 1 if failed else 0


if __name__ == "__main__":
    sys.exit(main())
