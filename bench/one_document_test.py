#!/usr/bin/env python3
"""one_document_test.py QUOR_BENCH

quor-bench runs each benchmark in a process of its own and gathers the results into one document. This runs a few
small benchmarks so, and once more all in one process, where the library reports them itself, and checks that both
documents say the same: one context, the same entries in the same order, each family and instance numbered as the
library numbers them, and the same fields in each entry (counters and aggregates included). Times are not compared.
"""

import json
import os
import subprocess
import sys
import tempfile

# Two instances of one family, a family of one, and a counter in each run; two repetitions give aggregates.
ARGUMENTS = ["--benchmark_filter=^(Traps|HitModifiers)/", "--benchmark_min_time=0.01", "--benchmark_repetitions=2"]


def run(bench, arguments, alone):
    environment = dict(os.environ)
    if alone:
        environment["QUOR_BENCH_ALONE"] = "1"
    else:
        environment.pop("QUOR_BENCH_ALONE", None)
    done = subprocess.run([bench] + ARGUMENTS + arguments, env=environment, stdout=subprocess.PIPE,
                          stderr=subprocess.DEVNULL, text=True, timeout=300)
    if done.returncode != 0:
        sys.exit(f"quor-bench {' '.join(arguments)} ended with {done.returncode}")
    return done.stdout


def shape(document, where):
    """What of a document does not depend on the times."""
    try:
        parsed = json.loads(document)
    except json.JSONDecodeError as error:
        sys.exit(f"{where} is not one JSON document: {error}\n{document[:2000]}")
    entries = [(entry["name"], entry["family_index"], entry["per_family_instance_index"], entry["run_type"],
                sorted(entry)) for entry in parsed["benchmarks"]]
    return sorted(parsed["context"]), entries


def compare(gathered, alone, where):
    if gathered != alone:
        sys.exit(f"{where} differs from a run in one process:\n{gathered}\nagainst\n{alone}")


def main():
    bench = sys.argv[1]
    with tempfile.TemporaryDirectory() as folder:
        ours, theirs = os.path.join(folder, "gathered.json"), os.path.join(folder, "alone.json")

        # The document on standard output shows only the aggregates; the file keeps every run.
        flags = ["--benchmark_format=json", "--benchmark_display_aggregates_only=true"]
        shown = shape(run(bench, flags + ["--benchmark_out=" + ours], False), "standard output")
        with open(ours) as file:
            kept = shape(file.read(), "the file")
        shownAlone = shape(run(bench, flags + ["--benchmark_out=" + theirs], True), "standard output in one process")
        with open(theirs) as file:
            keptAlone = shape(file.read(), "the file in one process")
        compare(shown, shownAlone, "standard output")
        compare(kept, keptAlone, "the file")
        names = [entry[0] for entry in kept[1]]
        for name in ("HitModifiers/quor", "HitModifiers/peer", "Traps/quor/0", "Traps/quor/50", "Traps/peer/50"):
            if name not in names:
                sys.exit(f"{name} is missing from the file: {names}")
        if any(entry[3] != "aggregate" for entry in shown[1]):
            sys.exit("standard output shows more than the aggregates")

        # On the console each child prints its rows, and the file still gathers them all.
        os.remove(ours)
        console = run(bench, ["--benchmark_out=" + ours], False)
        with open(ours) as file:
            compare(shape(file.read(), "the file after the console")[1], kept[1], "the file after the console")
        for name in ("HitModifiers/quor", "Traps/peer/50"):
            if name not in console:
                sys.exit(f"the console does not show {name}:\n{console}")


if __name__ == "__main__":
    main()
