"""Runs one editor in its own pseudo-terminal and watches its screen.

The screen the editor paints is kept by libvterm (through ctypes), which also
answers the terminal queries editors send at start-up (device attributes,
cursor position reports), so each editor sees a plain xterm-like terminal of
80x25. Times are from time.perf_counter(); CPU time is the sum of the
editor's threads' run time from /proc/PID/task/*/schedstat (nanoseconds);
the figures of the whole run (CPU, peak resident memory) come from wait4()
when the editor is reaped.

    python3 bench/ptyrun.py [--keys KEYS] -- editor args...
runs an editor, sends KEYS (Python escapes, e.g. '\\x1b>') after the screen
settles and prints the screen: handy for learning a peer's prompts.
"""
import ctypes
import ctypes.util
import fcntl
import os
import re
import select
import signal
import struct
import sys
import tempfile
import termios
import time

ROWS, COLS = 25, 80


class _Pos(ctypes.Structure):
    _fields_ = [("row", ctypes.c_int), ("col", ctypes.c_int)]


class _Rect(ctypes.Structure):
    _fields_ = [("start_row", ctypes.c_int), ("end_row", ctypes.c_int),
                ("start_col", ctypes.c_int), ("end_col", ctypes.c_int)]


def _load_vterm():
    name = ctypes.util.find_library("vterm") or "libvterm.so.0"
    lib = ctypes.CDLL(name)
    lib.vterm_new.restype = ctypes.c_void_p
    lib.vterm_new.argtypes = [ctypes.c_int, ctypes.c_int]
    lib.vterm_free.argtypes = [ctypes.c_void_p]
    lib.vterm_set_utf8.argtypes = [ctypes.c_void_p, ctypes.c_int]
    lib.vterm_input_write.restype = ctypes.c_size_t
    lib.vterm_input_write.argtypes = [ctypes.c_void_p, ctypes.c_char_p, ctypes.c_size_t]
    lib.vterm_output_read.restype = ctypes.c_size_t
    lib.vterm_output_read.argtypes = [ctypes.c_void_p, ctypes.c_char_p, ctypes.c_size_t]
    lib.vterm_obtain_screen.restype = ctypes.c_void_p
    lib.vterm_obtain_screen.argtypes = [ctypes.c_void_p]
    lib.vterm_obtain_state.restype = ctypes.c_void_p
    lib.vterm_obtain_state.argtypes = [ctypes.c_void_p]
    lib.vterm_screen_reset.argtypes = [ctypes.c_void_p, ctypes.c_int]
    lib.vterm_screen_enable_altscreen.argtypes = [ctypes.c_void_p, ctypes.c_int]
    lib.vterm_state_get_cursorpos.argtypes = [ctypes.c_void_p, ctypes.POINTER(_Pos)]
    lib.vterm_screen_get_text.restype = ctypes.c_size_t
    lib.vterm_screen_get_text.argtypes = [ctypes.c_void_p, ctypes.c_char_p, ctypes.c_size_t, _Rect]
    lib.vterm_screen_get_cell.restype = ctypes.c_int
    lib.vterm_screen_get_cell.argtypes = [ctypes.c_void_p, _Pos, ctypes.c_void_p]
    return lib


_vt = _load_vterm()


