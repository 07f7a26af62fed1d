#!/usr/bin/env python3
"""Google Benchmark programs measured side by side on a busy machine.

    python3 bench/alternate.py --filter Utf8Load --rounds 8 OLD_miro_bench NEW_miro_bench

Each round runs every program once, the order rotated each round, with the
benchmarks of the filter repeated in random interleaving, so the benchmarks
of one program and the programs themselves see the same load. Prints, per
program and benchmark, the minimum and the median of all repetitions, and the
ratio of each benchmark to the first one by name (e.g. a UTF-8 load to
an ASCII load): of the minimums, and the median and range of the ratios of
repetitions run next to each other.
"""
import argparse
import json
import statistics
import subprocess


def run_once(program, args):
    """{benchmark name: [real times of its repetitions, in run order]}."""
    out = subprocess.run(
        [program, f"--benchmark_filter={args.filter}", f"--benchmark_repetitions={args.repetitions}",
         "--benchmark_enable_random_interleaving=true", "--benchmark_format=json"],
        check=True, capture_output=True, text=True).stdout
    times = {}
    for row in json.loads(out)["benchmarks"]:
        if row.get("run_type") == "iteration":
            times.setdefault(row["run_name"], []).append(row["real_time"])
    return times


def main():
    parser = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    parser.add_argument("programs", nargs="+")
    parser.add_argument("--filter", default="Utf8Load")
    parser.add_argument("--rounds", type=int, default=6)
    parser.add_argument("--repetitions", type=int, default=4)
    args = parser.parse_args()
    times = {program: {} for program in args.programs}
    ratios = {program: {} for program in args.programs}
    for round_number in range(args.rounds):
        shift = round_number % len(args.programs)
        for program in args.programs[shift:] + args.programs[:shift]:
            measured = run_once(program, args)
            names = sorted(measured)
            for name, values in measured.items():
                times[program].setdefault(name, []).extend(values)
                ratios[program].setdefault(name, []).extend(
                    value / first for value, first in zip(values, measured[names[0]]))
    for program in args.programs:
        print(program)
        names = sorted(times[program])
        first_min = min(times[program][names[0]])
        for name in names:
            values = times[program][name]
            print(f"  {name:40} min {min(values):8.2f}  median {statistics.median(values):8.2f}"
                  f"  ratio of minimums {min(values) / first_min:.3f}"
                  f"  median ratio {statistics.median(ratios[program][name]):.3f}"
                  f" (range {min(ratios[program][name]):.3f}-{max(ratios[program][name]):.3f}, {len(values)} runs)")


if __name__ == "__main__":
    main()
