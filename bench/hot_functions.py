#!/usr/bin/env python3
"""Writes bench/hot_functions.txt: the routines a key runs through, for the link.

    python3 bench/hot_functions.py --build BUILD_DIR [--out FILE]

A typed key's work is spread over some 140 routines of nearly every part of
the editor, each run once or twice. Linked in source order they lie on some
fifty pages of code, and between two keys typed by a person the processor has
mostly forgotten them: the time of a key is then largely the fetching of its
code. The link lays the routines named in hot_functions.txt side by side, in
its order, before all others (see CMakeLists.txt), which more than halves the
pages a key touches.

The list is made by running BUILD_DIR/miro under callgrind (valgrind) in a
pty through short scenes in the 200-line C file: typing 100 characters into
an empty line (the last ones scroll the view sideways), typing 50 characters
into a UTF-8 line, and the movement and editing keys (arrows, Home, End,
PgUp, PgDn, Enter, Backspace, Del, Ctrl+Y). Each scene runs once with its
keys and once without; a routine whose instructions grow with the keys is a
key's. The routines of typing come first, so that the key pressed most finds
its code packed together, then those each further scene adds, each scene's
by instructions, most first. The routines of start-up, loading the file and
quitting follow, so that a start touches fewer pages as well.

Names are the symbols as linked (mangled). A routine renamed since the list
was made is simply left in its place; run this again after larger changes
to the path of a key. Needs valgrind; takes about 20 seconds.
"""
import argparse
import collections
import os
import re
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
# The routines a key runs through: those of typing a character (the key pressed
# most) first, then those the other keys add, each most instructions first;
# then those of start-up, loading a file and quitting. The link lays them side
# by side so that a key touches few pages of code. Made by
# bench/hot_functions.py; a name no longer linked is passed over.
"""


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
            if not after_call and current:
                fields = line.split()
                if len(fields) > 1:
                    costs[current] += int(fields[1])
            after_call = False
    return costs


def run_scene(miro, path, line, keys, echoed, out):
    wrapper = ["valgrind", "--tool=callgrind", "--demangle=no", "--quiet", f"--callgrind-out-file={out}"]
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
    return self_costs(out)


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
    ap.add_argument("--out", default=os.path.join(HERE, "hot_functions.txt"))
    args = ap.parse_args()
    miro = os.path.abspath(os.path.join(args.build, "miro"))
    order, start = [], collections.Counter()
    with tempfile.TemporaryDirectory() as directory:
        for name, path, line, keys, echoed in scenes(directory):
            without = run_scene(miro, path, line, [], None, os.path.join(directory, f"{name}.0"))
            with_keys = run_scene(miro, path, line, keys, echoed, os.path.join(directory, f"{name}.n"))
            per_key = collections.Counter()
            for function, cost in with_keys.items():
                grown = cost - without.get(function, 0)
                if grown > 0:
                    per_key[function] = grown
            order += [f for f, _ in per_key.most_common() if f not in order]
            start.update(without)
    keys = len(order)
    order += [f for f, _ in start.most_common() if f not in order]
    with open(args.out, "w") as out:
        out.write(HEADER)
        out.writelines(f"{f}\n" for f in order)
    print(f"{args.out}: {keys} routines of a key, {len(order) - keys} of start-up")


if __name__ == "__main__":
    main()
