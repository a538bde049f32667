#!/usr/bin/env python3
"""docs/architecture.md stays true to the tree: every path of the source tree
that it writes as code exists (a name with <...> in it, such as
content_<area>.cpp, matches at least one file), every link to another page
leads to a file, the scene table has one row for each scene 0..37 and the
mode table one for each mode 0..15, each row names the class that its
file declares under that number (the scene's kSceneNo, the mode's entry in
the mode factory's table), every name of the code written as code
(`CGameData::DispatchMessage`, `flag::kBaseMode`, `PickBaseMode`) is a name
the sources have, and a name written with its class, namespace or
enumeration is a member of it (cpp_index.py reads the code for that). The
tables of transitions, ops, flags, settings, keys and layout lines are held
to the code by architecture_tables.py, column by column as its own text
says; the top of the page lists the same for its reader.
    tests/conventions/architecture_doc.py [SOURCE_DIR]   (default: .)"""

import glob
import os
import re
import sys

sys.dont_write_bytecode = True  # no cache beside the sources
sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import architecture_tables  # noqa: E402
import cpp_index  # noqa: E402
import layering  # noqa: E402

DOC = architecture_tables.DOC
SCENE_COUNT = 38
MODE_COUNT = 16
MODE_FACTORY = 'game/menus/adv_mode_factory.cpp'


# The first path components that make a code span a path of the source tree
# (the others name files of a game folder or of a build).
TREE = {'platform', 'frame', 'graphics', 'sound', 'game', 'plugins', 'tools', 'tests', 'bench', 'fuzz', 'docs',
        'scripts', 'cmake', '.ci', 'README.md', 'CMakeLists.txt', 'CMakePresets.json'}


def CodeSpans(text):
    return re.findall(r'`([^`\n]+)`', text)


def TreePaths(text, top):
    """The code spans that name a file or folder of the source tree."""
    paths = []
    for span in CodeSpans(text):
        if ' ' in span:
            continue
        first = span.split('/', 1)[0]
        if first in top and ('/' in span or '.' in span):
            paths.append(span)
    return paths


def ReadText(path):
    with open(path, encoding='utf-8') as f:
        return f.read()


def PathExists(root, path):
    if '<' in path:
        pattern = re.sub(r'<[^>]*>', '*', path)
        return bool(glob.glob(os.path.join(root, pattern)))
    return os.path.exists(os.path.join(root, path))


def CheckPaths(root, text, top):
    problems = []
    for path in TreePaths(text, top):
        if not PathExists(root, path):
            problems.append('%s: no such file or folder: %s' % (DOC, path))
    for target in re.findall(r'\]\(([^)#\s]+)[^)]*\)', text):
        if re.match(r'[a-z]+:', target):
            continue
        if not os.path.exists(os.path.normpath(os.path.join(root, os.path.dirname(DOC), target))):
            problems.append('%s: the link leads nowhere: %s' % (DOC, target))
    return problems


# A code span that names code: qualified names, calls, and the tree's own
# shapes of class and constant names (CName, kName) or of functions
# (CamelCase). Environment variables, commands and plain words are left out.
CODE_NAME = re.compile(r'(?:\w+::)*\w+(?:\([\w, ]*\))?')
CODE_SHAPE = re.compile(r'C[A-Z]\w*|k[A-Z]\w*|[A-Z][a-z0-9]+(?:[A-Z][a-z0-9]*)+')


def CodeNames(text):
    names = []
    for span in CodeSpans(text):
        if not CODE_NAME.fullmatch(span):
            continue
        bare = span.split('(', 1)[0]
        if '::' in span or '(' in span or CODE_SHAPE.fullmatch(bare):
            names.append(span)
    return names


_WORDS = {}


def SourceWords(root):
    """Every word of the tree's C++ sources, read once a run."""
    if root in _WORDS:
        return _WORDS[root]
    words = _WORDS[root] = set()
    for path in layering.SourceFiles(root):
        with open(os.path.join(root, path), encoding='latin-1') as f:
            words.update(re.findall(r'\w+', f.read()))
    return words


def CheckCodeNames(root, text):
    words = SourceWords(root)
    index = cpp_index.Read(root)
    problems = []
    for name in CodeNames(text):
        parts = name.split('(', 1)[0].split('::')
        missing = [part for part in parts if part not in words]
        if missing:
            problems.append('%s: the sources have no %s (written `%s`)' % (DOC, '::'.join(missing), name))
            continue
        if len(parts) > 1 and not index.HasScope(parts[0]):
            problems.append('%s: %s is no class, enumeration or namespace of the program (written `%s`)' %
                            (DOC, parts[0], name))
            continue
        for scope, member in zip(parts, parts[1:]):
            if not index.Declares(scope, member):
                problems.append('%s: %s is not a member of %s (written `%s`)' % (DOC, member, scope, name))
                break
    return problems


