#!/usr/bin/env python3
"""Instruction counts of scripted MIRO runs, checked against bench/baseline.json.

    python3 bench/regression.py --build BUILD_DIR [--update] [--tolerance 0.20]

Runs build/miro under `valgrind --tool=callgrind` in an 80x25 pty (instruction
counts stay steady on a busy machine, unlike times) through short scripts:
  open_quit  open a 7-line C file, quit (Esc) at once: start-up and shutdown;
  open_end   open a 20,000-line file, go to its end (Ctrl+End), quit (Esc);
  end_big    the same on a 200,000-line file, where going to the end and
             loading the file weigh more than start-up;
  search     open the 20,000-line file, search for the text on its last line
             (Ctrl+F, the text, Enter, Enter), quit;
  type50     open a 200-line C file, type 50 characters one by one into an
             empty line, each after the previous echo, quit without saving.
Fails when a count exceeds its baseline by more than the tolerance. Counts
depend on compiler and build type, so only a build of the same kind as the
baseline's is compared; any other build, a missing valgrind, or a MIRO that
cannot run its editor yet skips the check (exit 0 with a message).
--update writes the counts of this build as the new baseline.
"""
import argparse
import json
import os
import re
import shutil
import sys
import tempfile

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, HERE)

import drive  # noqa: E402
import testfiles  # noqa: E402

BASELINE = os.path.join(HERE, "baseline.json")
TIMEOUT = 20  # seconds for any one step under valgrind


def skip(why):
    print(f"SKIPPED: {why}")
    sys.exit(0)


def build_kind(build):
    """(build type, compiler id, sanitizers on) from the build's CMake cache."""
    values = {}
    try:
        for line in open(os.path.join(build, "CMakeCache.txt"), errors="replace"):
            m = re.match(r"(CMAKE_BUILD_TYPE|CMAKE_CXX_COMPILER|MIRO_SANITIZE):[A-Z]+=(.*)", line)
            if m:
                values[m.group(1)] = m.group(2).strip()
    except OSError:
        pass
    compiler = os.path.basename(values.get("CMAKE_CXX_COMPILER", "?"))
    compiler = "clang" if "clang" in compiler else "gcc" if re.search(r"g\+\+|gcc|c\+\+", compiler) else compiler
    return f"{values.get('CMAKE_BUILD_TYPE', '?')}/{compiler}", values.get("MIRO_SANITIZE", "OFF") == "ON"


def instructions(out_file):
    for line in open(out_file):
        if line.startswith(("summary:", "totals:")):
            return int(line.split()[1])
    raise drive.BenchError("callgrind wrote no totals")


def under_callgrind(out_file):
    return ["valgrind", "--tool=callgrind", f"--callgrind-out-file={out_file}", "--quiet"]


def script_open_quit(s):
    s.wait_shown(testfiles.C_FIRST, TIMEOUT)


def script_open_end(lines):
    def script(s):
        s.wait_shown(testfiles.FIRST_MARK, TIMEOUT)
        s.go_end(lines, TIMEOUT)
    return script


def script_search(s):
    s.wait_shown(testfiles.FIRST_MARK, TIMEOUT)
    s.search(testfiles.NEEDLE, testfiles.LAST_MARK, 20_000, TIMEOUT)


def script_type50(s):
    s.wait_shown(testfiles.C_FIRST, TIMEOUT)
    for _ in range(testfiles.TYPE_LINE - 1):
        s.press(["down"])
        s.editor.settle(0.05, TIMEOUT)
    text = drive.typing_text(50)
    costs = s.key_costs(list(text), drive.typed_echo(text), TIMEOUT)
    if not all(c["echoed"] for c in costs):
        raise drive.BenchError("typed characters not echoed")


SCRIPTS = {"open_quit": ("c7", script_open_quit), "open_end": ("big20k", script_open_end(20_000)),
           "end_big": ("big200k", script_open_end(200_000)), "search": ("big20k", script_search),
           "type50": ("c200", script_type50)}


def measure(miro, directory):
    files = {"c7": os.path.join(directory, "seven.c"), "c200": os.path.join(directory, "typing.c"),
             "big20k": os.path.join(directory, "20k.txt"), "big200k": os.path.join(directory, "200k.txt")}
    testfiles.seven_line_c(files["c7"])
    testfiles.c_file_200(files["c200"])
    testfiles.text_file(files["big20k"], lines=20_000, size=1_000_000)
    testfiles.text_file(files["big200k"], lines=200_000, size=10_000_000)
    counts = {}
    for name, (file_key, script) in SCRIPTS.items():
        out_file = os.path.join(directory, f"callgrind.{name}")
        s = drive.Session("miro", files[file_key], miro, wrapper=under_callgrind(out_file))
        try:
            script(s)
            if not s.quit(TIMEOUT):
                raise drive.BenchError("did not quit")
        finally:
            s.close()
        counts[name] = instructions(out_file)
    return counts


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--build", required=True)
    parser.add_argument("--update", action="store_true")
    parser.add_argument("--tolerance", type=float, default=0.20)
    args = parser.parse_args()

    miro = os.path.join(os.path.abspath(args.build), "miro")
    if not os.access(miro, os.X_OK):
        skip(f"no MIRO program in {args.build}")
    if not shutil.which("valgrind"):
        skip("valgrind is not installed (bench/install-peers.sh installs it)")
    kind, sanitized = build_kind(args.build)
    if sanitized:
        skip(f"{kind} build with sanitizers: valgrind cannot run it")
    baseline = json.load(open(BASELINE)) if os.path.exists(BASELINE) else {}
    if not args.update and kind not in baseline:
        skip(f"no baseline for a {kind} build (baseline has: {', '.join(baseline) or 'none'})")

    directory = tempfile.mkdtemp(prefix="bench-regression-")
    try:
        probe = os.path.join(directory, "probe.c")
        testfiles.seven_line_c(probe)
        s = drive.Session("miro", probe, miro)
        try:
            s.wait_shown(testfiles.C_FIRST, 10)
            if not s.quit(10):
                raise drive.BenchError("did not quit")
        except drive.BenchError as error:
            skip(f"MIRO cannot run its editor yet ({str(error).splitlines()[0]})")
        finally:
            s.close()
        counts = measure(miro, directory)
    finally:
        shutil.rmtree(directory, ignore_errors=True)

    if args.update:
        baseline[kind] = counts
        with open(BASELINE, "w") as f:
            json.dump(baseline, f, indent=2, sort_keys=True)
            f.write("\n")
        print(f"baseline for {kind}: " + ", ".join(f"{k} {v:,}" for k, v in counts.items()))
        return 0
    failed = 0
    for name, count in counts.items():
        base = baseline[kind].get(name)
        if not base:
            print(f"{name}: {count:,} instructions (no baseline figure)")
            continue
        growth = count / base - 1
        verdict = "FAILED" if growth > args.tolerance else "ok"
        failed += verdict == "FAILED"
        print(f"{name}: {count:,} instructions, baseline {base:,} ({growth:+.1%}): {verdict}")
    if failed:
        print(f"{failed} figure(s) grew by more than {args.tolerance:.0%}; if the growth is "
              "intended, run bench/regression.py --build BUILD --update and commit bench/baseline.json")
    return 1 if failed else 0


if __name__ == "__main__":
    sys.exit(main())
