#!/usr/bin/env python3
"""MIRO side by side with the editors users would pick instead.

    python3 bench/side_by_side.py [--runs 3] [--editors miro,mg,...] [--workloads abcdefs]
                                  [--miro build/miro] [--results bench/RESULTS.md]

Runs every editor in its own 80x25 pty with an empty HOME (bench/ptyrun.py),
drives each with its own keys (bench/editors.py) through the workloads
  a. open a 7-line C file, wait for the screen, quit: peak resident memory;
  b. open a 6 MB XML-like file of 150,000 lines, go to its end, quit;
  c. open a 100 MB text file of 2,000,000 lines, go to its end, quit;
  d. type 100 characters one by one into an empty line of a 200-line C file;
  e. search for a string found only on the last line of the 100 MB file,
     ignoring case wherever the editor can;
  s. the same search comparing case, in the editors that can be told to;
  f. movement and editing keys on the 100 MB file, each from the key to the
     screen updated: Ctrl+End, Ctrl+Home, go to line 1,999,999, PgDn at the
     end, Up and Down at either end, and in the middle Enter, the Backspace
     that joins the line back, cutting a line and pasting one line;
b and c also time the whole session as a user waits for it: from the spawn
to the exit, each key sent as soon as the screen shows the step before done;
interleaving the runs, and writes the tables into the results file.
The peers come from bench/install-peers.sh; the files are generated into a
temporary directory and removed afterwards.
"""
import argparse
import os
import shutil
import sys
import tempfile
import time

import drive
import editors
import report
import testfiles

WORKLOADS = {
    "a": ("a. Open a 7-line C file, wait for the screen, quit", ["c7"],
          [("peak", "peak resident memory", "MiB"), ("open", "spawn to file shown", "ms"),
           ("cpu", "CPU of the run", "ms")]),
    "b": ("b. Open a 6 MB XML-like file of 150,000 lines, go to its end, quit", ["xml"],
          [("wall", "spawn to cursor at end", "ms"), ("session", "whole session: spawn to exit", "ms"),
           ("cpu", "CPU of the run", "ms"),
           ("peak", "peak resident memory", "MiB")]),
    "c": ("c. Open a 100 MB text file of 2,000,000 lines, go to its end, quit", ["big"],
          [("wall", "spawn to cursor at end", "ms"), ("session", "whole session: spawn to exit", "ms"),
           ("cpu", "CPU of the run", "ms"),
           ("peak", "peak resident memory", "MiB")]),
    "d": ("d. Type 100 characters one by one into an empty line of a 200-line C file", ["c200"],
          [("bytes", "bytes to the terminal per char", "B"), ("latency", "echo latency (median key)", "ms"),
           ("latency_max", "slowest echo", "ms"), ("cpu", "CPU per char", "ms")]),
    "e": ("e. Search for a string found only on the last line of the 100 MB file, case ignored", ["big"],
          [("search", "Enter to cursor on the match", "ms"),
           ("cpu", "CPU of the run", "ms"), ("peak", "peak resident memory", "MiB")]),
    "s": ("s. Search for a string found only on the last line of the 100 MB file, case compared",
          ["big", "ne_case"],
          [("search", "Enter to cursor on the match", "ms"),
           ("cpu", "CPU of the run", "ms"), ("peak", "peak resident memory", "MiB")]),
    "f": ("f. Movement and editing keys on the 100 MB file: key to screen updated", ["big"],
          [("down_start", "Down on line 1", "ms"), ("up_start", "Up on line 1", "ms"),
           ("end", "Ctrl+End", "ms"), ("down_end", "Down on the last line", "ms"),
           ("pgdn", "PgDn at the end", "ms"), ("up_end", "Up on the last line", "ms"),
           ("home", "Ctrl+Home", "ms"), ("goto", "go to line 1,999,999", "ms"),
           ("enter", "Enter in the middle", "ms"), ("join", "Backspace joining it back", "ms"),
           ("cut_line", "cut a line (Ctrl+Y)", "ms"), ("paste", "paste one line", "ms")]),
}
FILE_LINES = {"xml": 150_000, "big": 2_000_000}
CASES = {"e": "ignored", "s": "compared"}  # how the search of a workload treats case
GOTO_LINE = "1999999"


def run_open_quit(s, files):
    s.wait_shown(testfiles.C_FIRST)
    return {"open": s.open_s}


def run_open_end(key):
    def run(s, files):
        s.wait_shown(testfiles.FIRST_MARK, 300)
        to_end = s.go_end(FILE_LINES[key], 300)
        return {"wall": s.open_s + to_end}
    return run


