#!/usr/bin/env python3
"""The folders of the program and the includes between them.

  scripts/layers.py --check        refuses (exit 1) every include that cmake/layers.txt
                                   does not allow: a folder includes its own files and
                                   those of the folders it builds on, directly or through
                                   others, never a folder above it
  scripts/layers.py --dot          the include graph of the folders in Graphviz form,
                                   one row per layer, bottom up; every arrow points down
  scripts/layers.py --table        the layers as a Markdown table (for the README)
"""
import collections
import os
import re
import sys

ROOT = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
# The program's main() is not part of a folder's library: it builds on the main window.
EXECUTABLES = {'app/main.cpp': 'app/gui'}
INCLUDE = re.compile(r'^\s*#\s*include\s+"([^"]+)"', re.M)


def read_layers():
    deps = collections.OrderedDict()
    with open(os.path.join(ROOT, 'cmake', 'layers.txt'), encoding='utf-8') as f:
        for line in f:
            line = line.split('#', 1)[0].strip()
            if not line:
                continue
            name, _, rest = line.partition(':')
            deps[name.strip()] = rest.split()
    return deps


def closure(deps):
    below = {}
    for name in deps:  # bottom up: what a folder builds on is already known
        s = set()
        for d in deps[name]:
            s.add(d)
            s |= below[d]
        below[name] = s
    return below


def folder_of(path, folders):
    parts = path.split('/')
    if len(parts) >= 3 and '/'.join(parts[:2]) in folders:
        return '/'.join(parts[:2])
    return parts[0] if parts[0] in folders else None


def includes(folders):
    """(from folder, to folder, file, included file) of every include between folders."""
    for name in folders:
        d = os.path.join(ROOT, name)
        for f in sorted(os.listdir(d)):
            if not f.endswith(('.cpp', '.h')):
                continue
            path = name + '/' + f
            with open(os.path.join(ROOT, path), encoding='utf-8', errors='replace') as src:
                for inc in INCLUDE.findall(src.read()):
                    if not os.path.isfile(os.path.join(ROOT, inc)):
                        continue  # a header beside the file or of a library
                    to = folder_of(inc, folders)
                    if to and to != name:
                        yield EXECUTABLES.get(path, name), to, path, inc


def rank(deps):
    r = {}
    for name in deps:
        r[name] = 1 + max((r[d] for d in deps[name]), default=-1)
    return r


def main():
    deps = read_layers()
    below = closure(deps)
    mode = sys.argv[1] if len(sys.argv) > 1 else '--check'
    if mode == '--check':
        bad = [(a, b, f, i) for a, b, f, i in includes(deps) if b != a and b not in below[a]]
        for a, b, f, i in bad:
            print(f'{f}: includes "{i}", but {a}/ does not build on {b}/ (cmake/layers.txt)', file=sys.stderr)
        return 1 if bad else 0
    if mode == '--dot':
        # Every arrow points down to what a folder includes; the arrows into common/, which
        # nearly every folder includes, are left out so the others can be read.
        edges = collections.Counter((a, b) for a, b, _, _ in includes(deps) if a != b and b != 'common')
        r = rank(deps)
        print('digraph layers {')
        print('  rankdir=TB; nodesep=0.25; ranksep=0.55;')
        print('  node [shape=box, style=filled, fillcolor="#f4f1e8", fontname="sans-serif", fontsize=11];')
        print('  edge [color="#777777", fontsize=9, fontname="sans-serif"];')
        print('  labelloc=t; label="The folders of Oboro, bottom up (an arrow: includes; every folder builds on common/)";')
        for level in sorted(set(r.values())):
            names = ' '.join(f'"{n}"' for n in deps if r[n] == level)
            # The bottom folder has no arrows drawn into it: pin it below the others.
            print(f'  {{ rank={"max" if level == 0 else "same"}; {names} }}')
        for (a, b), n in sorted(edges.items()):
            up = r[b] >= r[a]
            print(f'  "{a}" -> "{b}" [label="{n}"{", color=red, penwidth=2" if up else ""}];')
        print('}')
        return 0
    if mode == '--table':
        r = rank(deps)
        print('| layer | folders | builds on |\n|---|---|---|')
        for level in sorted(set(r.values())):
            names = [n for n in deps if r[n] == level]
            on = sorted({d for n in names for d in deps[n]})
            print(f'| {level + 1} | {" ".join("`" + n + "/`" for n in names)} | {" ".join(on)} |')
        return 0
    print(__doc__, file=sys.stderr)
    return 2


if __name__ == '__main__':
    sys.exit(main())