def TableRows(text, heading):
    """The rows under the table whose header starts with `| heading |`:
    (number, class, file) with the backticks taken off; '—' for none."""
    return [(cells[0], cells[1].strip('`'), cells[2].strip('`'))
            for cells in architecture_tables.Table(text, heading) if len(cells) >= 3]


def ClassBody(source, name):
    """The text from `class NAME` to the next class declaration, or None."""
    found = re.search(r'^class\s+%s\b[^;]*$' % re.escape(name), source, re.M)
    if not found:
        return None
    after = source[found.end():]
    following = re.search(r'^class\s+\w+[^;]*$', after, re.M)
    return after[:following.start()] if following else after


def CheckNumberedRows(root, rows, count, what, declares):
    problems = []
    numbers = []
    for number, name, path in rows:
        if not number.isdigit():
            problems.append('%s: %s table: "%s" is not a number' % (DOC, what, number))
            continue
        numbers.append(int(number))
        reason = declares(int(number), name, path)
        if reason:
            problems.append('%s: %s %s: %s' % (DOC, what, number, reason))
    if sorted(numbers) != list(range(count)):
        problems.append('%s: the %s table must have one row for each of 0..%d, in order; it has %s' %
                        (DOC, what, count - 1, numbers))
    elif numbers != sorted(numbers):
        problems.append('%s: the %s table is not in number order' % (DOC, what))
    return problems


def SceneDeclarer(root):
    def Declares(number, name, path):
        full = os.path.join(root, path)
        if not os.path.isfile(full):
            return 'no such file: %s' % path
        source = ReadText(full)
        body = ClassBody(source, name)
        if body is None:
            return '%s declares no class %s' % (path, name)
        own = re.search(r'kSceneNo\s*=\s*(\d+)', body)
        if own:
            return None if int(own.group(1)) == number else '%s is scene %s' % (name, own.group(1))
        # The startup scene is numbered beside its class.
        startup = re.search(r'constexpr int kStartupScene\s*=\s*(\d+)', source)
        if startup and int(startup.group(1)) == number:
            return None
        return '%s has no scene number in %s' % (name, path)
    return Declares


def FactoryModes(root):
    """Class name (or None) of each mode number, from the factory's table."""
    source = ReadText(os.path.join(root, MODE_FACTORY))
    table = re.search(r'kMakers\[[^\]]*\]\s*=\s*\{(.*?)\n\};', source, re.S)
    if not table:
        return None
    code = re.sub(r'//[^\n]*', '', table.group(1))
    entries = [e.strip() for e in code.split(',') if e.strip()]
    modes = []
    for entry in entries:
        made = re.fullmatch(r'&Make<(\w+)>', entry)
        modes.append(made.group(1) if made else None)
    return modes


def ModeDeclarer(root):
    modes = FactoryModes(root)

    def Declares(number, name, path):
        if modes is None:
            return 'the mode table of %s cannot be read' % MODE_FACTORY
        made = modes[number] if number < len(modes) else None
        if name == '—' or path == '—':
            return None if made is None and name == path else 'the factory makes %s' % made
        if made != name:
            return 'the factory makes %s, not %s' % (made, name)
        full = os.path.join(root, path)
        if not os.path.isfile(full) or ClassBody(ReadText(full), name) is None:
            return '%s declares no class %s' % (path, name)
        return None
    return Declares


def Check(root, text=None):
    """The problems found, one line each; empty when the page holds. The
    page is read from the tree unless its text is given."""
    if text is None:
        path = os.path.join(root, DOC)
        if not os.path.isfile(path):
            return ['%s is missing' % DOC]
        text = ReadText(path)
    problems = CheckPaths(root, text, TREE)
    problems += CheckCodeNames(root, text)
    problems += CheckNumberedRows(root, TableRows(text, 'scene'), SCENE_COUNT, 'scene', SceneDeclarer(root))
    problems += CheckNumberedRows(root, TableRows(text, 'mode'), MODE_COUNT, 'mode', ModeDeclarer(root))
    problems += architecture_tables.Check(root, cpp_index.Read(root), text)
    return problems


def main():
    root = sys.argv[1] if len(sys.argv) > 1 else '.'
    problems = Check(root)
    for problem in problems:
        print(problem)
    text = ReadText(os.path.join(root, DOC)) if os.path.isfile(os.path.join(root, DOC)) else ''
    print('%d paths checked, %d problems' % (len(TreePaths(text, TREE)), len(problems)))
    return 1 if problems else 0


if __name__ == '__main__':
    sys.exit(main())
