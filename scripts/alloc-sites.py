#!/usr/bin/env python3
"""Groups the allocation call stacks a benchmark printed under TP_ALLOC_TRACE=1 by where they
come from, most frequent first, so a steady frame that allocates shows the line that does it.

    TP_ALLOC_TRACE=1 build/release/bench/bench_game --benchmark_filter=BM_WorkersFrame 2> trace.txt
    scripts/alloc-sites.py trace.txt [--depth 8]
"""
import argparse
import collections
import re
import subprocess
import sys

FRAME = re.compile(r"^(?P<obj>[^(\[]+)\((?P<sym>[^)]*)\)\s*\[(?P<addr>0x[0-9a-f]+)\]")
# frames that only say "memory was asked for", not by whom
PLUMBING = ("operator new", "_Znwm", "std::", "__gnu_cxx::", "bool nlohmann::", "traceAllocation", "std::__new_allocator", "std::allocator",
            "__gnu_cxx::new_allocator", "std::allocator_traits", "std::_Vector_base",
            "std::__cxx11::basic_string", "std::_Function_base", "backtrace")


def read_stacks(path):
    stacks, current = [], None
    with open(path, errors="replace") as f:
        for line in f:
            if line.startswith("alloc {"):
                current = []
            elif line.startswith("}") and current is not None:
                stacks.append(tuple(current))
                current = None
            elif current is not None:
                m = FRAME.match(line.strip())
                if m:
                    current.append((m.group("obj"), m.group("sym")))
    return stacks


def short(func):
    """A C++ name without its template and call arguments: tp::Pool::Take(...)."""
    out, depth = [], 0
    for ch in func:
        if ch in "<(":
            if depth == 0:
                out.append("<>" if ch == "<" else "()")
            depth += 1
        elif ch in ">)" and depth:
            depth -= 1
        elif depth == 0:
            out.append(ch)
    return "".join(out).replace("operator()", "operator")


def resolve(frames):
    """(object, "+0xoffset") -> "function at file:line" through addr2line, one call per object."""
    by_obj = collections.defaultdict(set)
    for obj, sym in frames:
        if sym.startswith("+0x"):
            by_obj[obj].add(sym[1:])
    names = {}
    for obj, offsets in by_obj.items():
        offsets = sorted(offsets)
        out = subprocess.run(["addr2line", "-e", obj, "-f", "-C", "-i", "-a", *offsets],
                             capture_output=True, text=True).stdout.splitlines()
        current, parts = None, []
        i = 0
        while i < len(out):
            if out[i].startswith("0x"):
                if current is not None:
                    names[(obj, "+" + current)] = parts
                current, parts = out[i], []
                i += 1
                continue
            func = out[i]
            loc = out[i + 1] if i + 1 < len(out) else "?"
            parts.append(f"{short(func)} ({loc.split('/src/')[-1]})")
            i += 2
        if current is not None:
            names[(obj, "+" + current)] = parts
    # addr2line prints the addresses zero-padded; match them back by value
    by_value = {(o, int(k[1:], 16)): v for (o, k), v in names.items()}
    return lambda f: by_value.get((f[0], int(f[1][1:], 16)), [f"{f[0]}({f[1]})"]) \
        if f[1].startswith("+0x") else [f"{f[0]}({f[1]})"]


def main():
    ap = argparse.ArgumentParser()
    ap.add_argument("trace")
    ap.add_argument("--depth", type=int, default=8, help="frames shown per site")
    ap.add_argument("--top", type=int, default=30)
    args = ap.parse_args()
    stacks = read_stacks(args.trace)
    if not stacks:
        print("no traced allocations")
        return
    name = resolve({f for s in stacks for f in s})
    grouped = collections.Counter()
    for s in stacks:
        lines = [n for f in s for n in name(f)]
        lines = [n for n in lines if not n.startswith(PLUMBING)]
        grouped[tuple(lines[:args.depth])] += 1
    print(f"{len(stacks)} allocations traced, {len(grouped)} sites")
    for site, count in grouped.most_common(args.top):
        print(f"\n{count}x")
        for n in site:
            print("   ", n)


if __name__ == "__main__":
    sys.exit(main())