class Screen:
    """An 80x25 terminal screen fed with the editor's output."""

    def __init__(self, rows=ROWS, cols=COLS):
        self.rows, self.cols = rows, cols
        self.vt = _vt.vterm_new(rows, cols)
        _vt.vterm_set_utf8(self.vt, 1)
        self.screen = _vt.vterm_obtain_screen(self.vt)
        self.state = _vt.vterm_obtain_state(self.vt)
        _vt.vterm_screen_enable_altscreen(self.screen, 1)
        _vt.vterm_screen_reset(self.screen, 1)
        self._cell = ctypes.create_string_buffer(256)   # larger than VTermScreenCell
        self._reply = ctypes.create_string_buffer(4096)
        self._text = ctypes.create_string_buffer(rows * cols * 8)

    def close(self):
        if self.vt:
            _vt.vterm_free(self.vt)
            self.vt = None

    def feed(self, data):
        _vt.vterm_input_write(self.vt, data, len(data))

    def replies(self):
        """What the terminal answers to the queries fed so far."""
        out = b""
        while True:
            n = _vt.vterm_output_read(self.vt, self._reply, len(self._reply))
            if not n:
                return out
            out += self._reply.raw[:n]

    def cursor(self):
        pos = _Pos()
        _vt.vterm_state_get_cursorpos(self.state, ctypes.byref(pos))
        return pos.row, pos.col

    def char_at(self, row, col):
        _vt.vterm_screen_get_cell(self.screen, _Pos(row, col), self._cell)
        code = struct.unpack_from("<I", self._cell.raw, 0)[0]
        if code == 0 or code > 0x10FFFF:
            return " "
        return chr(code)

    def row_text(self, row):
        n = _vt.vterm_screen_get_text(self.screen, self._text, len(self._text),
                                      _Rect(row, row + 1, 0, self.cols))
        return self._text.raw[:n].decode("utf-8", "replace")

    def rows_text(self):
        return [self.row_text(r) for r in range(self.rows)]

    def text(self):
        return "\n".join(t.rstrip() for t in self.rows_text())

    def snapshot(self):
        """The whole screen and the cursor, to tell whether anything changed."""
        n = _vt.vterm_screen_get_text(self.screen, self._text, len(self._text),
                                      _Rect(0, self.rows, 0, self.cols))
        return self._text.raw[:n], self.cursor()

    def find(self, needle):
        """The first row showing needle, or -1."""
        for r, text in enumerate(self.rows_text()):
            if needle in text:
                return r
        return -1


def clean_env(home):
    env = {"TERM": "xterm-256color", "HOME": home, "LANG": "C.UTF-8",
           "PATH": os.environ.get("PATH", "/usr/bin:/bin"), "SHELL": "/bin/sh",
           "USER": os.environ.get("USER", "bench"), "LOGNAME": os.environ.get("USER", "bench"),
           "TMPDIR": home}
    return env


_PRIVATE_MODE = re.compile(rb"\x1b\[\?([0-9;]+)([hl])")


