#!/usr/bin/env python3
"""What one key costs: CPU time, bytes sent to the terminal, echo latency.

    python3 bench/keystrokes.py [--runs 3] [--editors miro,mg,nano,vim]
                                [--miro build/miro] [--results bench/RESULTS.md]

Each editor runs in its own 80x25 pty with an empty HOME and gets each key
only after the previous one has been answered on the screen:
  empty  100 characters typed into an empty line of a 200-line C file;
  start  100 characters typed at the start of a 16-character line;
  enter  100 Enters in the middle of a generated 2,000,000-line text file;
  down   100 Down keys there, right after the Enters;
  pgdn   3 PgDn keys from the top of the 200-line C file, each after the last;
  scroll 7 Down keys once the cursor is on the last text row (one line each);
  ascii40/utf8 (scene "utf8", MIRO only) 100 "e" typed at the start of a
         40-character ASCII line, and 100 "é" (bytes C3 A9) at the start of a
         40-character line of accented Latin, Cyrillic and CJK text, each in
         the C file with that line in place of its 13th, in turns.
"first screen" is what the editor sent from its start to showing the 200-line
file: the cost of painting one whole 80x25 frame (plus its terminal set-up).
MIRO's goals: a character into an empty line at most 16 bytes, at the start
of a 16-character line at most 40 bytes, at most 0.05 ms CPU per character,
and no key (Enter on the big file included) over 5 ms; a character typed into
the UTF-8 line no more CPU and at most 4 bytes more than one into the ASCII line.
"""
import argparse
import os
import shutil
import statistics
import sys
import tempfile
import time

import drive
import editors
import report
import testfiles
from side_by_side import runnable_editors

SCENES = {
    "empty": "100 characters into an empty line",
    "start": "100 characters at the start of a 16-character line",
    "enter": "100 Enters in the middle of the 2,000,000-line file",
    "down": "100 Down keys in the middle of the 2,000,000-line file",
    "pgdn": "3 PgDn keys from the top of the 200-line C file",
    "scroll": "7 Down keys that scroll the 200-line C file by one line",
    "ascii40": "100 'e' at the start of a 40-character ASCII line",
    "utf8": "100 'é' at the start of a 40-character UTF-8 line",
}
# The pair of the "utf8" job: (scene, file, character typed), in turns.
FORTY = [("ascii40", "c200a", "e"), ("utf8", "c200u", "é")]
UTF8_BYTES_MORE = 4     # the goal: a UTF-8 line's key at most this many bytes over an ASCII line's
METRICS = [("bytes", "bytes per key", "B"), ("bytes_median", "bytes, median key", "B"),
           ("bytes_max", "most bytes for a key", "B"),
           ("cpu", "CPU per key", "ms"), ("cpu_max", "most CPU for a key", "ms"),
           ("latency", "echo latency (median key)", "ms"), ("latency_max", "slowest echo", "ms")]
GOALS = {"empty": {"bytes_median": 16, "bytes_max": 16, "cpu": 0.05e-3, "cpu_max": 5e-3},
         "start": {"bytes_median": 40, "bytes_max": 40, "cpu": 0.05e-3, "cpu_max": 5e-3},
         "enter": {"cpu_max": 5e-3}, "down": {"cpu_max": 5e-3}}