def run_typing(s, files):
    s.wait_shown(testfiles.C_FIRST)
    for _ in range(testfiles.TYPE_LINE - 1):
        s.press(["down"])
        s.editor.settle(0.03, 5)
    s.begin_insert()
    text = drive.typing_text(100)
    costs = s.key_costs(list(text), drive.typed_echo(text))
    missed = sum(1 for c in costs if not c["echoed"])
    if missed:
        raise drive.BenchError(f"{s.name}: {missed} of 100 characters never echoed\n{s.editor.screen.text()}")
    latencies = sorted(c["latency"] for c in costs)
    return {"bytes": sum(c["bytes"] for c in costs) / len(costs),
            "cpu": sum(c["cpu"] for c in costs) / len(costs),
            "latency": latencies[len(latencies) // 2], "latency_max": latencies[-1]}


def run_session(key):
    """The whole session: returns seconds from the spawn to the exit."""
    def run(name, path, miro):
        s = drive.Session(name, path, miro)
        try:
            return s.whole_session(FILE_LINES[key], 300)
        finally:
            s.close()
    return run


def measured(s, step):
    """Sends the setup keys of a step, then times its last key; None when the
    editor has no such key."""
    keys = editors.MOVES.get(s.name, {}).get(step)
    if keys is None:
        return None
    keys = [keys] if isinstance(keys, str) else list(keys)
    for k in keys[:-1]:
        s.press([k])
        s.editor.settle(drive.SETTLE, 60)
    try:
        last = s.editor.key(keys[-1])
    except KeyError:
        last = keys[-1]
    cost = s.key_costs([last], None, 5)[0]
    # A key that changes nothing on the screen (Up on line 1) draws nothing:
    # its figure is the CPU time it took.
    return cost["latency"] if cost["bytes"] else cost["cpu"]


def run_moves(s, files):
    moves = editors.MOVES.get(s.name, {})
    s.wait_shown(testfiles.FIRST_MARK, 300)
    got = {"down_start": measured(s, "down")}
    s.press(["up"])
    got["up_start"] = measured(s, "up")
    got["end"] = measured(s, "end")
    got["down_end"] = measured(s, "down")
    got["pgdn"] = measured(s, "pgdn")
    got["up_end"] = measured(s, "up")
    got["home"] = measured(s, "home")
    if "goto" in moves:
        s.press([moves["goto"]])
        s.editor.settle(drive.SETTLE, 60)
        for digit in GOTO_LINE:
            s.editor.send(digit)
            s.editor.settle(drive.KEY_QUIET, 60)
        got["goto"] = measured(s, "goto_end")
    # Searches run forward (MIRO's never wrap): from the top to the middle.
    s.press([moves["home"]])
    s.editor.settle(drive.SETTLE, 60)
    s.search(testfiles.MIDDLE_MARK, testfiles.MIDDLE_MARK, FILE_LINES["big"] // 2, 120)
    s.begin_insert()
    for step in ("enter", "join", "cut_line", "paste"):
        got[step] = measured(s, step)
    return got


def run_search(s, files):
    s.wait_shown(testfiles.FIRST_MARK, 300)
    return {"search": s.search(testfiles.NEEDLE, testfiles.LAST_MARK, FILE_LINES["big"], 600)}


RUNNERS = {"a": run_open_quit, "b": run_open_end("xml"), "c": run_open_end("big"),
           "d": run_typing, "e": run_search, "s": run_search, "f": run_moves}
SESSIONS = {"b": run_session("xml"), "c": run_session("big")}


def one_run(workload, name, path, miro):
    """One editor through one workload; the figures, or raises BenchError."""
    case = CASES.get(workload)
    extra = editors.profile(name, miro, case)["search_args"] if workload in "efs" else []
    extra = [a.format(dir=os.path.dirname(path)) for a in extra]
    if workload == "f":
        extra = extra + editors.MOVES.get(name, {}).get("args", [])
    s = drive.Session(name, path, miro, extra, case=case)
    try:
        figures = RUNNERS[workload](s, path)
        if not s.quit():
            raise drive.BenchError(f"{name}: did not quit\n{s.editor.screen.text()}")
        figures.setdefault("peak", s.editor.peak_rss_kib)
        if workload not in "df":
            figures["cpu"] = s.editor.total_cpu_s
    finally:
        s.close()
    if workload in SESSIONS:
        figures["session"] = SESSIONS[workload](name, path, miro)
    return figures


def miro_runs(miro, directory):
    """True if MIRO shows a file and quits in its terminal face."""
    path = testfiles.make(directory, ["c7"])["c7"]
    try:
        one_run("a", "miro", path, miro)
        return True
    except (drive.BenchError, OSError) as error:
        print(f"miro left out: {str(error).splitlines()[0]}", file=sys.stderr)
        return False


def runnable_editors(wanted, miro, directory):
    """The editors of a comma-separated list that can run here, and a note for
    each one left out."""
    names, notes = [], []
    for n in (n for n in wanted.split(",") if n):
        if editors.available(n, miro) and (n != "miro" or miro_runs(miro, directory)):
            names.append(n)
        else:
            notes.append(f"Left out: {n} ({'cannot run its editor yet' if n == 'miro' else 'not installed'}).")
    return names, notes


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[1])
    parser.add_argument("--runs", type=int, default=3)
    parser.add_argument("--editors", default=",".join(editors.EDITORS))
    parser.add_argument("--workloads", default="abcdefs")
    parser.add_argument("--miro", default=editors.DEFAULT_MIRO)
    parser.add_argument("--results", default=f"{editors.HERE}/RESULTS.md",
                        help="file to write the tables into ('-': print only)")
    args = parser.parse_args()

    directory = tempfile.mkdtemp(prefix="bench-files-")
    try:
        all_names, notes = runnable_editors(args.editors, args.miro, directory)
        sections = []
        for w in args.workloads:
            title, needs, metrics = WORKLOADS[w]
            names = [n for n in all_names if w != "s" or n in editors.COMPARING_CASE]
            path = testfiles.make(directory, needs)[needs[0]]
            results = {key: {n: [] for n in names} for key, _, _ in metrics}
            failures = []
            for r in range(args.runs):
                order = names[r % len(names):] + names[:r % len(names)]
                for n in order:
                    started = time.perf_counter()
                    try:
                        figures = one_run(w, n, path, args.miro)
                    except drive.BenchError as error:
                        failures.append(f"{n} run {r + 1}: {str(error).splitlines()[0]}")
                        figures = {}
                    for key in results:
                        results[key][n].append(figures.get(key))
                    print(f"{w} run {r + 1} {n:7} {time.perf_counter() - started:6.1f} s "
                          + " ".join(f"{k}={v:.4g}" for k, v in figures.items() if v is not None),
                          file=sys.stderr, flush=True)
            text = f"### {title}\n\n" + report.table(metrics, results, names)
            if failures:
                text += "\n\nFailed runs: " + "; ".join(failures) + "."
            sections.append(text)
            print(text + "\n", flush=True)
        notes.append("Keys: miro Ctrl+End, Ctrl+F text Enter Enter, Esc; mg M->, M-s, C-x C-c; "
                     "ne Esc-e, Ctrl+F, Ctrl+Q; nano M-/, Ctrl+W, Ctrl+X; vim -u NONE -i NONE G, /, :q!; "
                     "joe ^KV, ^KF, ^C; mcedit Ctrl+End, F7, F10; micro Ctrl+End, Ctrl+F, Ctrl+Q; "
                     "kak ge, /, :q!. Questions on quitting are answered 'no' (nothing is saved); "
                     "mcedit's \"too large\" warning on opening the 100 MB file is answered 'yes'.")
        notes.append("Case (e, s): e ignores case wherever the editor can (MIRO Ctrl+F, vim \\c before the "
                     "text, kak (?i), joe option i; the others by default), s compares it (MIRO "
                     "Ctrl+Shift+F, ne's CaseSearch set by a --macro file, nano Alt+C in its prompt, micro "
                     "-ignorecase false; vim, kak and joe by default); mg and mcedit are not run in s.")
        notes.append("Search (e, s): the prompt is opened, the text typed one key at a time, and the time "
                     "runs from the Enter that starts the search (MIRO: the second Enter, after the "
                     "replace question; joe: the Enter after its options question) to the cursor on the "
                     "last line. kak searches incrementally while the text is typed, so part of its work "
                     "falls before that Enter; micro runs with -incsearch false (with its default, every "
                     "typed prefix scans the whole 100 MB file, seconds each).")
        notes.append("Whole session (b, c): from the spawn to the exit, the end key sent as soon as the "
                     "first screen shows the file and the quit key as soon as the cursor is on the last "
                     "line, questions answered as soon as they show. Keys (f): key to the last byte before "
                     "the editor falls silent; 'failed' where an editor has no such key. vim runs with "
                     "backspace=2 in f so that Backspace joins lines; vim cuts with dd and pastes a "
                     "bracketed paste in insert mode, mg cuts with C-a C-k C-k and pastes with C-y, ne "
                     "and nano use their own keys; the middle is reached with each editor's search.")
        notes.append("Memory is VmHWM of the editor's process read just before it is told to quit; "
                     "CPU is user+system time of the reaped process (with any children it waited for); "
                     "CPU per char (d) is the run time of the editor's threads across the key.")
        body = "## Side by side with the peers (bench/side_by_side.py)\n\n" + \
            report.header(all_names, args.miro, args.runs, notes) + "\n\n" + "\n\n".join(sections)
        if args.results != "-":
            report.write_section(args.results, "side_by_side", body)
    finally:
        shutil.rmtree(directory, ignore_errors=True)


if __name__ == "__main__":
    main()
