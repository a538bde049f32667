#!/usr/bin/env python3
"""Every C++ file of the tree is as clang-format lays it out with the
tree's .clang-format: a file written in another layout is named.
    tests/conventions/formatting.py [SOURCE_DIR]   (default: .)"""

import os
import re
import shutil
import subprocess
import sys

sys.dont_write_bytecode = True  # no cache beside the sources
sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import layering  # noqa: E402


# The layout of one major version of clang-format: another version lays some
# lines out otherwise, so the check and the tree's formatting commits keep to
# the one scripts/deps installs (Debian 12's clang-format).
MAJOR = 14


def MajorVersion(version_text):
    """The major version that `clang-format --version` printed, or None."""
    found = re.search(r'version (\d+)\.', version_text)
    return int(found.group(1)) if found else None


def VersionProblem(tool):
    run = subprocess.run([tool, '--version'], stdout=subprocess.PIPE, stderr=subprocess.STDOUT, text=True)
    major = MajorVersion(run.stdout)
    if major != MAJOR:
        return 'clang-format %s found; the tree is laid out by clang-format %d (scripts/deps installs it)' % (
            major, MAJOR)
    return None


def FindTool(path=None):
    """The clang-format to run: the one named with the pinned version first
    (some systems install only that name), else plain clang-format; None
    when neither is on the path (PATH when path is None)."""
    for name in ('clang-format-%d' % MAJOR, 'clang-format'):
        tool = shutil.which(name, path=path)
        if tool:
            return tool
    return None


def Check(root):
    """The files clang-format would change, and how many files were read."""
    tool = FindTool()
    if tool is None:
        return ['clang-format is not installed (scripts/deps installs it)'], 0
    wrong = VersionProblem(tool)
    if wrong:
        return [wrong], 0
    files = list(layering.SourceFiles(root))
    problems = []
    for start in range(0, len(files), 200):
        batch = files[start:start + 200]
        run = subprocess.run([tool, '--dry-run', '--Werror', '--style=file', *batch], cwd=root,
                             stdout=subprocess.PIPE, stderr=subprocess.PIPE, text=True)
        named = {line.split(':', 1)[0] for line in run.stderr.splitlines() if ': error:' in line}
        problems += ['%s: not as clang-format lays it out (%s -i %s)' % (f, os.path.basename(tool), f)
                     for f in sorted(named)]
        if run.returncode != 0 and not named:
            problems.append('clang-format failed: ' + run.stderr.strip())
    return problems, len(files)


def main():
    problems, count = Check(sys.argv[1] if len(sys.argv) > 1 else '.')
    for p in problems:
        print(p)
    print('%d files read, %d problems' % (count, len(problems)))
    return 1 if problems else 0


if __name__ == '__main__':
    sys.exit(main())
