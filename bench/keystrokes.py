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
  scroll 7 Down keys once the cursor is on the last text row (one line each).
"first screen" is what the editor sent from its start to showing the 200-line
file: the cost of painting one whole 80x25 frame (plus its terminal set-up).
MIRO's goals: a character into an empty line at most 16 bytes, at the start
of a 16-character line at most 40 bytes, at most 0.05 ms CPU per character,
and no key (Enter on the big file included) over 5 ms.
"""
import argparse
import shutil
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
}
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


def run_small(name, path, miro, scene):
    """empty/start on the 200-line C file; returns {scene: figures, "frame": bytes}."""
    s = drive.Session(name, path, miro)
    try:
        s.wait_shown(testfiles.C_FIRST)
        frame = s.editor.bytes_in
        line = testfiles.TYPE_LINE if scene == "empty" else testfiles.SIXTEEN_LINE
        for _ in range(line - 1):
            s.press(["down"])
            s.editor.settle(0.03, 5)
        s.begin_insert()
        text = drive.typing_text(100)
        figures = per_key(s.key_costs(list(text), drive.typed_echo(text)))
        if not s.quit():
            raise drive.BenchError("did not quit")
        return {scene: figures, "frame": frame}
    finally:
        s.close()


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
    parser.add_argument("--scenes", default="empty,start,paging,big")
    parser.add_argument("--miro", default=editors.DEFAULT_MIRO)
    parser.add_argument("--results", default=f"{editors.HERE}/RESULTS.md")
    args = parser.parse_args()

    directory = tempfile.mkdtemp(prefix="bench-files-")
    try:
        names, notes = runnable_editors(args.editors, args.miro, directory)
        scenes = args.scenes.split(",")
        files = testfiles.make(directory, ["c200"] + (["big"] if "big" in scenes else []))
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
        for sc in SCENES:
            if any(v for per in results[sc].values() for vals in per.values() for v in vals):
                sections.append(f"### {SCENES[sc]}\n\n" + report.table(METRICS, results[sc], names))
        frame_rows = ["| editor | first screen (bytes) |", "|---|---|"]
        frame_rows += [f"| {n} | {report.cell(frames[n], 'B')} |" for n in names if frames[n]]
        sections.append("### One whole 80x25 frame\n\n" + "\n".join(frame_rows))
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
