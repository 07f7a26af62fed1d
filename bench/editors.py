"""The editors compared, with the keys each needs for the same job.

Each entry says how to start the editor on a file and which keys
- enter and leave the mode that inserts typed text (vim and kak are modal),
- go to the end of the file,
- open the search prompt (the search text and Enter follow it),
- quit, and which prompts to answer so that nothing is saved.
Key strings are sent as they are; the names "ctrl-end", "f7" and "f10" are
turned into the bytes of the terminal's current mode by Editor.key().
"""
import os
import subprocess

HERE = os.path.dirname(os.path.abspath(__file__))
DEFAULT_MIRO = os.path.join(os.path.dirname(HERE), "build", "miro")

EDITORS = {
    "miro": dict(
        argv=[DEFAULT_MIRO], package=None,
        end=["ctrl-end"], search_open=["\x06"], search_confirm="\r\r",
        quit=["esc"], answers=[("Y/N", "n"), ("(Y", "n")]),
    "mg": dict(
        argv=["mg"], package="mg",
        end=["\x1b>"], search_open=["\x1bs"], search_confirm="\r",
        quit=["\x18\x03"], answers=[("yes or no", "yes\r"), ("y or n", "n")]),
    "ne": dict(
        argv=["ne"], package="ne",
        end=["\x1be"], search_open=["\x06"], search_confirm="\r",
        quit=["\x11"], answers=[("sure?", "y")]),
    "nano": dict(
        argv=["nano"], package="nano",
        end=["\x1b/"], search_open=["\x17"], search_confirm="\r",
        quit=["\x18"], answers=[("Save modified buffer", "n")]),
    "vim": dict(
        argv=["vim", "-u", "NONE", "-i", "NONE"], package="vim",
        insert="i", leave="\x1b",
        end=["G"], search_open=["/"], search_confirm="\r",
        quit=[":q!\r"], answers=[]),
    "joe": dict(
        argv=["joe"], package="joe",
        end=["\x0bv"], search_open=["\x0bf"], search_confirm="\r\r",
        quit=["\x03"], answers=[("Lose changes", "y")]),
    "mcedit": dict(
        argv=["mcedit"], package="mc",
        end=["ctrl-end"], search_open=["f7"], search_confirm="\r",
        quit=["f10"], answers=[("Save", "n")],
        open_answers=[("Open it anyway?", "y")]),
    "micro": dict(
        argv=["micro"], package="micro",
        end=["ctrl-end"], search_open=["\x06"], search_confirm="\r",
        quit=["\x11"], answers=[("Save changes", "n")],
        # After a search micro leaves the terminal's cursor in its prompt line;
        # its status bar tells the line the cursor is on.
        status_line="({line},", search_args=["-incsearch", "false"]),
    "kak": dict(
        argv=["kak"], package="kakoune",
        insert="i", leave="\x1b",
        end=["ge"], search_open=["/"], search_confirm="\r",
        quit=[":q!\r"], answers=[]),
}

# The movement and editing keys of workload f on the 2,000,000-line file, per
# editor that has them: each step is (keys sent first, each after the editor
# fell silent; the key measured). "goto" is followed by the line number and
# "goto_end" ends it; insert-mode editors get their insert key before "enter".
PASTE = "\x1b[200~one pasted line\x1b[201~"   # a bracketed paste of one line
MOVES = {
    "miro": dict(end="ctrl-end", home="ctrl-home", goto="\x0c", goto_end="\r", up="up", down="down",
                 pgdn="pgdn", enter="\r", join="\x7f", cut_line="\x19", paste=PASTE),
    "vim": dict(end="G", home="gg", goto=":", goto_end="\r", up="up", down="down", pgdn="pgdn",
                enter="\r", join="\x7f", cut_line=["\x1b", "dd"], paste=["i", PASTE],
                args=["-c", "set backspace=2"]),
    "mg": dict(end="\x1b>", home="\x1b<", goto="\x1bxgoto-line\r", goto_end="\r", up="up", down="down",
               pgdn="pgdn", enter="\r", join="\x7f", cut_line=["\x01", "\x0b\x0b"], paste="\x19"),
    "ne": dict(end="\x1be", home="\x1bb", up="up", down="down", pgdn="pgdn", enter="\r", join="\x7f",
               cut_line="\x19"),
    "nano": dict(end="\x1b/", home="\x1b\\", goto="\x1f", goto_end="\r", up="up", down="down", pgdn="pgdn",
                 enter="\r", join="\x7f", cut_line="\x0b", paste="\x15"),
}

