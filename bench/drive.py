"""Driving an editor through a job, and the statistics of repeated runs.

A Session starts one editor from the table in editors.py and offers the steps
every workload is made of: wait until a file is shown, go to its end, search,
type keys one at a time (each after the previous one's echo) and quit without
saving. Each step waits for the screen rather than for a fixed time.
"""
import statistics

import testfiles
from editors import profile  # noqa: F401 (also for callers)
from ptyrun import Editor

SETTLE = 0.15        # seconds of silence that mean "the editor is done drawing"
KEY_QUIET = 0.06     # silence after a key's echo before the next key
                     # (a little above kak's 50 ms idle timer, so its idle work counts)


class BenchError(Exception):
    pass


class Session:
    def __init__(self, name, path, miro=None, extra_args=(), wrapper=(), case=None):
        """wrapper: a command the editor runs under (valgrind ...); case: as
        editors.profile takes it."""
        self.name = name
        self.profile = profile(name, miro, case)
        self.editor = Editor(list(wrapper) + self.profile["argv"] + list(extra_args) + [path])
        self.open_s = None

    # --- steps -------------------------------------------------------------
    def press(self, keys):
        """Sends a list of keys, each a name known to Editor.key() or raw text."""
        for k in keys:
            try:
                self.editor.send(self.editor.key(k))
            except KeyError:
                self.editor.send(k)

    def _shown(self, mark):
        """A test for wait_for: the screen shows mark. Questions asked while
        opening (a size warning) are answered at once."""
        pending = list(self.profile["open_answers"])

        def shown(e):
            for prompt, answer in pending:
                if e.screen.find(prompt) >= 0:
                    pending.remove((prompt, answer))
                    e.send(answer)
            return e.screen.find(mark) >= 0
        return shown

    def wait_shown(self, mark, timeout=120):
        """Waits for the first screen showing mark; seconds from spawn."""
        ed = self.editor
        when = ed.wait_for(self._shown(mark), timeout)
        if when is None:
            raise BenchError(f"{self.name}: '{mark}' never shown\n{ed.screen.text()}")
        self.open_s = when - ed.started
        ed.settle(SETTLE, timeout)
        return self.open_s

    def wait_cursor_on(self, mark, timeout=120, below_ok=True, line=None):
        """Waits until the cursor is on the row showing mark (or just below it,
        where editors put the cursor at the end of a file ending in a newline),
        or, for an editor that names its cursor line in a status text, until
        that text names `line`."""
        probe = self.profile["status_line"]

        def at(e):
            if probe and line and e.screen.find(probe.format(line=line)) >= 0:
                return True
            row = e.screen.find(mark)
            cur = e.screen.cursor()[0]
            return row >= 0 and (cur == row or (below_ok and cur == row + 1))
        when = self.editor.wait_for(at, timeout)
        if when is None:
            raise BenchError(f"{self.name}: cursor never on '{mark}'\n{self.editor.screen.text()}"
                             f"\ncursor {self.editor.screen.cursor()}")
        return when

    def go_end(self, lines, timeout=120):
        """Goes to the end of a file of `lines` lines; seconds from the key to
        the cursor on the last line."""
        self.press(self.profile["end"])
        sent = self.editor.last_input
        when = self.wait_cursor_on(testfiles.LAST_MARK, timeout, line=lines)
        self.editor.settle(SETTLE, timeout)
        return when - sent

    def search(self, needle, mark, line, timeout=120):
        """Opens the search prompt and types needle one key at a time, then the
        keys that start the search; seconds from the last of them (Enter) to
        the cursor on the row showing mark. (Keys are typed one by one because
        MIRO's input line takes one key per wait and drops keys typed ahead.)"""
        ed = self.editor
        self.press(self.profile["search_open"])
        ed.settle(SETTLE, 10)
        for ch in needle:
            ed.send(ch)
            ed.settle(KEY_QUIET, timeout)
        confirm = self.profile["search_confirm"]
        for k in confirm[:-1]:
            ed.send(k)
            ed.settle(SETTLE, timeout)
        sent = ed.send(confirm[-1])
        when = self.wait_cursor_on(mark, timeout, below_ok=False, line=line)
        ed.settle(SETTLE, timeout)
        return when - sent

    def whole_session(self, lines, timeout=120):
        """Spawn to exit as a user waits for it: the end key as soon as the
        first screen shows the file, the quit keys as soon as the cursor is on
        the last line, each question answered as soon as it shows; seconds from
        the spawn to the editor's end (its pty closed)."""
        ed = self.editor
        if ed.wait_for(self._shown(testfiles.FIRST_MARK), timeout) is None:
            raise BenchError(f"{self.name}: file never shown\n{ed.screen.text()}")
        self.press(self.profile["end"])
        self.wait_cursor_on(testfiles.LAST_MARK, timeout, line=lines)
        self.press(self.profile["quit"])
        answers = list(self.profile["answers"])

        def ended_or_asked(e):
            return e.master is None or any(e.screen.find(p) >= 0 for p, _ in answers)
        while ed.master is not None:
            if ed.wait_for(ended_or_asked, timeout) is None:
                raise BenchError(f"{self.name}: did not quit\n{ed.screen.text()}")
            for prompt, answer in list(answers):
                if ed.master is not None and ed.screen.find(prompt) >= 0:
                    answers.remove((prompt, answer))
                    ed.send(answer)
        if not ed.wait_exit(timeout):
            raise BenchError(f"{self.name}: did not end")
        return ed.closed_at - ed.started

    def begin_insert(self):
        if self.profile["insert"]:
            self.editor.send(self.profile["insert"])
            self.editor.settle(SETTLE, 10)

    def key_costs(self, keys, echoed=None, timeout=10, before=None):
        """Sends keys one at a time, each once the previous one has been answered.

        echoed(editor, index) says whether key `index` has been echoed; without
        it any output counts as the answer, and the latency runs to the last
        byte before the editor falls silent (a key that moves things may draw
        nothing that differs, as Enter among empty lines). Returns one dict per
        key: latency (seconds from the write to the echo), bytes (written to
        the terminal until the next key) and cpu (seconds of the editor's run
        time). before(editor, index), if given, sees the screen just before
        key `index` is written."""
        ed = self.editor
        costs = []
        for i, k in enumerate(keys):
            ed.settle(KEY_QUIET, timeout)
            if echoed is None and costs and costs[-1]["latency"] is not None:
                costs[-1]["latency"] = ed.last_output - costs[-1]["_sent"]
            if before:
                before(ed, i)
            cpu0, bytes0 = ed.cpu_ns(), ed.bytes_in
            sent = ed.send(k)

            def answered(e):
                if e.bytes_in == bytes0:
                    return False
                return echoed is None or echoed(e, i)
            when = ed.wait_for(answered, timeout)
            if when is None:
                when = ed.last_output if ed.bytes_in > bytes0 else None
            costs.append({"latency": None if when is None else when - sent,
                          "echoed": answered(ed), "bytes": 0, "cpu": 0.0,
                          "_cpu0": cpu0, "_bytes0": bytes0, "_sent": sent})
            if i:
                self._close_cost(costs[-2], cpu0, bytes0)
        ed.settle(KEY_QUIET * 2, timeout)
        if costs:
            if echoed is None and costs[-1]["latency"] is not None:
                costs[-1]["latency"] = ed.last_output - costs[-1]["_sent"]
            self._close_cost(costs[-1], ed.cpu_ns(), ed.bytes_in)
        return costs

    @staticmethod
    def _close_cost(cost, cpu_now, bytes_now):
        cost["cpu"] = (cpu_now - cost.pop("_cpu0")) / 1e9
        cost["bytes"] = bytes_now - cost.pop("_bytes0")
        cost.pop("_sent")

    def quit(self, timeout=60):
        """Quits without saving, answering the editor's questions; True if it ended."""
        ed = self.editor
        ed.sample_memory()
        if self.profile["leave"]:
            ed.send(self.profile["leave"])
            ed.settle(SETTLE, 5)
        self.press(self.profile["quit"])
        answered = set()
        for _ in range(8):
            ed.settle(SETTLE, 5)
            if ed.exited():
                break
            text = ed.screen.text()
            for prompt, answer in self.profile["answers"]:
                if prompt in text and prompt not in answered:
                    answered.add(prompt)
                    ed.send(answer)
                    break
        ended = ed.wait_exit(timeout)
        return ended

    def close(self):
        self.editor.close()


