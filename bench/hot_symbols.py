#!/usr/bin/env python3
"""Writes bench/hot_symbols.txt: the routines and the data a key touches, for the link.

    python3 bench/hot_symbols.py --build BUILD_DIR [--out FILE]

A typed key's work is spread over some 140 routines of nearly every part of
the editor, each run once or twice, and over the state of as many parts.
Linked in source order they lie on some fifty pages of code and a dozen of
data, and between two keys typed by a person the processor has mostly
forgotten them: the time of a key is then largely the fetching of its code
and of the addresses of its pages. The link lays the symbols named in
hot_symbols.txt side by side, in its order, before all others (see
CMakeLists.txt), which more than halves the pages a key touches.

Routines: BUILD_DIR/miro runs under callgrind (valgrind) in a pty through
short scenes in the 200-line C file: typing 100 characters into an empty
line (the last ones scroll the view sideways), typing 50 characters into a
UTF-8 line, and the movement and editing keys (arrows, Home, End, PgUp, PgDn,
Enter, Backspace, Del, Ctrl+Y). Each scene runs once with its keys and once
without; a routine whose instructions grow with the keys is a key's. The
routines of typing come first, so that the key pressed most finds its code
packed together, then those each further scene adds, each scene's by
instructions, most first. The routines of start-up, loading the file and
quitting follow, so that a start touches fewer pages as well.

Then the typing scene runs once more, 30 keys under lackey (valgrind), which
traces every instruction, load and store; what is touched between two reads
of the terminal in at least half of the keys is every key's. Its routines
move to the front of the list, so that the code of a typed character that
does not scroll is packed tightest; its static objects follow the routines,
smallest first, so that the small ones share a few cache lines and one page,
and a large table whose first entries a key reads (the heap's) comes after
them.

Names are the symbols as linked (mangled). A symbol renamed since the list
was made is simply left in its place; run this again after larger changes
to the path of a key. Needs valgrind and nm; takes about a minute.
"""
import argparse
import bisect
import collections
import os
import re
import subprocess
import sys
import tempfile

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, HERE)

import drive  # noqa: E402
import testfiles  # noqa: E402

TIMEOUT = 30  # seconds for any one step under valgrind
DOWN, UP, RIGHT, LEFT = "\x1b[B", "\x1b[A", "\x1b[C", "\x1b[D"
END, HOME, PGDN, PGUP, DEL = "\x1b[F", "\x1b[H", "\x1b[6~", "\x1b[5~", "\x1b[3~"
ENTER, BACKSPACE, CTRL_Y = "\r", "\x7f", "\x19"
MOVES = [DOWN] * 8 + [UP] * 4 + [RIGHT] * 12 + [LEFT] * 4 + [END, HOME, PGDN, PGUP, ENTER, BACKSPACE, DEL, CTRL_Y]

HEADER = """\
# The routines a key runs through: those every typed character runs first, then
# the rest of typing's (the key pressed most), then those the other keys add,
# each most instructions first;
# then those of start-up, loading a file and quitting; then the static data a
# typed key reads or writes, smallest first. The link lays them side by side
# so that a key touches few pages. Made by bench/hot_symbols.py; a name no
# longer linked is passed over.
"""
LACKEY_KEYS = 30  # keys typed under lackey, whose trace of every access is large


def self_costs(path):
    """Instructions per function (mangled name) spent in the function itself."""
    names, costs = {}, collections.Counter()
    current, after_call = None, False
    for line in open(path, errors="replace"):
        if line.startswith(("fn=", "cfn=")):
            m = re.match(r"c?fn=\((\d+)\)(?: (.*))?", line.rstrip("\n"))
            if m.group(2):
                names[m.group(1)] = m.group(2)
            if line.startswith("fn="):
                current = names.get(m.group(1))
            continue
        if line.startswith("calls="):
            after_call = True
            continue
        if line[:1].isdigit() or line[:1] in "+-*":
            # Code callgrind could not name (an address) has no symbol to order by.
            if not after_call and current and not current.startswith("0x"):
                fields = line.split()
                if len(fields) > 1:
                    costs[current] += int(fields[1])
            after_call = False
    return costs


def run_keys(miro, path, line, keys, echoed, wrapper):
    s = drive.Session("miro", path, miro, wrapper=wrapper)
    try:
        s.wait_shown(testfiles.C_FIRST, TIMEOUT)
        for _ in range(line - 1):
            s.press(["down"])
            s.editor.settle(0.05, TIMEOUT)
        s.begin_insert()
        if keys:
            s.key_costs(keys, echoed, TIMEOUT)
        s.quit(TIMEOUT)
    finally:
        s.close()


def run_scene(miro, path, line, keys, echoed, out):
    run_keys(miro, path, line, keys, echoed,
             ["valgrind", "--tool=callgrind", "--demangle=no", "--quiet", f"--callgrind-out-file={out}"])
    return self_costs(out)


