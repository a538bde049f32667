#!/usr/bin/env python3
"""The tree builds for a processor without SSE2 (an ARM machine, for one):
every source whose code can change without it is compiled so, code made and
thrown away, from its command in the build's compile database, with
-mno-sse2 on x86 (which also takes __SSE2__ away). A call of a vector row or
an intrinsic outside its guard then fails: the row is not declared, or the
intrinsic cannot be made for that processor.

A source's code can change without SSE2 when it, or a header of the tree it
includes (however deeply), tests __SSE2__ or the vector rows' macros, or
includes an intrinsics header. Every other source reads nothing that differs
and compiles as it does in the build itself, so it is not compiled again.
    tests/portability/without_sse2.py BUILD_DIR [SOURCE_DIR] [JOBS]
(scripts/test runs it after the optimised build's tests.)"""

import concurrent.futures
import json
import os
import platform
import re
import shlex
import subprocess
import sys

sys.dont_write_bytecode = True  # no cache beside the sources

INCLUDE = re.compile(r'^\s*#\s*include\s*[<"]([^>"]+)[>"]', re.M)
DEPENDS = re.compile(r'__SSE2__|__AVX2__|MORVEL_SSE2_ROWS|MORVEL_AVX2_ROWS|intrin\.h|__builtin_ia32_')


class Includes:
    """Whether a file or a header of the tree it includes depends on SSE2."""

    def __init__(self, roots):
        self.roots = roots
        self.known = {}

    def Depends(self, path):
        path = os.path.normpath(path)
        if path in self.known:
            return self.known[path]
        self.known[path] = False  # an include cycle adds nothing
        try:
            with open(path, encoding='utf-8', errors='replace') as f:
                text = f.read()
        except OSError:
            return False
        depends = bool(DEPENDS.search(text))
        for name in INCLUDE.findall(text):
            for base in [os.path.dirname(path)] + self.roots:
                header = os.path.join(base, name)
                if os.path.isfile(header):
                    depends = self.Depends(header) or depends
                    break
        self.known[path] = depends
        return depends


def Arguments(entry):
    return entry['arguments'] if 'arguments' in entry else shlex.split(entry['command'])


def WithoutSse2(entry):
    """The entry's compile command for a processor without SSE2, its object
    thrown away: unoptimised, without debug information or sanitizers,
    which only cost time here."""
    out, skip = [], False
    for arg in Arguments(entry):
        if skip:
            skip = False
            continue
        if arg == '-o':
            skip = True
            continue
        # Without -Winvalid-pch a precompiled header built for SSE2 is passed
        # over quietly and its text header read instead.
        if re.fullmatch(r'-O.?|-g.*|-fsanitize.*|-fno-sanitize.*|-Winvalid-pch', arg):
            continue
        out.append(arg)
    if platform.machine().lower() in ('x86_64', 'amd64', 'i386', 'i686'):
        out.insert(1, '-mno-sse2')
    out[1:1] = ['-O0', '-o', os.devnull]
    return out


def Compile(entry):
    run = subprocess.run(WithoutSse2(entry), cwd=entry['directory'], stdout=subprocess.PIPE,
                         stderr=subprocess.STDOUT, text=True)
    if run.returncode == 0:
        return None
    errors = [line for line in run.stdout.splitlines() if 'error' in line] or run.stdout.splitlines()
    return '%s: does not build without SSE2:\n  %s' % (entry['file'], '\n  '.join(errors[:5]))


def Chosen(entries, roots):
    """The entries of the sources whose code can change without SSE2."""
    includes = Includes(roots)
    return [e for e in entries if includes.Depends(os.path.join(e['directory'], e['file']))]


def Check(entries, jobs):
    """The sources among `entries` that do not build without SSE2."""
    with concurrent.futures.ThreadPoolExecutor(max_workers=jobs) as pool:
        return [p for p in pool.map(Compile, entries) if p]


def Entries(build_dir):
    with open(os.path.join(build_dir, 'compile_commands.json'), encoding='utf-8') as f:
        return json.load(f)


def main():
    build_dir = sys.argv[1]
    root = os.path.abspath(sys.argv[2] if len(sys.argv) > 2 else '.')
    jobs = int(sys.argv[3]) if len(sys.argv) > 3 else 2
    chosen = Chosen(Entries(build_dir), [root])
    problems = Check(chosen, jobs)
    for p in problems:
        print(p)
    print('%d sources built without SSE2, %d problems' % (len(chosen), len(problems)))
    return 1 if problems or not chosen else 0


if __name__ == '__main__':
    sys.exit(main())