def _left_of_cursor(e):
    """The character just left of the cursor (on the row above when the cursor
    wrapped to column 0)."""
    row, col = e.screen.cursor()
    if col > 0:
        return e.screen.char_at(row, col - 1)
    return e.screen.char_at(row - 1, e.screen.cols - 1) if row > 0 else None


def typed_echo(text):
    """An echo test for typing text: key i shows text[i] just left of the cursor."""
    return lambda e, i: _left_of_cursor(e) == text[i]


def repeated_echo(char):
    """An echo test for typing char over and over, as (before, echoed) for
    key_costs: key i has changed the screen from what it was just before the
    key, with char just left of the cursor. (Neither the text nor the cursor
    alone tells one key's echo from the last one's once the window scrolls
    sideways a column a key; the editor's status line does.)"""
    screens = {}

    def before(e, i):
        screens[i] = e.screen.snapshot()

    def echoed(e, i):
        return e.screen.snapshot() != screens[i] and _left_of_cursor(e) == char
    return before, echoed


def typing_text(n):
    """n printable characters, no two neighbours alike."""
    letters = "abcdefghijklmnopqrstuvwxyz"
    return "".join(letters[i % 26] for i in range(n))


# --- statistics ---------------------------------------------------------------

def summary(values):
    values = [v for v in values if v is not None]
    if not values:
        return None
    return {"median": statistics.median(values), "min": min(values), "max": max(values),
            "n": len(values)}


def ratios_to_best(per_run, lower_is_better=True):
    """per_run: {editor: [value of run 0, run 1, ...]}. Returns {editor: [ratio per run]},
    each ratio to the best peer (any editor but miro) of the same run."""
    runs = max((len(v) for v in per_run.values()), default=0)
    out = {name: [] for name in per_run}
    for r in range(runs):
        peers = [v[r] for n, v in per_run.items() if n != "miro" and r < len(v) and v[r]]
        if not peers:
            continue
        best = min(peers) if lower_is_better else max(peers)
        for name, values in per_run.items():
            if r < len(values) and values[r] is not None and best:
                out[name].append(values[r] / best)
    return out
