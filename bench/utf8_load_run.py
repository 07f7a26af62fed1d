#!/usr/bin/env python3
"""What the UTF-8 check costs a user: the real binary opens a 100 MB file of
mixed Latin, Cyrillic and CJK text and one of ASCII with the same bytes per
line and the same line count, in a pty (bench/ptyrun.py), and quits.

    python3 bench/utf8_load_run.py [--rounds 10] [build/miro OTHER/miro ...]

Each round runs every binary on both files, the order rotated each round, so
all see the same load of a busy machine. Prints per binary and file the
median, minimum and maximum of spawn to file shown and spawn to exit, and the
ratio UTF-8 / ASCII: of the medians, and the median of the ratios of runs
made next to each other in one round.
"""
import argparse
import os
import random
import statistics
import sys
import tempfile

import drive
import testfiles

LINES = 1_000_000
LINE_BYTES = 98  # and CR LF: 100 MB
WORDS = ["café", "naïve", "Привет", "мир", "中文", "日本語", "text", "line"]


def mixed_line(rng, utf8, line=b""):
    """A line of exactly LINE_BYTES bytes: line, words and blanks, ASCII padding."""
    while True:
        word = rng.choice(WORDS).encode()
        if len(line) + len(word) + 1 > LINE_BYTES:
            break
        line += word + b" "
    line = line.ljust(LINE_BYTES, b"x")
    return line if utf8 else bytes(b if b < 0x80 else ord("a") for b in line)


def write_file(path, utf8):
    rng = random.Random(1)
    with open(path, "wb") as out:
        lines = [mixed_line(rng, utf8, (testfiles.FIRST_MARK + " ").encode())]
        for _ in range(LINES - 1):
            lines.append(mixed_line(rng, utf8))
            if len(lines) == 10_000:
                out.write(b"\r\n".join(lines) + b"\r\n")
                lines = []
        out.write(b"\r\n".join(lines) + b"\r\n")


def one_run(miro, path):
    """(seconds from spawn to the file shown, seconds from spawn to exit): the
    quit key sent as soon as the file shows, each question answered as soon as
    it shows."""
    s = drive.Session("miro", path, miro)
    ed = s.editor
    try:
        shown = ed.wait_for(s._shown(testfiles.FIRST_MARK), 300)
        if shown is None:
            raise drive.BenchError(f"{miro}: file never shown\n{ed.screen.text()}")
        s.press(s.profile["quit"])
        answers = list(s.profile["answers"])
        while ed.master is not None:
            if ed.wait_for(lambda e: e.master is None or any(e.screen.find(p) >= 0 for p, _ in answers), 60) is None:
                raise drive.BenchError(f"{miro}: did not quit\n{ed.screen.text()}")
            for prompt, answer in list(answers):
                if ed.master is not None and ed.screen.find(prompt) >= 0:
                    answers.remove((prompt, answer))
                    ed.send(answer)
        if not ed.wait_exit(60):
            raise drive.BenchError(f"{miro}: did not end")
        return shown - ed.started, ed.closed_at - ed.started
    finally:
        s.close()


def line(values):
    ms = [v * 1000 for v in values]
    return f"median {statistics.median(ms):8.1f}  min {min(ms):8.1f}  max {max(ms):8.1f}"


def main():
    parser = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    parser.add_argument("programs", nargs="*", default=[drive.profile("miro")["argv"][0]])
    parser.add_argument("--rounds", type=int, default=10)
    args = parser.parse_args()
    with tempfile.TemporaryDirectory(prefix="utf8-load-") as directory:
        files = {"ascii": os.path.join(directory, "ascii.txt"), "utf8": os.path.join(directory, "utf8.txt")}
        for kind, path in files.items():
            write_file(path, kind == "utf8")
        runs = [(program, kind) for program in args.programs for kind in files]
        times = {run: {"shown": [], "exit": []} for run in runs}
        for number in range(args.rounds):
            shift = number % len(runs)
            for program, kind in runs[shift:] + runs[:shift]:
                shown, ended = one_run(program, files[kind])
                times[(program, kind)]["shown"].append(shown)
                times[(program, kind)]["exit"].append(ended)
            print(f"round {number + 1} of {args.rounds}", file=sys.stderr)
    for program in args.programs:
        print(program)
        for step in ("shown", "exit"):
            ascii_times, utf8_times = times[(program, "ascii")][step], times[(program, "utf8")][step]
            paired = [u / a for u, a in zip(utf8_times, ascii_times)]
            print(f"  spawn to {step:5}  ASCII {line(ascii_times)}")
            print(f"  spawn to {step:5}  UTF-8 {line(utf8_times)}")
            print(f"  spawn to {step:5}  ratio of medians {statistics.median(utf8_times) / statistics.median(ascii_times):.3f}"
                  f"  median ratio in a round {statistics.median(paired):.3f}"
                  f" (range {min(paired):.3f}-{max(paired):.3f})")


if __name__ == "__main__":
    main()