def symbols(binary, kinds):
    """The program's symbols of the given nm kinds, by address: (address, size, mangled name)."""
    listing = subprocess.run(["nm", "-S", "--defined-only", binary], capture_output=True, text=True, check=True)
    found = []
    for line in listing.stdout.splitlines():
        fields = line.split()
        if len(fields) == 4 and fields[2] in kinds:
            found.append((int(fields[0], 16), int(fields[1], 16), fields[3]))
    return sorted(found)


def key_stretches(log):
    """The code and the data cache lines each key touched: a pair of sets per
    stretch between two reads of the terminal in which the editor did a key's
    work."""
    stretches, current = [], None
    access = re.compile(r"^(I | [LSM]) +([0-9a-f]+),(\d+)")
    with open(log, errors="replace") as trace:
        for line in trace:
            if line.startswith("SYSCALL"):
                if "sys_read" in line:
                    if current and len(current[1]) > 100:  # not the read of a sequence cut short
                        stretches.append(current)
                    current = (set(), set())
                continue
            m = access.match(line) if current is not None else None
            if m:
                first = int(m.group(2), 16)
                lines = current[0] if m.group(1) == "I " else current[1]
                lines.update(range(first >> 6, ((first + int(m.group(3)) - 1) >> 6) + 1))
    return stretches


def touched_by_most(table, stretches):
    """The symbols of table (by address) that at least half of the stretches
    (sets of cache lines) touch."""
    starts = [t[0] for t in table]
    touches = collections.Counter()
    for lines in stretches:
        hit = set()
        for cache_line in lines:
            address = cache_line << 6
            i = bisect.bisect_right(starts, address + 63) - 1
            while i >= 0 and table[i][0] + max(table[i][1], 1) > address:
                hit.add(table[i])
                i -= 1
        touches.update(hit)
    return [t for t, n in touches.items() if 2 * n >= len(stretches)]


def every_key(miro, path, line, keys, echoed, directory):
    """What a typed key touches: its routines and its static objects (the
    objects smallest first)."""
    log = os.path.join(directory, "lackey.log")
    run_keys(miro, path, line, keys, echoed,
             ["valgrind", "--tool=lackey", "--trace-mem=yes", "--trace-syscalls=yes", f"--log-file={log}"])
    stretches = key_stretches(log)
    routines = touched_by_most(symbols(miro, "tTwW"), [code for code, _ in stretches])
    objects = touched_by_most(symbols(miro, "bBdDrRvV"), [data for _, data in stretches])
    names = [name for _, _, name in sorted(objects, key=lambda o: (o[1], o[2]))]
    # objects of two files' unnamed namespaces may share a name
    return {name for _, _, name in routines}, list(dict.fromkeys(names))


def scenes(directory):
    files = testfiles.make(directory, ["c200u"])
    typing = os.path.join(directory, "typing.c")
    testfiles.c_file_200(typing)
    text = drive.typing_text(100)
    return [
        ("typing", typing, testfiles.TYPE_LINE, list(text), drive.typed_echo(text)),
        ("utf8", files["c200u"], 13, ["é"] * 50, None),
        ("moves", typing, testfiles.TYPE_LINE, MOVES, None),
    ]


def main():
    ap = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    ap.add_argument("--build", required=True)
    ap.add_argument("--out", default=os.path.join(HERE, "hot_symbols.txt"))
    args = ap.parse_args()
    miro = os.path.abspath(os.path.join(args.build, "miro"))
    order, start = [], collections.Counter()
    with tempfile.TemporaryDirectory() as directory:
        made = scenes(directory)
        for name, path, line, keys, echoed in made:
            without = run_scene(miro, path, line, [], None, os.path.join(directory, f"{name}.0"))
            with_keys = run_scene(miro, path, line, keys, echoed, os.path.join(directory, f"{name}.n"))
            per_key = collections.Counter()
            for function, cost in with_keys.items():
                grown = cost - without.get(function, 0)
                if grown > 0:
                    per_key[function] = grown
            order += [f for f, _ in per_key.most_common() if f not in order]
            start.update(without)
        _, path, line, _, _ = made[0]  # typing
        text = drive.typing_text(LACKEY_KEYS)
        steady, data = every_key(miro, path, line, list(text), drive.typed_echo(text), directory)
    # What every typed key runs goes first of all, so that it is packed tightest.
    order = [f for f in order if f in steady] + sorted(steady - set(order)) + [f for f in order if f not in steady]
    keys = len(order)
    order += [f for f, _ in start.most_common() if f not in order]
    with open(args.out, "w") as out:
        out.write(HEADER)
        out.writelines(f"{f}\n" for f in order + data)
    print(f"{args.out}: {keys} routines of a key, {len(order) - keys} of start-up, {len(data)} data objects of a key")


if __name__ == "__main__":
    main()
