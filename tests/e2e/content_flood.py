#!/usr/bin/env python3
"""A flood of content mistakes stays readable, in the real executable: a
scenario whose first message holds a thousand tags that are no command, each
of its own word on its own line. The first 100 are said, each once with its
file and line; the rest are counted, and how many more there were is said
once, when the run ends (it ends in the story, by the frame limit).
    tests/e2e/content_flood.py [BUILD_DIR]     (default: build)"""

import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from headless_game import GameCopy, faults  # noqa: E402

START = 'scenario/demo_start.html'
TAGS = 1000
SHOWN = 100
READ_ON = '0 mouse 4 4\n1 key 0x1D down\n'


def fail(message):
    print(f'content flood: {message}', file=sys.stderr)
    sys.exit(1)


def main():
    build = os.path.abspath(sys.argv[1] if len(sys.argv) > 1 else 'build')
    with GameCopy(build, prefix='morvel-flood-') as copy:
        text = ''.join(f'<NOTACOMMAND{n}>\r\n' for n in range(TAGS)) + 'page<HR>after<HR>'
        with open(os.path.join(copy.game, *START.split('/')), 'wb') as f:
            f.write(text.encode('cp932'))
        result, _ = copy.run(READ_ON, frames=60, scene=27)
        problems = faults(result)
        if problems:
            fail('; '.join(problems) + '\n' + result.stderr[:2000])
        lines = result.stderr.splitlines()
        told = [line for line in lines if 'not a command of the game' in line]
        if len(told) != SHOWN:
            fail(f'{len(told)} of the {TAGS} mistakes were said, not the first {SHOWN}')
        for n, line in enumerate(told):
            if not line.startswith(f'morvel: {START}:{n + 1}: <NOTACOMMAND{n}>'):
                fail(f'mistake {n} was said as "{line}"')
        summary = (f'morvel: {START}: {TAGS - SHOWN} more mistakes of this file not shown '
                   f'(the first {SHOWN} were)')
        if lines.count(summary) != 1 or lines[-1] != summary:
            fail(f'"{summary}" was not said once, last:\n' + '\n'.join(lines[-5:]))
        if len(lines) != SHOWN + 1:
            fail(f'{len(lines)} lines on standard error, not {SHOWN + 1}:\n' + '\n'.join(lines[SHOWN:SHOWN + 5]))
    print(f'content flood: the first {SHOWN} of {TAGS} mistakes said, then how many more, once')


if __name__ == '__main__':
    main()