class Editor:
    """One editor running in its own pty of 80x25 with an empty HOME."""

    def __init__(self, argv, cwd=None, extra_env=None):
        self.home = tempfile.mkdtemp(prefix="bench-home-")
        env = clean_env(self.home)
        env.update(extra_env or {})
        self.screen = Screen()
        self.cursor_keys_application = False
        self.bytes_in = 0           # bytes the editor wrote to the terminal
        self.last_output = None     # perf_counter() of the last byte read
        self.closed_at = None       # perf_counter() when the pty was seen closed
        self.rusage = None
        self.peak_kib = 0
        self.status = None
        master, slave = os.openpty()
        fcntl.ioctl(slave, termios.TIOCSWINSZ, struct.pack("HHHH", ROWS, COLS, 0, 0))
        self.started = time.perf_counter()
        self.last_input = self.started
        pid = os.fork()
        if pid == 0:
            try:
                os.setsid()
                fcntl.ioctl(slave, termios.TIOCSCTTY, 0)
                for fd in (0, 1, 2):
                    os.dup2(slave, fd)
                os.closerange(3, 1024)
                # Files editors leave behind (DEADJOE, #autosave#) go to the temporary HOME.
                os.chdir(cwd or self.home)
                os.execvpe(argv[0], argv, env)
            finally:
                os._exit(127)
        os.close(slave)
        self.pid, self.master = pid, master

    # --- reading -----------------------------------------------------------
    def _read_once(self, timeout):
        """Reads what is there within timeout; False once the pty is closed."""
        if self.master is None:
            return False
        ready, _, _ = select.select([self.master], [], [], max(0.0, timeout))
        if not ready:
            return True
        try:
            data = os.read(self.master, 65536)
        except OSError:
            data = b""
        if not data:
            self.closed_at = time.perf_counter()  # every copy of the pty closed: the editor has ended
            self._close_master()
            return False
        self.last_output = time.perf_counter()
        self.bytes_in += len(data)
        for mode in _PRIVATE_MODE.finditer(data):
            if b"1" in mode.group(1).split(b";"):
                self.cursor_keys_application = mode.group(2) == b"h"
        self.screen.feed(data)
        reply = self.screen.replies()
        if reply:
            try:
                os.write(self.master, reply)
            except OSError:
                pass
        return True

    def _close_master(self):
        if self.master is not None:
            os.close(self.master)
            self.master = None

    def wait_for(self, condition, timeout=60.0):
        """Reads until condition(self) holds; returns the time it first held, or None."""
        deadline = time.perf_counter() + timeout
        while True:
            if condition(self):
                return self.last_output or time.perf_counter()
            now = time.perf_counter()
            if now >= deadline or not self._read_once(min(0.05, deadline - now)):
                return None if not condition(self) else self.last_output

    def settle(self, quiet=0.1, timeout=60.0):
        """Reads until the editor has been silent for quiet seconds."""
        deadline = time.perf_counter() + timeout
        while self.master is not None:
            now = time.perf_counter()
            since = now - max(self.last_output or self.started, self.last_input)
            if since >= quiet or now >= deadline:
                return
            self._read_once(min(quiet - since, deadline - now))

    # --- writing -----------------------------------------------------------
    def send(self, keys):
        if isinstance(keys, str):
            keys = keys.encode()
        os.write(self.master, keys)
        self.last_input = time.perf_counter()
        return self.last_input

    def key(self, name):
        """The bytes of a named key as this terminal sends them now."""
        arrows = {"up": "A", "down": "B", "right": "C", "left": "D"}
        if name in arrows:
            return ("\x1bO" if self.cursor_keys_application else "\x1b[") + arrows[name]
        return {"pgdn": "\x1b[6~", "ctrl-end": "\x1b[1;5F", "ctrl-home": "\x1b[1;5H", "f7": "\x1b[18~",
                "f10": "\x1b[21~", "esc": "\x1b", "enter": "\r"}[name]

    # --- measuring ---------------------------------------------------------
    def cpu_ns(self):
        """Run time of all the editor's threads so far, in nanoseconds."""
        total = 0
        try:
            for task in os.listdir(f"/proc/{self.pid}/task"):
                with open(f"/proc/{self.pid}/task/{task}/schedstat") as f:
                    total += int(f.read().split()[0])
        except OSError:
            pass
        return total

    def sample_memory(self):
        """Reads the editor's peak resident memory so far (VmHWM, KiB): the
        rusage figure would also count the harness's own memory from before exec."""
        try:
            with open(f"/proc/{self.pid}/status") as f:
                for line in f:
                    if line.startswith("VmHWM:"):
                        self.peak_kib = max(self.peak_kib, int(line.split()[1]))
        except OSError:
            pass
        return self.peak_kib

    def exited(self):
        if self.rusage is None:
            pid, status, usage = os.wait4(self.pid, os.WNOHANG)
            if pid:
                self.status, self.rusage = status, usage
        return self.rusage is not None

    def wait_exit(self, timeout=30.0):
        """Drains the pty until the editor ends; kills it after timeout. True if it ended itself."""
        deadline = time.perf_counter() + timeout
        while not self.exited():
            if time.perf_counter() >= deadline:
                self.kill()
                return False
            if not self._read_once(0.02):
                time.sleep(0.005)
        self._close_master()
        return True

    def kill(self):
        if self.rusage is None:
            try:
                os.kill(self.pid, signal.SIGKILL)
            except ProcessLookupError:
                pass
            _, self.status, self.rusage = os.wait4(self.pid, 0)
        self._close_master()

    def close(self):
        self.kill()
        self.screen.close()
        os.system(f"rm -rf '{self.home}'")

    @property
    def peak_rss_kib(self):
        return self.peak_kib or None

    @property
    def total_cpu_s(self):
        return (self.rusage.ru_utime + self.rusage.ru_stime) if self.rusage else None


def main():
    args = sys.argv[1:]
    keys = []
    while args and args[0] != "--":
        if args[0] == "--keys":
            keys.append(args[1].encode().decode("unicode_escape"))
            args = args[2:]
        else:
            sys.exit(__doc__)
    editor = Editor(args[1:])
    editor.settle(0.5, 10)
    for k in keys:
        editor.send(k)
        editor.settle(0.5, 20)
    print(editor.screen.text())
    print("cursor", editor.screen.cursor(), "bytes", editor.bytes_in, "cpu ms", editor.cpu_ns() / 1e6)
    editor.close()


if __name__ == "__main__":
    main()
