#!/usr/bin/env python3
"""The layers of the source tree hold: no file includes a folder above its
own, the host is reached only from platform/, and the game's folders keep
their order.
    tests/conventions/layering.py [SOURCE_DIR]   (default: .)

From the bottom: platform/ (the host), frame/, then graphics/ (with
graphics/kernels/) beside sound/, then the game and the plug-ins, then the
development tools, then the tests, benchmarks and fuzz targets, which may
include anything. A folder includes its own layer and those below; two
folders side by side in one layer do not include each other. Inside the
game the order is transitions, shell, engine, menus, scenes, with the few
edges of ALLOWED leaning the other way by design.

In the program's own layers (frame, graphics, sound, game) an include in
angle brackets must be a header of the C or C++ standard library, or of the
compiler's vector intrinsics; a quoted include must be a file of the tree.
Headers of SDL, FreeType, the codecs, POSIX and the other host libraries,
and the standard library's own roads to the host's files (<filesystem>,
<fstream>), belong to platform/ alone, and so do calls that read the
environment or open host files (getenv, fopen, ...). The plug-ins stand
where outside plug-ins stand and are built on the host's codecs; the tools
and the tests drive the host themselves; neither is held to this."""

import os
import re
import sys

sys.dont_write_bytecode = True  # no cache beside the sources

# folder -> (rank, group). A file belongs to the longest folder that
# prefixes its path; files of a folder not listed are an error, so that a new
# top-level folder gets its place here first. Each plug-in (plugins/NAME/)
# is a group of its own beside the game.
LAYERS = {
    'platform': (0, 'platform'),
    'frame': (1, 'frame'),
    'graphics': (2, 'graphics'),
    'sound': (2, 'sound'),
    'game': (3, 'game'),
    'tools': (4, 'tools'),
    'tests': (5, 'harness'),
    'bench': (5, 'harness'),
    'fuzz': (5, 'harness'),
}
# Top-level folders that hold no sources of the program.
NOT_SOURCES = {'.git', '.ci', 'cmake', 'docs', 'scripts', 'save'}

# The game's folders, from the bottom.
GAME_ORDER = ['game/transitions', 'game/shell', 'game/engine', 'game/menus', 'game/scenes']

# Includes that lean upward by design: (including file or folder, included
# folder, why). A folder entry covers every file in it.
ALLOWED = [
    ('game/engine', 'game/menus', 'the engine owns the stack of modes: its commands switch modes'),
    ('game/shell/scenario_text_plane.h', 'game/engine', "the shell's message text is the engine's HTML text"),
    ('game/shell/html_text_plane.h', 'game/engine', "the shell's text pages are laid out by the engine's text"),
    ('game/shell/part_group.h', 'game/engine', 'the part group holds the engine through its interface'),
    ('game/shell/part_group.cpp', 'game/engine', 'the part group copies the shared parts from the engine'),
    ('game/shell/part_group_links.cpp', 'game/engine', 'the part group reaches the message text'),
    ('game/shell/scene_startup.h', 'game/engine', 'the startup scene builds the shared game objects'),
    ('game/shell/scene_startup.cpp', 'game/engine', 'the startup scene builds the shared game objects'),
    ('game/shell/scene_startup.cpp', 'game/menus', 'the startup scene builds the mode control'),
    ('game/shell/scene_startup.cpp', 'game/transitions', 'the startup scene builds the fades'),
    ('game/shell/main.cpp', 'game/scenes', 'the executable registers every scene'),
    ('game/shell/main.cpp', 'game/menus', 'the executable clears stale save files before anything is written'),
]

# Folders held to the host rules.
PROGRAM = ('frame', 'graphics', 'sound', 'game')
# Programs the build runs inside those folders, not part of the game.
BUILD_STEPS = {'graphics/blend_tables_maker.cpp'}
# Files the build makes, which quoted includes may name.
GENERATED = {'blend_tables_data.h'}

STANDARD = set('''
algorithm any array atomic barrier bit bitset charconv chrono codecvt compare complex concepts
condition_variable coroutine deque exception execution expected format forward_list functional future
initializer_list iomanip ios iosfwd iostream istream iterator latch limits list locale map memory
memory_resource mutex new numbers numeric optional ostream queue random ranges ratio regex
scoped_allocator semaphore set shared_mutex source_location span sstream stack stdexcept stop_token
streambuf string string_view syncstream system_error thread tuple type_traits typeindex typeinfo
unordered_map unordered_set utility valarray variant vector version
cassert cctype cerrno cfenv cfloat cinttypes climits clocale cmath csetjmp csignal cstdarg cstddef
cstdint cstdio cstdlib cstring ctime cuchar cwchar cwctype
assert.h ctype.h errno.h fenv.h float.h inttypes.h iso646.h limits.h locale.h math.h setjmp.h
signal.h stdalign.h stdarg.h stdbool.h stddef.h stdint.h stdio.h stdlib.h string.h tgmath.h time.h
uchar.h wchar.h wctype.h
immintrin.h emmintrin.h xmmintrin.h pmmintrin.h tmmintrin.h smmintrin.h nmmintrin.h x86intrin.h
cpuid.h arm_neon.h
'''.split())
# Standard headers that are roads to the host's files.
HOST_STANDARD = {'filesystem', 'fstream'}

HOST_CALLS = ('getenv', 'secure_getenv', 'setenv', 'unsetenv', 'putenv', 'fopen', 'freopen', 'fdopen', 'popen',
              'tmpfile', 'tmpnam', 'system')
