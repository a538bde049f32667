#!/usr/bin/env python3
"""Two habits of the program's own code that the compiler does not hold:
    - messages reach standard error only through platform/ (the report
      functions of platform/diagnostics.h), so that every message of the
      game is one line, in UTF-8, and said once where it should be; the
      programs the build runs (BUILD_STEPS of layering.py) print their own;
    - a flag or a game variable is named, never numbered: the numbers live in
      game/shell/game_numbers.h, and a call that reads or writes one by a
      bare number, or by a number the file keeps under a name of its own,
      hides it from that table;
    - so is a sound effect a screen plays (SoundEffect in the same file): the
      compiler refuses a number where the play helpers take the name, so
      what is left to see is a number handed to the sound-effect player
      itself or cast into the enumeration;
    - and a mouse guard time is a name (guard:: or the file's own constant),
      so that the same pause reads alike wherever it is set;
    - a key is read by name: a virtual key (vkey:: of
      frame/virtual_key_names.h, which the compiler holds to its type) or
      a keyboard code named beside the table it belongs to, never
      IsKeyPush(0) or IsKeyPress(0x1D), nor by a number the file keeps
      under a name of its own;
    - and the engine's picture list is a PlaneList name: the compiler
      refuses a bare number where the list is taken, so what is left to see
      is a number cast into the enumeration (or the list array indexed by
      one), bare or under a name of the file's own.
    tests/conventions/source_rules.py [SOURCE_DIR]   (default: .)"""

import os
import re
import sys

sys.dont_write_bytecode = True  # no cache beside the sources
sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import layering  # noqa: E402

NUMBERS = 'game/shell/game_numbers.h'
KEY_NAMES = 'frame/virtual_key_names.h'
ENGINE = 'game/engine/scenario_engine.h'

STDERR = re.compile(r'\bf(?:printf|puts|write)\s*\([^;]*\bstderr\b|\bstd::(?:cerr|clog)\b|\bperror\s*\(')
FLAG_CALL = re.compile(r'\b(?:Get|Set|Add|Sub)(?:Flag|Var)\s*\(\s*([A-Za-z_]\w*|\d+)\s*[,)]')
OWN_NUMBER = re.compile(r'\bconstexpr\s+int\s+(k\w+)\s*=\s*(0[xX][0-9A-Fa-f]+|\d+)\s*;')
EFFECT_NUMBER = re.compile(r'\b(?:soundListPlayer|soundEffects|SoundEffects\s*\([^()]*\))\s*->\s*(?:Play\w*|Load)\s*'
                           r'\(\s*\d|\bstatic_cast\s*<\s*SoundEffect\s*>\s*\(\s*-?\d|\bSoundEffect\s*[({]\s*-?\d')
GUARD_NUMBER = re.compile(r'\b(?:SetGuardTime|SetMouseGuard|Guard)\s*\((?:[^;(),]*,\s*)?\d+\s*\)')
# Where a key or a picture list is taken; the argument that follows.
KEY_TAKEN = r'\bIsKey(?:Push|Press)\s*\(\s*'
PLANE_LIST_TAKEN = (r'(?:\b(?:Get|Set)PlaneList\s*\(|\bstatic_cast\s*<\s*PlaneList\s*>\s*\(|\bPlaneList\s*[({]|'
                    r'\bplaneLists\s*\[)\s*')
KEY_NUMBER = re.compile(KEY_TAKEN + r'\d')
PLANE_LIST_NUMBER = re.compile(PLANE_LIST_TAKEN + r'\d')
KEY_NAME = re.compile(KEY_TAKEN + r'(k\w+)\b')
PLANE_LIST_NAME = re.compile(PLANE_LIST_TAKEN + r'(k\w+)\b')


def Code(text):
    """The text with comments and string literals blanked, lines kept."""
    text = re.sub(r'/\*.*?\*/', lambda m: re.sub(r'[^\n]', ' ', m.group(0)), text, flags=re.S)
    text = re.sub(r'//[^\n]*', '', text)
    return re.sub(r'"(?:\\.|[^"\\\n])*"', '""', text)


def LineOf(text, offset):
    return text.count('\n', 0, offset) + 1


def CheckFile(path, text):
    problems = []
    code = Code(text)
    for found in STDERR.finditer(code):
        problems.append('%s:%d: writes to standard error itself; report through platform/diagnostics.h' %
                        (path, LineOf(code, found.start())))
    own = {m.group(1) for m in OWN_NUMBER.finditer(code)}
    if path != NUMBERS:
        for found in FLAG_CALL.finditer(code):
            arg = found.group(1)
            if arg.isdigit() or arg in own:
                problems.append('%s:%d: a flag or variable by number (%s); name it in %s' %
                                (path, LineOf(code, found.start()), arg, NUMBERS))
    # Numbers that have names, and where the names are kept; the numbers
    # file itself is where they are written as numbers.
    named = [(KEY_NUMBER, 'a key read by number; name it (vkey:: in %s)' % KEY_NAMES),
             (PLANE_LIST_NUMBER, 'a picture list by number; name it (PlaneList in %s)' % ENGINE)]
    if path != NUMBERS:
        named += [(EFFECT_NUMBER, 'a sound effect by number; name it in SoundEffect of %s' % NUMBERS),
                  (GUARD_NUMBER, 'a guard time by number; name it (guard:: in %s)' % NUMBERS)]
    for pattern, message in named:
        for found in pattern.finditer(code):
            problems.append('%s:%d: %s' % (path, LineOf(code, found.start()), message))
    # The same numbers under a name the file gives them itself.
    for pattern, message in [(KEY_NAME, 'a key read by number (%s, the file\'s own); name it (vkey:: in %s)'),
                             (PLANE_LIST_NAME, 'a picture list by number (%s, the file\'s own); name it '
                                               '(PlaneList in %s)')]:
        for found in pattern.finditer(code):
            if found.group(1) in own:
                where = KEY_NAMES if pattern is KEY_NAME else ENGINE
                problems.append('%s:%d: %s' % (path, LineOf(code, found.start()), message % (found.group(1), where)))
    return problems


def Check(root):
    """The problems found, one line each, and how many files were read."""
    problems = []
    count = 0
    for path in layering.SourceFiles(root):
        folder = path.split('/')[0]
        if folder not in layering.PROGRAM or path in layering.BUILD_STEPS:
            continue
        with open(os.path.join(root, path), encoding='latin-1') as f:
            problems += CheckFile(path, f.read())
        count += 1
    return problems, count


def main():
    problems, count = Check(sys.argv[1] if len(sys.argv) > 1 else '.')
    for p in problems:
        print(p)
    print('%d files read, %d problems' % (count, len(problems)))
    return 1 if problems else 0


if __name__ == '__main__':
    sys.exit(main())
