"""The files the benchmarks open, generated into a temporary directory.

Every file is made the same way on every run (fixed content, no randomness), so
figures from different runs and machines compare. Marker texts let the driver
see from the screen where the editor is: FIRST_MARK on the first line,
MIDDLE_MARK on the middle line of the big text file, LAST_MARK (with the
search needle NEEDLE) on the last line. No other line holds them.
"""
import os

FIRST_MARK = "FIRST-LINE"
MIDDLE_MARK = "MIDDLE-MARK"
LAST_MARK = "END-OF-FILE"
NEEDLE = "needle_in_haystack_42"
C_FIRST = "#include <stdio.h>"
SIXTEEN = "int counter = 0;"          # a 16-character line
assert len(SIXTEEN) == 16
# Two 40-character lines for typing into a UTF-8 line beside an ASCII one: accented
# Latin and Cyrillic (2 bytes each), CJK (3 bytes, two columns wide). 54 bytes, so
# that 100 "é" typed into it stay within the editor's 255 bytes a line.
FORTY_UTF8 = "Cafe crème à la mode, мир дом, 東京駅 to go"
FORTY_ASCII = "int checksum = compute(total, calls, 4);"
assert len(FORTY_UTF8) == len(FORTY_ASCII) == 40
assert len(FORTY_UTF8.encode()) + 2 * 100 <= 255

_WORDS = ("alpha bravo charlie delta echo foxtrot golf hotel india juliet kilo lima "
          "mike november oscar papa quebec romeo sierra tango uniform victor whiskey "
          "xray yankee zulu time file line text word screen editor buffer cursor").split()


def _word_line(i, length):
    """Words picked by i, cut to about length characters (never holding a marker)."""
    out, k = [], i
    while sum(len(w) + 1 for w in out) < length:
        out.append(_WORDS[k % len(_WORDS)])
        k = k * 7 + 3
    return " ".join(out)[:length].rstrip()


def seven_line_c(path):
    with open(path, "w") as f:
        f.write(f'{C_FIRST}\n\nint main(void)\n{{\n    puts("hello");\n    return 0;\n}}\n')


TYPE_LINE = 11            # the empty line of c_file_200 the typing goes to (1-based)
SIXTEEN_LINE = 12         # the 16-character line right below it


FORTY_LINE = 13           # the line below SIXTEEN that the forty-character files replace


def _c_lines():
    """The 200 lines of c_file_200: line TYPE_LINE empty, SIXTEEN below it."""
    lines = [C_FIRST, "#include <stdlib.h>", "", "/* counters of the benchmark */",
             "static int total;", "static int calls;", "", "int step(int x)", "{",
             "    return x + 1;"]
    assert len(lines) == TYPE_LINE - 1
    lines += ["", SIXTEEN]
    n = 0
    while len(lines) < 199:
        lines.append(f"int value_{n}(int a) {{ return a * {n} + step(a); }}")
        n += 1
    lines.append("/* end */")
    return lines


def _write_lines(path, lines):
    with open(path, "w", encoding="utf-8") as f:
        f.write("\n".join(lines) + "\n")


def c_file_200(path):
    _write_lines(path, _c_lines())


def c_file_forty(path, forty):
    """c_file_200 with line FORTY_LINE replaced by forty: the same file but for that line."""
    lines = _c_lines()
    lines[FORTY_LINE - 1] = forty
    _write_lines(path, lines)


def xml_file(path, lines=150_000, size=6_000_000):
    """An XML-like file of `lines` lines and about `size` bytes."""
    per_line = size // lines
    with open(path, "w") as f:
        f.write(f'<?xml version="1.0"?> <!-- {FIRST_MARK} -->\n<catalog>\n')
        chunk = []
        for i in range(2, lines - 1):
            head = f'  <item id="{i}" kind="{_WORDS[i % len(_WORDS)]}">'
            tail = "</item>"
            body = _word_line(i, max(1, per_line - len(head) - len(tail) - 1))
            chunk.append(head + body + tail + "\n")
            if len(chunk) == 10000:
                f.write("".join(chunk))
                chunk = []
        f.write("".join(chunk))
        f.write(f"</catalog> <!-- {LAST_MARK} -->\n")


def text_file(path, lines=2_000_000, size=100_000_000):
    """A plain text file of `lines` lines and about `size` bytes with the three markers."""
    per_line = size // lines - 1
    middle = lines // 2
    variants = [_word_line(i, per_line - 8) for i in range(997)]
    with open(path, "w") as f:
        chunk = [f"{FIRST_MARK} {variants[0]}\n"]
        for i in range(2, lines):
            if i == middle:
                chunk.append(f"{MIDDLE_MARK} of the file\n")
            else:
                chunk.append(f"{i:07d} {variants[i % 997]}\n")
            if len(chunk) >= 20000:
                f.write("".join(chunk))
                chunk = []
        chunk.append(f"{LAST_MARK} {NEEDLE} last line\n")
        f.write("".join(chunk))


def ne_case_macro(path):
    """A macro for ne's --macro that makes its searches compare case."""
    with open(path, "w") as f:
        f.write("CaseSearch 1\n")


def make(directory, which):
    """Creates the named files in directory (once) and returns {name: path}."""
    makers = {"c7": ("small.c", seven_line_c), "c200": ("typing.c", c_file_200),
              "c200a": ("typing-ascii.c", lambda p: c_file_forty(p, FORTY_ASCII)),
              "c200u": ("typing-utf8.c", lambda p: c_file_forty(p, FORTY_UTF8)),
              "xml": ("catalog.xml", xml_file), "big": ("big.txt", text_file),
              "ne_case": ("case-sensitive.ne-macro", ne_case_macro)}
    paths = {}
    for name in which:
        filename, maker = makers[name]
        path = os.path.join(directory, filename)
        if not os.path.exists(path):
            maker(path)
        paths[name] = path
    return paths
