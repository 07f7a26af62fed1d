"""Markdown tables of repeated measurements, and their section in RESULTS.md."""
import os
import re

import drive
import editors


def number(v):
    """Three significant digits without an exponent: 1360, 48.3, 0.213."""
    if abs(v) >= 100:
        return f"{v:.0f}"
    return f"{v:.3g}"


def cell(values, unit):
    """median (min-max) of the runs, in unit ("ms", "MiB", "B", "s", "us")."""
    s = drive.summary(values)
    if s is None:
        return "failed"
    scale = {"ms": 1e3, "us": 1e6, "s": 1.0, "MiB": 1 / 1024, "B": 1.0}[unit]
    fmt = (lambda v: number(v * scale)) if unit != "B" else (lambda v: f"{v:.1f}")
    if s["min"] == s["max"]:
        return f"{fmt(s['median'])} {unit}"
    return f"{fmt(s['median'])} {unit} ({fmt(s['min'])}-{fmt(s['max'])})"


def ratio_cell(ratios):
    s = drive.summary(ratios)
    return "-" if s is None else f"{s['median']:.2f}x"


def table(metrics, results, names):
    """metrics: [(key, title, unit)]; results: {key: {editor: [per run]}}."""
    head = ["editor"]
    for _, title, unit in metrics:
        head += [title, "x best peer"]
    lines = ["| " + " | ".join(head) + " |", "|" + "---|" * len(head)]
    for name in names:
        row = [name]
        for key, _, unit in metrics:
            per_run = results.get(key, {})
            ratios = drive.ratios_to_best(per_run).get(name, [])
            row += [cell(per_run.get(name, []), unit), ratio_cell(ratios)]
        lines.append("| " + " | ".join(row) + " |")
    return "\n".join(lines)


def header(names, miro, runs, notes=()):
    lines = [f"Machine: {editors.machine()}.", "",
             f"Each figure: median (min-max) of {runs} runs, interleaved (every editor once per "
             "round); \"x best peer\": the median over the rounds of the figure divided by the "
             "best peer's figure of the same round (lower is better; below 1 beats every peer).",
             "", "Versions: " + ", ".join(f"{n} {editors.version(n, miro)}" for n in names) + "."]
    lines += [""] + list(notes) if notes else []
    return "\n".join(lines)


def write_section(path, name, text):
    """Replaces (or appends) the section between <!-- name --> markers in path."""
    begin, end = f"<!-- {name} -->", f"<!-- /{name} -->"
    block = f"{begin}\n{text.rstrip()}\n{end}\n"
    old = open(path).read() if os.path.exists(path) else "# Benchmark results\n\n"
    pattern = re.compile(re.escape(begin) + r".*?" + re.escape(end) + r"\n?", re.S)
    new = pattern.sub(lambda _: block, old) if pattern.search(old) else old.rstrip() + "\n\n" + block
    with open(path, "w") as f:
        f.write(new)