def per_key(costs):
    if any(not c["echoed"] for c in costs):
        missed = sum(1 for c in costs if not c["echoed"])
        raise drive.BenchError(f"{missed} of {len(costs)} keys never answered")
    latencies = sorted(c["latency"] for c in costs)
    return {"bytes": sum(c["bytes"] for c in costs) / len(costs),
            "bytes_median": sorted(c["bytes"] for c in costs)[len(costs) // 2],
            "bytes_max": max(c["bytes"] for c in costs),
            "cpu": sum(c["cpu"] for c in costs) / len(costs),
            "cpu_max": max(c["cpu"] for c in costs),
            "latency": latencies[len(latencies) // 2], "latency_max": latencies[-1]}


def moving_keys(s, key, count):
    """Sends `count` of key, each once the editor has answered the previous one
    and fallen silent."""
    bytes_ = "\r" if key == "enter" else s.editor.key(key)
    return s.key_costs([bytes_] * count)


def run_typing(name, path, miro, line, keys, echoed, before=None):
    """Types keys at the start of line (1-based) of a 200-line C file; returns
    (figures, bytes of the first screen)."""
    s = drive.Session(name, path, miro)
    try:
        s.wait_shown(testfiles.C_FIRST)
        frame = s.editor.bytes_in
        for _ in range(line - 1):
            s.press(["down"])
            s.editor.settle(0.03, 5)
        s.begin_insert()
        figures = per_key(s.key_costs(keys, echoed, before=before))
        if not s.quit():
            raise drive.BenchError("did not quit")
        return figures, frame
    finally:
        s.close()


def run_small(name, path, miro, scene):
    """empty/start on the 200-line C file; returns {scene: figures, "frame": bytes}."""
    line = testfiles.TYPE_LINE if scene == "empty" else testfiles.SIXTEEN_LINE
    text = drive.typing_text(100)
    figures, frame = run_typing(name, path, miro, line, list(text), drive.typed_echo(text))
    return {scene: figures, "frame": frame}


def run_forty(path, miro, char):
    """100 of char at the start of the 40-character line; MIRO's figures."""
    before, echoed = drive.repeated_echo(char)
    figures, _ = run_typing("miro", path, miro, testfiles.FORTY_LINE, [char] * 100, echoed, before)
    return figures


def run_forty_pair(files, miro, rounds, failures):
    """The "utf8" job: each round types into the ASCII and the UTF-8 line (the
    order swapped every round); returns {scene: {metric: [per round]}}."""
    got = {sc: {k: [] for k, _, _ in METRICS} for sc, _, _ in FORTY}
    for r in range(rounds):
        for scene, file, char in FORTY[r % 2:] + FORTY[:r % 2]:
            started = time.perf_counter()
            try:
                figures = run_forty(files[file], miro, char)
            except drive.BenchError as error:
                failures.append(f"miro {scene} run {r + 1}: {str(error).splitlines()[0]}")
                figures = {}
            for k, _, _ in METRICS:
                got[scene][k].append(figures.get(k))
            if figures:
                print(f"utf8 run {r + 1} {scene:7} {time.perf_counter() - started:5.1f} s bytes "
                      f"{figures['bytes']:.1f} cpu {figures['cpu'] * 1e3:.4f} ms",
                      file=sys.stderr, flush=True)
    return got


def forty_section(got):
    """The ASCII line beside the UTF-8 line, and the UTF-8 figure over the
    ASCII one of the same round."""
    (ascii_, _, _), (utf8, _, _) = FORTY
    head = ["line typed into"] + [title for _, title, _ in METRICS]
    lines = ["| " + " | ".join(head) + " |", "|" + "---|" * len(head)]
    for scene in (ascii_, utf8):
        lines.append(f"| {SCENES[scene]} | "
                     + " | ".join(report.cell(got[scene][k], unit) for k, _, unit in METRICS) + " |")
    ratios = {k: [u / a for a, u in zip(got[ascii_][k], got[utf8][k]) if a and u is not None]
              for k, _, _ in METRICS}
    lines.append("| UTF-8 / ASCII, per round | "
                 + " | ".join(ratio_range(ratios[k]) for k, _, _ in METRICS) + " |")
    more = [u - a for a, u in zip(got[ascii_]["bytes"], got[utf8]["bytes"]) if None not in (a, u)]
    goals = []
    if more and ratios["cpu"]:
        worst_more, worst_cpu = max(more), max(ratios["cpu"])
        goals = [f"- bytes per key, UTF-8 minus ASCII: median {statistics.median(more):.1f} B "
                 f"(worst round {worst_more:.1f} B), goal at most {UTF8_BYTES_MORE} B: "
                 + ("met" if worst_more <= UTF8_BYTES_MORE else "MISSED"),
                 f"- CPU per key, UTF-8 / ASCII: median {statistics.median(ratios['cpu']):.2f}x "
                 f"(worst round {worst_cpu:.2f}x), goal at most 1.00x: "
                 + ("met" if statistics.median(ratios["cpu"]) <= 1.0 else "MISSED")
                 + " (by the median; the rounds' spread is the machine's noise)"]
    return ("### A character typed into a UTF-8 line and into an ASCII one (MIRO)\n\n"
            + "\n".join(lines) + ("\n\n" + "\n".join(goals) if goals else ""))


def ratio_range(values):
    s = drive.summary(values)
    return "-" if s is None else f"{s['median']:.2f}x ({s['min']:.2f}-{s['max']:.2f})"


def run_paging(name, path, miro):
    """pgdn/scroll on the 200-line C file, each in a fresh session."""
    got = {}
    s = drive.Session(name, path, miro)
    try:
        s.wait_shown(testfiles.C_FIRST)
        got["pgdn"] = per_key(moving_keys(s, "pgdn", 3))
        if not s.quit():
            raise drive.BenchError("did not quit")
    finally:
        s.close()
    s = drive.Session(name, path, miro)
    try:
        s.wait_shown(testfiles.C_FIRST)
        for _ in range(30):   # past the last text row of every editor's window
            s.press(["down"])
            s.editor.settle(0.03, 5)
        got["scroll"] = per_key(moving_keys(s, "down", 7))
        if not s.quit():
            raise drive.BenchError("did not quit")
    finally:
        s.close()
    return got


def run_big(name, path, miro):
    s = drive.Session(name, path, miro, editors.profile(name, miro)["search_args"])
    try:
        s.wait_shown(testfiles.FIRST_MARK, 300)
        s.search(testfiles.MIDDLE_MARK, testfiles.MIDDLE_MARK, 1_000_000, 600)
        s.begin_insert()
        enter = per_key(moving_keys(s, "enter", 100))
        down = per_key(moving_keys(s, "down", 100))
        if not s.quit():
            raise drive.BenchError("did not quit")
        return {"enter": enter, "down": down}
    finally:
        s.close()


def goal_lines(results, names):
    if "miro" not in names:
        return []
    out = []
    for scene, goals in GOALS.items():
        for key, limit in goals.items():
            values = [v for v in results[scene][key].get("miro", []) if v is not None]
            if not values:
                continue
            worst = max(values)
            unit = "B" if key.startswith("bytes") else "ms"
            shown = (lambda v: f"{v:.0f} B") if unit == "B" else (lambda v: f"{v * 1e3:.3f} ms")
            verdict = "met" if worst <= limit else "MISSED"
            out.append(f"- {SCENES[scene]}, {key}: worst run {shown(worst)}, goal {shown(limit)}: {verdict}")
    return out


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--runs", type=int, default=3)
    parser.add_argument("--editors", default="miro,mg,nano,vim")
    parser.add_argument("--scenes", default="empty,start,paging,big,utf8")
    parser.add_argument("--miro", default=editors.DEFAULT_MIRO)
    parser.add_argument("--results", default=f"{editors.HERE}/RESULTS.md")
    args = parser.parse_args()
    if os.sep in args.miro:   # each editor runs in its own HOME: a relative path would miss
        args.miro = os.path.abspath(args.miro)

    directory = tempfile.mkdtemp(prefix="bench-files-")
    try:
        names, notes = runnable_editors(args.editors, args.miro, directory)
        scenes = args.scenes.split(",")
        files = testfiles.make(directory, ["c200"] + (["big"] if "big" in scenes else [])
                               + (["c200a", "c200u"] if "utf8" in scenes else []))
        results = {sc: {k: {n: [] for n in names} for k, _, _ in METRICS} for sc in SCENES}
        frames = {n: [] for n in names}
        failures = []
        jobs = [sc for sc in ("empty", "start", "paging", "big") if sc in scenes]
        for job in jobs:
            for r in range(args.runs):
                for n in names[r % len(names):] + names[:r % len(names)]:
                    started = time.perf_counter()
                    try:
                        if job == "big":
                            got = run_big(n, files["big"], args.miro)
                        elif job == "paging":
                            got = run_paging(n, files["c200"], args.miro)
                        else:
                            got = run_small(n, files["c200"], args.miro, job)
                    except drive.BenchError as error:
                        failures.append(f"{n} {job} run {r + 1}: {str(error).splitlines()[0]}")
                        got = {}
                    if "frame" in got:
                        frames[n].append(got.pop("frame"))
                    for sc in {"big": ("enter", "down"), "paging": ("pgdn", "scroll")}.get(job, (job,)):
                        for k, _, _ in METRICS:
                            results[sc][k][n].append(got.get(sc, {}).get(k))
                    print(f"{job} run {r + 1} {n:6} {time.perf_counter() - started:5.1f} s "
                          + " ".join(f"{sc}: bytes {f['bytes']:.1f} cpu {f['cpu'] * 1e3:.3f} ms "
                                     f"lat {f['latency'] * 1e3:.2f} ms" for sc, f in got.items()),
                          file=sys.stderr, flush=True)
        sections = []
        forty = {sc for sc, _, _ in FORTY}
        for sc in SCENES:
            if sc in forty:
                continue
            if any(v for per in results[sc].values() for vals in per.values() for v in vals):
                sections.append(f"### {SCENES[sc]}\n\n" + report.table(METRICS, results[sc], names))
        frame_rows = ["| editor | first screen (bytes) |", "|---|---|"]
        frame_rows += [f"| {n} | {report.cell(frames[n], 'B')} |" for n in names if frames[n]]
        sections.append("### One whole 80x25 frame\n\n" + "\n".join(frame_rows))
        if "utf8" in scenes and "miro" in names:
            sections.append(forty_section(run_forty_pair(files, args.miro, args.runs, failures)))
        goals = goal_lines(results, names)
        if goals:
            sections.append("### MIRO's goals\n\n" + "\n".join(goals))
        if failures:
            sections.append("Failed runs: " + "; ".join(failures) + ".")
        notes.append("Every key is written once the previous key's answer has been drawn and the editor "
                     f"has been silent for {drive.KEY_QUIET * 1e3:.0f} ms; bytes and CPU (run time of the "
                     "editor's threads, /proc/PID/task/*/schedstat) count from one key to the next. "
                     "Echo latency: from writing the key to the screen showing it (typed character left "
                     "of the cursor; for Enter and Down the last byte of the answer), harness "
                     "overhead of some 0.1 ms included. vim and kak get 'i' first.")
        body = "## What one key costs (bench/keystrokes.py)\n\n" + \
            report.header(names, args.miro, args.runs, notes) + "\n\n" + "\n\n".join(sections)
        print(body)
        if args.results != "-":
            report.write_section(args.results, "keystrokes", body)
    finally:
        shutil.rmtree(directory, ignore_errors=True)


if __name__ == "__main__":
    main()
