#!/usr/bin/env python3
"""One truth about the environment variables: the variables the program reads
(every "MORVEL_..." name its sources hand to a reader of the environment),
the list in `morvel --help` and the list of the README's automation section
name the same variables; the help and the README mark the same ones as
headless only (their words begin with "headless"); and every read goes
through platform::EnvironmentValue or the platform's own check of the
automation variables, where an empty value counts as unset, never through a
getenv of its own.
    tests/conventions/environment_doc.py [SOURCE_DIR [BUILD_DIR]]   (default: . and build)"""

import os
import re
import subprocess
import sys

# The game's own code; the tools, tests and benchmarks are programs of their own.
PRODUCT = ('platform', 'frame', 'graphics', 'sound', 'game', 'plugins')
NAME = re.compile(r'"(MORVEL_[A-Z0-9_]+)"')
# A read that does not go through EnvironmentValue (or the checker's Value).
OWN_READ = re.compile(r'\b(?:std::)?(?:secure_)?getenv\s*\(\s*"(MORVEL_[A-Z0-9_]+)"')
# A line of a list: "  MORVEL_NAME=FORM   words", the words at least two
# blanks after the form; the lines that go on are indented further.
ENTRY = re.compile(r'^(\s+)(MORVEL_[A-Z0-9_]+)=(\S+)\s{2,}(\S.*)$')


def ReadVariables(root):
    """{name: [files that name it]} of the product sources, and the problems
    of reads that go past EnvironmentValue."""
    names, problems = {}, []
    for top in PRODUCT:
        for folder, _, files in os.walk(os.path.join(root, top)):
            for leaf in sorted(files):
                if not leaf.endswith(('.cpp', '.h')):
                    continue
                path = os.path.join(folder, leaf)
                with open(path, encoding='utf-8') as f:
                    text = f.read()
                relative = os.path.relpath(path, root)
                for name in NAME.findall(text):
                    names.setdefault(name, []).append(relative)
                for match in OWN_READ.finditer(text):
                    line = text.count('\n', 0, match.start()) + 1
                    problems.append(f'{relative}:{line}: {match.group(1)} is read with getenv, where an empty value '
                                    'would not count as unset: read it with platform::EnvironmentValue')
    return names, problems


def ListedVariables(text):
    """{name: its words, lines joined} of every list entry in the text."""
    listed, current, indent = {}, None, 0
    for line in text.splitlines():
        match = ENTRY.match(line)
        if match:
            current, indent = match.group(2), len(match.group(1))
            listed[current] = match.group(4)
        elif current and line.strip() and len(line) - len(line.lstrip()) > indent + 8:
            listed[current] += ' ' + line.strip()
        else:
            current = None
    return listed


def HeadlessOnly(words):
    return words.startswith('headless')


def Problems(read, readme, help_text):
    """What makes the three disagree, as sentences."""
    problems = []
    listed = {'the README': ListedVariables(readme), 'morvel --help': ListedVariables(help_text)}
    for where, names in listed.items():
        if not names:
            problems.append(f'{where} lists no variable')
        for name in sorted(set(read) - set(names)):
            problems.append(f'{name} is read by {", ".join(sorted(set(read[name])))} but {where} does not list it')
        for name in sorted(set(names) - set(read)):
            problems.append(f'{where} lists {name}, which the program does not read')
    readme_list, help_list = listed['the README'], listed['morvel --help']
    for name in sorted(set(readme_list) & set(help_list)):
        a, b = HeadlessOnly(readme_list[name]), HeadlessOnly(help_list[name])
        if a != b:
            problems.append(f'{name}: the README says it is {"" if a else "not "}headless only, morvel --help says '
                            f'it is {"" if b else "not "}("{readme_list[name]}" / "{help_list[name]}")')
    return problems


def HelpText(build):
    run = subprocess.run([os.path.join(build, 'bin', 'morvel'), '--help'], capture_output=True, text=True,
                         timeout=60, stdin=subprocess.DEVNULL)
    if run.returncode != 0:
        raise RuntimeError(f'morvel --help ended with status {run.returncode}: {run.stderr}')
    return run.stdout


def Check(root, build):
    read, problems = ReadVariables(root)
    with open(os.path.join(root, 'README.md'), encoding='utf-8') as f:
        readme = f.read()
    return problems + Problems(read, readme, HelpText(build)), len(read)


def main():
    root = sys.argv[1] if len(sys.argv) > 1 else '.'
    build = sys.argv[2] if len(sys.argv) > 2 else os.path.join(root, 'build')
    problems, count = Check(root, build)
    for problem in problems:
        print(problem, file=sys.stderr)
    if problems:
        sys.exit(1)
    print(f'environment variables: the {count} the program reads are in the README and morvel --help alike')


if __name__ == '__main__':
    main()