HOST_CALL = re.compile(r'(?<![\w.>:])(?:std::|::)?(%s)\s*\(' % '|'.join(HOST_CALLS))
INCLUDE = re.compile(r'^\s*#\s*include\s*([<"])([^>"]+)[>"]', re.M)
SOURCE_SUFFIXES = ('.h', '.hpp', '.c', '.cc', '.cpp', '.inc')


def LayerOf(path):
    """(folder, rank, group) of a file path relative to the root, or None."""
    parts = path.split('/')
    if parts[0] == 'plugins' and len(parts) > 2:
        plugin = '/'.join(parts[:2])
        return plugin, 3, plugin
    best = None
    for folder in LAYERS:
        if path.startswith(folder + '/') and (best is None or len(folder) > len(best)):
            best = folder
    if best is None:
        return None
    rank, group = LAYERS[best]
    return best, rank, group


def GameFolder(path):
    for folder in GAME_ORDER:
        if path.startswith(folder + '/'):
            return folder
    return None


def Allowed(source, target_folder):
    for including, included, _ in ALLOWED:
        if (source == including or source.startswith(including + '/')) and target_folder == included:
            return True
    return False


LEXEMES = re.compile(r'//[^\n]*|/\*.*?\*/|"(?:\\.|[^"\\\n])*"|\'(?:\\.|[^\'\\\n])*\'', re.S)


def Blanked(text, strings):
    """The text with its comments (and, when strings is true, its string and
    character literals) replaced by spaces, lines kept."""
    def Blank(match):
        lexeme = match.group(0)
        if lexeme.startswith('/') or strings:
            return re.sub(r'[^\n]', ' ', lexeme)
        return lexeme
    return LEXEMES.sub(Blank, text)


def Resolve(root, path, name):
    """The root-relative path a quoted include names, or None."""
    for base in (os.path.dirname(path), ''):
        candidate = os.path.normpath(os.path.join(base, name))
        if os.path.isfile(os.path.join(root, candidate)):
            return candidate.replace(os.sep, '/')
    return None


def SourceFiles(root):
    for top in sorted(os.listdir(root)):
        if top.startswith('build') or top in NOT_SOURCES or not os.path.isdir(os.path.join(root, top)):
            continue
        for folder, dirs, files in os.walk(os.path.join(root, top)):
            dirs.sort()
            for name in sorted(files):
                if name.endswith(SOURCE_SUFFIXES):
                    yield os.path.relpath(os.path.join(folder, name), root).replace(os.sep, '/')


def HeldToHostRules(path, folder):
    return folder.split('/')[0] in PROGRAM and path not in BUILD_STEPS


def CheckInclude(root, path, layer, kind, name):
    folder, rank, group = layer
    program = HeldToHostRules(path, folder)
    if kind == '<':
        if not program:
            return None
        if name in HOST_STANDARD:
            return '%s: <%s> reaches the host\'s files; they go through platform/' % (path, name)
        if name not in STANDARD:
            return '%s: <%s> is a host header; only platform/ includes those' % (path, name)
        return None
    target = Resolve(root, path, name)
    if target is None:
        if os.path.basename(name) in GENERATED:
            return None
        return '%s: "%s" is no file of the tree' % (path, name)
    target_layer = LayerOf(target)
    if target_layer is None:
        return '%s: "%s" is in no layer' % (path, name)
    target_folder, target_rank, target_group = target_layer
    where = GameFolder(target) or target_folder
    if Allowed(path, where):
        return None
    if target_rank > rank:
        return '%s includes "%s": %s is a layer above %s' % (path, name, target_group, group)
    if target_rank == rank and target_group != group:
        return '%s includes "%s": %s and %s stand side by side' % (path, name, group, target_group)
    own = GameFolder(path)
    if group == 'game' and own and where in GAME_ORDER and GAME_ORDER.index(where) > GAME_ORDER.index(own):
        return '%s includes "%s": %s is above %s in the game' % (path, name, where, own)
    return None


def CheckFile(root, path):
    layer = LayerOf(path)
    if layer is None:
        return ['%s: its folder is in no layer (tests/conventions/layering.py, LAYERS)' % path]
    with open(os.path.join(root, path), encoding='utf-8', errors='replace') as f:
        text = f.read()
    problems = []
    # An include inside a comment is no include.
    uncommented = Blanked(text, strings=False)
    for match in INCLUDE.finditer(uncommented):
        problem = CheckInclude(root, path, layer, match.group(1), match.group(2))
        if problem:
            line = uncommented.count('\n', 0, match.start(2)) + 1
            problems.append(problem.replace(path, '%s:%d' % (path, line), 1))
    if HeldToHostRules(path, layer[0]):
        code = Blanked(text, strings=True)
        for call in HOST_CALL.finditer(code):
            line = code.count('\n', 0, call.start()) + 1
            problems.append('%s:%d: %s() reaches the host; it goes through platform/' % (path, line, call.group(1)))
    return problems


def Check(root):
    """The problems found, one line each, and the number of files read."""
    problems = []
    count = 0
    for path in SourceFiles(root):
        count += 1
        problems += CheckFile(root, path)
    return problems, count


def main():
    root = sys.argv[1] if len(sys.argv) > 1 else '.'
    problems, count = Check(root)
    for problem in problems:
        print(problem)
    print('%d files checked, %d problems' % (count, len(problems)))
    return 1 if problems or count == 0 else 0


if __name__ == '__main__':
    sys.exit(main())