# The search of workload e ignores case wherever the editor can (MIRO's Ctrl+F,
# ne's, nano's, micro's and mcedit's default, vim's \c, kak's (?i), joe's
# option i; mg folds case for a lowercase text); these are the keys and
# arguments it differs in from the table above.
IGNORING_CASE = {
    "vim": dict(search_open=["/", "\\c"]),
    "kak": dict(search_open=["/", "(?i)"]),
    "joe": dict(search_confirm="\ri\r"),
}
# Workload s searches with case compared, for the editors that can be told to:
# MIRO's Ctrl+Shift+F (a kitty keyboard report), ne's CaseSearch flag (set by a
# macro at start), nano's Alt+C in its prompt, micro's ignorecase option off;
# vim, kak and joe compare case by default. mg and mcedit are left out of s.
NE_CASE_MACRO = "{dir}/case-sensitive.ne-macro"
COMPARING_CASE = {
    "miro": dict(search_open=["\x1b[102;6u"]),
    "ne": dict(search_args=["--macro", NE_CASE_MACRO]),
    "nano": dict(search_open=["\x17", "\x1bc"]),
    "micro": dict(search_args=["-incsearch", "false", "-ignorecase", "false"]),
    "vim": {}, "kak": {}, "joe": {},
}

PEERS = [name for name in EDITORS if name != "miro"]


def profile(name, miro=None, case=None):
    """The table's entry for name; case "ignored" or "compared" applies the
    keys of the search of workload e or s."""
    entry = dict(EDITORS[name])
    entry.update({"ignored": IGNORING_CASE, "compared": COMPARING_CASE}.get(case, {}).get(name, {}))
    if name == "miro" and miro:
        entry["argv"] = [miro]
    entry.setdefault("insert", "")
    entry.setdefault("leave", "")
    entry.setdefault("open_answers", [])
    entry.setdefault("status_line", None)
    entry.setdefault("search_args", [])
    return entry


def version(name, miro=None):
    entry = profile(name, miro)
    if entry["package"] is None:
        return miro_version(entry["argv"][0])
    try:
        return subprocess.run(["dpkg-query", "-W", "-f=${Version}", entry["package"]],
                              capture_output=True, text=True, timeout=10).stdout.strip() or "?"
    except OSError:
        return "?"


def miro_version(path):
    """The commit and build type MIRO was built from, as far as its tree tells."""
    root = os.path.dirname(os.path.dirname(os.path.abspath(path)))
    try:
        commit = subprocess.run(["git", "-C", root, "rev-parse", "--short", "HEAD"],
                                capture_output=True, text=True, timeout=10).stdout.strip()
    except OSError:
        commit = ""
    build_type = ""
    cache = os.path.join(os.path.dirname(os.path.abspath(path)), "CMakeCache.txt")
    if os.path.exists(cache):
        for line in open(cache, errors="replace"):
            if line.startswith("CMAKE_BUILD_TYPE:"):
                build_type = line.split("=", 1)[1].strip()
    return " ".join(x for x in (commit and f"commit {commit}", build_type) if x) or "?"


def available(name, miro=None):
    argv0 = profile(name, miro)["argv"][0]
    if os.path.sep in argv0:
        return os.access(argv0, os.X_OK)
    return any(os.access(os.path.join(d, argv0), os.X_OK)
               for d in os.environ.get("PATH", "").split(os.pathsep))


def machine():
    """One line about the machine: cores, CPU model, memory, kernel."""
    model = "?"
    try:
        for line in open("/proc/cpuinfo"):
            if line.startswith("model name"):
                model = line.split(":", 1)[1].strip()
                break
        mem_kib = next(int(l.split()[1]) for l in open("/proc/meminfo") if l.startswith("MemTotal"))
    except (OSError, StopIteration):
        mem_kib = 0
    return (f"{os.cpu_count()} cores (nproc {len(os.sched_getaffinity(0))}), {model}, "
            f"{mem_kib / 1048576:.1f} GiB memory, Linux {os.uname().release}")
